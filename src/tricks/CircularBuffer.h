#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tricks/TrickTypes.h"

namespace game {

// A fixed-capacity history of throws, newest first. Logical index i lives in slot
// (i + position) mod maxSize; reads and writes never look at size, so an index past
// the valid entries reads whatever the slot still holds.
class CircularBuffer {
  public:
    explicit CircularBuffer(int capacity);

    void add(ThrowType type, bool hand, bool holding);
    void set(int index, ThrowType type, bool hand, bool hold);
    ThrowType getType(int index) const;
    bool getHand(int index) const;  // true: thrown by the left hand
    bool getHolding(int index) const;
    bool equals(int index, ThrowType type, bool hand) const;
    int getBufferIndex(int index) const;
    void setSize(int size);
    int getSize() const { return size; }
    int getMaxSize() const { return maxSize; }
    int getPosition() const { return position; }
    // Resets position and size; the slots keep their contents.
    void clear();

    // Debug lines, written to the log at debug level and returned.
    std::string print(int size, bool left) const;
    std::string print() const;
    std::string print(int first, int length) const;

  private:
    std::vector<ThrowType> types;
    std::vector<bool> hands;
    std::vector<bool> holding;
    std::int32_t position = 0;
    std::int32_t maxSize = 0;
    std::int32_t size = 0;
};

}  // namespace game
