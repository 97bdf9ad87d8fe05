#pragma once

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

}  // namespace testing_support
