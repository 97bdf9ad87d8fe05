/*
 * Replaces the global new and delete operators with ones built on malloc and free that count
 * allocations. Each form of new here goes through Count, which raises a total shared by all
 * threads and then calls the hook, if one is set. A depth kept per thread turns both off, inside
 * an UncountedScope and while the hook runs.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// g++ cannot see that these new and delete replacements belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Initialised at compile time, so allocations made by static constructors before main can already
// be counted.
std::atomic<std::int64_t> g_allocations{0};
std::atomic<testing_support::AllocationHook> g_hook{nullptr};
std::atomic<void*> g_hookContext{nullptr};
// Nesting of UncountedScope, and whether the hook is running, on this thread.
thread_local int t_uncounted = 0;

void Count(std::size_t size) {
    if (t_uncounted > 0) return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (const testing_support::AllocationHook hook = g_hook.load(std::memory_order_acquire)) {
        // Without this, an allocation made by the hook would call the hook again without end.
        ++t_uncounted;
        hook(size, g_hookContext.load(std::memory_order_relaxed));
        --t_uncounted;
    }
}

void* Allocate(std::size_t size) {
    Count(size);
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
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
// The standard library's temporary buffers (stable_sort, inplace_merge) take memory through these.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count(size);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count(size);
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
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

namespace testing_support {

std::int64_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

void SetAllocationHook(AllocationHook hook, void* context) {
    // The context goes in first, and the release below pairs with the acquire in Count, so a
    // thread that sees the new hook sees its context too.
    g_hookContext.store(context, std::memory_order_relaxed);
    g_hook.store(hook, std::memory_order_release);
}

UncountedScope::UncountedScope() {
    ++t_uncounted;
}
UncountedScope::~UncountedScope() {
    --t_uncounted;
}

}  // namespace testing_support
