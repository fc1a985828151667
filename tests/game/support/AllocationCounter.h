#pragma once

#include <cstddef>

namespace game_test {

// Counts global operator new calls made while a counter is alive on this thread. The
// replacement operator new of the test program only counts when a counter is active, so
// the other tests of the program are unaffected.
class AllocationCounter {
  public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t count() const;

  private:
    std::size_t start_;
};

}  // namespace game_test
