/*
 * Keeps the throw history in three parallel arrays that share one slot index. Adding a throw steps
 * position back and writes there, so older throws move up one logical index without being copied.
 * Readers and writers reach the arrays through getBufferIndex.
 */
#include <cassert>

#include "engine/core/Log.h"
#include "tricks/CircularBuffer.h"

namespace game {
namespace {

const char* throwLetter(ThrowType type) {
    switch (type) {
        case ThrowType::LOW:
            return "L";
        case ThrowType::SAME_HAND:
            return "S";
        case ThrowType::CROSS:
            return "C";
        case ThrowType::BALANCE:
            return "B";
        default:
            return "U";
    }
}

}  // namespace

// types has to stay declared ahead of the members sized from it. A capacity below 1 becomes one
// slot, so the modulo in getBufferIndex never has a zero divisor.
CircularBuffer::CircularBuffer(int capacity)
    : types(static_cast<std::size_t>(capacity > 0 ? capacity : 1), ThrowType::UNDEFINED),
      hands(types.size(), false),
      holding(types.size(), false),
      maxSize(static_cast<std::int32_t>(types.size())) {
    assert(capacity > 0);
}

int CircularBuffer::getBufferIndex(int index) const {
    // Rules read a few entries past the window, so indices may exceed the capacity; a
    // negative one would be a caller's bug but must still land inside the arrays.
    const int slot = (index + position) % maxSize;
    // The remainder keeps the sign of its dividend: with 5 slots, position 1 and index -3, slot is
    // -2 and becomes 3.
    return slot < 0 ? slot + maxSize : slot;
}

void CircularBuffer::add(ThrowType type, bool hand, bool hold) {
    // Stepping back from slot 0 wraps to the last slot. In a full buffer this is the oldest
    // throw's slot, which is overwritten.
    position = position - 1 < 0 ? maxSize - 1 : position - 1;
    set(0, type, hand, hold);
    if (size < maxSize) ++size;
}

void CircularBuffer::set(int index, ThrowType type, bool hand, bool hold) {
    const auto slot = static_cast<std::size_t>(getBufferIndex(index));
    types[slot] = type;
    hands[slot] = hand;
    holding[slot] = hold;
}

ThrowType CircularBuffer::getType(int index) const {
    return types[static_cast<std::size_t>(getBufferIndex(index))];
}

bool CircularBuffer::getHand(int index) const {
    return hands[static_cast<std::size_t>(getBufferIndex(index))];
}

bool CircularBuffer::getHolding(int index) const {
    return holding[static_cast<std::size_t>(getBufferIndex(index))];
}

bool CircularBuffer::equals(int index, ThrowType type, bool hand) const {
    return getType(index) == type && getHand(index) == hand;
}

void CircularBuffer::setSize(int newSize) {
    size = newSize < 0 ? 0 : (newSize > maxSize ? maxSize : newSize);
}

void CircularBuffer::clear() {
    position = 0;
    size = 0;
}

// count limits the entries of the mixed history that are looked at, not the letters printed, as
// the other hand's throws are skipped.
std::string CircularBuffer::print(int count, bool left) const {
    std::string line = "hand : ";
    line += left ? "True" : "False";
    line += " = ";
    for (int i = 0; i < count; ++i) {
        if (getHand(i) != left) continue;
        line += throwLetter(getType(i));
        line += "_";
    }
    engine::log::debug(line);
    return line;
}

std::string CircularBuffer::print() const {
    std::string line = "all = ";
    for (int i = 0; i < size; ++i) {
        line += getHand(i) ? "L" : "R";
        line += throwLetter(getType(i));
        line += "_";
    }
    engine::log::debug(line);
    return line;
}

std::string CircularBuffer::print(int first, int length) const {
    std::string line = "subset = ";
    for (int i = 0; i < length; ++i) {
        // Rotates within the first length entries: first 2 and length 4 print indices 2, 3, 0, 1.
        const int index = (first + i) % length;
        line += getHand(index) ? "L" : "R";
        line += throwLetter(getType(index));
        line += "_";
    }
    engine::log::debug(line);
    return line;
}

}  // namespace game
