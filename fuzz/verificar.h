// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzzers' own checks: a failed one names its line and aborts, which libFuzzer reports as a
// crash and keeps the input for.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace brivanta::fuzz {

[[noreturn]] inline void violada(const char *que, const char *fichero, int linea) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", fichero, linea, que);
    std::abort();
}

} // namespace brivanta::fuzz

#define VERIFICAR(c)                                                                                         \
    do {                                                                                                     \
        if (!(c))                                                                                            \
            ::brivanta::fuzz::violada(#c, __FILE__, __LINE__);                                               \
    } while (0)
