#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// While it lives, the call stack of every counted allocation (tests/support/AllocationCounter.cpp) is kept,
// so a test that finds an allocation can say what made it. One at a time. The program links with its symbols
// exported (CMake ENABLE_EXPORTS) for the names to resolve.
class AllocationStacks {
public:
    AllocationStacks();
    ~AllocationStacks();
    AllocationStacks(const AllocationStacks&) = delete;
    AllocationStacks& operator=(const AllocationStacks&) = delete;

    void Clear() { _stacks.clear(); }
    std::size_t Count() const { return _stacks.size(); }
    // The distinct stacks seen since the last Clear, most frequent first, each as its count and the innermost
    // `depth` functions of the program's own code: "3x game::A::Make <- game::B::Tick". Stacks that pass
    // through `excused` (a function's qualified name) are left out.
    std::vector<std::string> Describe(int depth = 4, std::string_view excused = {}) const;

private:
    static constexpr int MaxFrames = 64;
    struct Stack {
        void* frames[MaxFrames];
        int size;
    };
    static void Record(std::size_t size, void* context);
    std::vector<Stack> _stacks;
};

}  // namespace testing_support
