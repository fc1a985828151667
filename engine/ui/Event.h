#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners called in the order they subscribed. A listener may add or remove
// listeners (itself included) while the list is being called: removed ones are skipped,
// added ones wait for the next call.
//
// Copying a widget copies its listeners. A listener that captured Ref handles into the
// copied subtree reaches the copy after Scene::instantiate, as the handles are remapped.
template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    Event() = default;
    Event(const Event& other) { copyFrom(other); }
    Event& operator=(const Event& other) {
        if (this != &other) {
            slots_.clear();
            copyFrom(other);
        }
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // Returns an id for removeListener.
    ListenerId addListener(Listener listener) {
        auto slot = std::make_shared<Slot>();
        slot->id = ++lastId_;
        slot->fn = std::move(listener);
        slots_.push_back(std::move(slot));
        return lastId_;
    }
    void removeListener(ListenerId id) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if ((*it)->id != id) continue;
            (*it)->removed = true;
            slots_.erase(it);
            return;
        }
    }
    void removeAllListeners() {
        for (auto& s : slots_) s->removed = true;
        slots_.clear();
    }
    std::size_t listenerCount() const { return slots_.size(); }

    void invoke(Args... args) const {
        const auto snapshot = slots_;
        for (const auto& s : snapshot)
            if (!s->removed && s->fn) s->fn(args...);
    }

  private:
    struct Slot {
        ListenerId id = 0;
        Listener fn;
        bool removed = false;
    };
    void copyFrom(const Event& other) {
        lastId_ = other.lastId_;
        for (const auto& s : other.slots_) {
            auto copy = std::make_shared<Slot>();
            copy->id = s->id;
            copy->fn = s->fn;
            slots_.push_back(std::move(copy));
        }
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    ListenerId lastId_ = 0;
};

}  // namespace engine
