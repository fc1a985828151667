#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak reference to a node or component. It reads as empty once its target is
// destroyed, and a copy made while a template is instantiated points into the copy.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    Ref(const Ref& other) : handle_(CloneContext::remap(other.handle_)) {}
    Ref(Ref&& other) noexcept = default;
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    Ref& operator=(const Ref& other) {
        handle_ = CloneContext::remap(other.handle_);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept = default;
    Ref& operator=(T* target) { return *this = Ref(target); }
    Ref& operator=(std::nullptr_t) {
        handle_.reset();
        return *this;
    }

    T* get() const {
        if (!handle_ || !handle_->target) return nullptr;
        return static_cast<T*>(handle_->target);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

  private:
    std::shared_ptr<Handle> handle_;
};

}  // namespace engine
