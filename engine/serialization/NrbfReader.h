#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/serialization/Nrbf.h"

namespace engine::nrbf {

// Where and why decoding stopped.
struct ReadError {
    std::size_t offset = 0;
    std::string expected;  // what the reader expected at that offset

    std::string describe() const;  // "offset 17: expected ..."
};

struct ReadResult {
    std::optional<Message> message;
    ReadError error;            // set when message is empty
    std::size_t endOffset = 0;  // just past the message end record
};

// Decodes one message. Every length, count and id is checked against the bytes left and
// the record layout, so damaged input fails with an error instead of reading out of
// bounds or allocating without bound. Reading stops at the message end; bytes behind
// it are ignored.
class NrbfReader {
  public:
    static ReadResult read(std::span<const std::uint8_t> bytes);
};

}  // namespace engine::nrbf
