#pragma once

#include <cstdio>
#include <cstdlib>

// A broken property must stop the fuzzer (and fail the replay test) with a line saying which one.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)
