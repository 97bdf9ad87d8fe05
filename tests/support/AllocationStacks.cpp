/*
 * Records the call stack of each counted allocation and later turns the stacks into readable
 * lines. The constructor installs Record as the allocation hook, and Record stores raw addresses
 * only; the slow name lookup waits until Describe. The destructor removes the hook, which holds a
 * pointer to this object.
 */
#include "tests/support/AllocationStacks.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string_view>

#include "tests/support/AllocationCounter.h"

namespace testing_support {
namespace {

// Gives an empty string when no symbol covers the address. A name that begins with a parenthesis,
// as in "(anonymous namespace)::F()", is kept whole, since cutting there would leave nothing.
std::string FunctionAt(void* address) {
    Dl_info info{};
    // The return address points past the call; one byte back stays inside the calling function.
    if (!dladdr(static_cast<char*>(address) - 1, &info) || !info.dli_sname) return {};
    int status = 0;
    // The result comes from malloc and is null on failure; then the raw symbol name is used.
    char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : info.dli_sname;
    std::free(demangled);
    // Arguments make a line too long to read; the qualified name says enough.
    if (const std::size_t paren = name.find('('); paren != std::string::npos && paren > 0) name.resize(paren);
    return name;
}

// The allocator, the standard library's containers and strings, and this counter say nothing of who asked.
bool IsPlumbing(std::string_view name) {
    for (std::string_view prefix : {"operator new", "std::", "__gnu_cxx::", "testing_support::", "fmt::", "void std::"})
        if (name.substr(0, prefix.size()) == prefix) return true;
    return false;
}

}  // namespace

AllocationStacks::AllocationStacks() {
    // Reserved before the hook is set, so this allocation is not recorded.
    _stacks.reserve(1024);
    SetAllocationHook(&AllocationStacks::Record, this);
}

AllocationStacks::~AllocationStacks() {
    SetAllocationHook(nullptr, nullptr);
}

void AllocationStacks::Record(std::size_t, void* context) {
    auto* self = static_cast<AllocationStacks*>(context);
    Stack stack{};
    stack.size = backtrace(stack.frames, MaxFrames);
    self->_stacks.push_back(stack);
}

std::vector<std::string> AllocationStacks::Describe(int depth, std::string_view excused) const {
    // The strings and map below would otherwise reach Record and grow _stacks while the loop walks
    // it.
    const UncountedScope uncounted;
    std::map<std::string, int> counts;
    for (const Stack& stack : _stacks) {
        std::string line;
        int named = 0;
        bool isExcused = false;
        // Goes on past `depth` names, because the excused function may be further out.
        for (int i = 0; i < stack.size && !isExcused; ++i) {
            const std::string name = FunctionAt(stack.frames[i]);
            isExcused = !excused.empty() && name == excused;
            if (named >= depth || name.empty() || IsPlumbing(name)) continue;
            if (named++ > 0) line += " <- ";
            line += name;
        }
        if (!isExcused) ++counts[line.empty() ? std::string("(no named caller)") : line];
    }
    std::vector<std::pair<std::string, int>> sorted(counts.begin(), counts.end());
    // The map yields lines in alphabetical order, and a stable sort keeps that order among equal
    // counts.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> lines;
    for (const auto& [line, count] : sorted) lines.push_back(std::to_string(count) + "x " + line);
    return lines;
}

}  // namespace testing_support
