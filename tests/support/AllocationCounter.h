#pragma once

#include <cstddef>
#include <cstdint>

namespace testing_support {

// Every global operator new of the program, counted; a program links tests/support/AllocationCounter.cpp to
// replace the operators and make the count live.
std::int64_t AllocationCount();

// The allocations made since it was created.
class AllocationCounter {
public:
    AllocationCounter() : _start(AllocationCount()) {}
    std::int64_t Count() const { return AllocationCount() - _start; }

private:
    std::int64_t _start;
};

// While set, called on the allocating thread with the size of each counted allocation, to find where it came
// from; what the hook allocates itself is neither counted nor seen by it. Null removes it.
using AllocationHook = void (*)(std::size_t size, void* context);
void SetAllocationHook(AllocationHook hook, void* context);

// Allocations on this thread while it lives are not counted: a test's own bookkeeping (a capture of the log
// lines) kept out of what it measures.
class UncountedScope {
public:
    UncountedScope();
    ~UncountedScope();
    UncountedScope(const UncountedScope&) = delete;
    UncountedScope& operator=(const UncountedScope&) = delete;
};

}  // namespace testing_support
