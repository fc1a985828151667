#pragma once

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

// A broken invariant stops the run loudly: libFuzzer records the input that did it.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

// Decoders log what they refuse; a fuzz run would drown in it.
inline void quietLog() {
    static const bool once = (engine::log::setLevel(engine::LogLevel::Off), true);
    (void)once;
}
