/*
 * Replaces the global new and delete so that a test can count the allocations made while an
 * AllocationCounter is alive. The forms of new here go through one malloc helper, and the deletes
 * free what it returned.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

// Kept per thread, so other threads do not add to a test's count.
thread_local int g_active = 0;
thread_local std::size_t g_count = 0;

void* allocate(std::size_t size) {
    if (g_active > 0) ++g_count;
    // malloc(0) may return null, which would look like a failure, while new must give a real
    // pointer.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace game_test {

AllocationCounter::AllocationCounter() : start_(g_count) {
    ++g_active;
}
AllocationCounter::~AllocationCounter() {
    --g_active;
}
std::size_t AllocationCounter::count() const {
    // The total never goes back, so nested counters each subtract their own start.
    return g_count - start_;
}

}  // namespace game_test
