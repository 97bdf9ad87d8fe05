/*
 * Replaces the program's global operator new and delete, adds each request that reaches Allocate
 * to one atomic total, and reports how much that total has grown since a counter object was built.
 */
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/engine/inventory/InventoryTestSupport.h"

namespace {

std::atomic<std::int64_t> allocations{0};

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for zero bytes, so a zero request asks for one byte and null can then
    // only mean failure.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace inventory_test {

AllocationCounter::AllocationCounter() : _start(allocations.load()) {}
AllocationCounter::~AllocationCounter() = default;
std::int64_t AllocationCounter::Count() const {
    return allocations.load() - _start;
}

}  // namespace inventory_test
