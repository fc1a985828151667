#pragma once

#include <cstdint>
#include <vector>

#include "engine/serialization/Nrbf.h"

namespace engine::nrbf {

// Encodes a message the way the platform's serializer lays out one object graph: the
// root gets id 1, then libraries and objects are numbered in the order they are first
// met; strings are written where they are first met, other objects are referenced and
// written afterwards in the order they were queued. The ids in the given message only
// name the objects; the stream carries the new ones.
class NrbfWriter {
  public:
    static std::vector<std::uint8_t> write(const Message& message);
};

}  // namespace engine::nrbf
