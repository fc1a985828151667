#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <utility>

namespace game {

// A small map that keeps its entries in insertion order inside a fixed array. The trick
// tables need both: the order of a catalogue is the order in which tricks are tried, and
// counting a throw must not touch the heap.
template <class Key, class Value, std::size_t Capacity>
class FixedOrderedMap {
  public:
    using Entry = std::pair<Key, Value>;

    // User-provided so that the map can be a member of a class whose nested types it holds.
    FixedOrderedMap() {}

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    static constexpr std::size_t capacity() { return Capacity; }

    Value* find(Key key) {
        for (std::size_t i = 0; i < size_; ++i)
            if (entries_[i].first == key) return &entries_[i].second;
        return nullptr;
    }
    const Value* find(Key key) const { return const_cast<FixedOrderedMap*>(this)->find(key); }
    bool contains(Key key) const { return find(key) != nullptr; }

    // A new key goes to the end; an existing one keeps its place and takes the new value.
    void insertOrAssign(Key key, Value value) {
        if (Value* existing = find(key)) {
            *existing = std::move(value);
            return;
        }
        assert(size_ < Capacity && "FixedOrderedMap is full");
        if (size_ >= Capacity) return;
        entries_[size_++] = Entry(key, std::move(value));
    }

    void clear() { size_ = 0; }

    const Entry* begin() const { return entries_.data(); }
    const Entry* end() const { return entries_.data() + size_; }
    Entry* begin() { return entries_.data(); }
    Entry* end() { return entries_.data() + size_; }

  private:
    std::array<Entry, Capacity> entries_;
    std::size_t size_ = 0;
};

}  // namespace game
