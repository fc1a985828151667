#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace app {

// The system's D-Bus and GL driver libraries keep a few allocations for the life of
// the process (made while the context is created and on the first draw calls); they
// are theirs to free. In sanitizer builds the leak checker looks away while one of
// these is alive; elsewhere it does nothing.
class DriverAllocations {
  public:
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() {
        __lsan_disable();
    }
    ~DriverAllocations() {
        __lsan_enable();
    }
#else
    DriverAllocations() = default;
#endif
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace app
