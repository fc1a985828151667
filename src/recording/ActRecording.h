#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "input/ActInput.h"

namespace game {

// One act as it was juggled: how it was set up, the real time of each of its frames and the
// player's commands at the frame and physics step they took effect. Starting the same act
// from a fresh game and handing in the same commands at the same frames plays it again
// exactly. The file layout is in docs/recording.md; a reader refuses anything it cannot
// use whole (damaged, truncated, too large, a newer version).
struct ActRecording {
    static constexpr std::uint16_t VERSION = 1;
    // Far above a real act (an hour of play is about 0.2 MB).
    static constexpr std::size_t MAX_BYTES = std::size_t{4} << 20;
    static constexpr std::uint32_t MAX_FRAMES = 60u * 60u * 60u * 4u;  // four hours at 60 Hz
    static constexpr std::uint32_t MAX_EVENTS = 250000;
    static constexpr std::size_t MAX_TEXT = 4096;

    // A run of frames that were given the same real seconds.
    struct FrameRun {
        std::uint32_t count = 0;
        double seconds = 0.0;
        bool operator==(const FrameRun&) const = default;
    };

    std::uint32_t seed = 0;
    std::uint8_t character = 0;  // index of the character that juggled
    std::uint8_t prop = 0;       // JugglerObject::Type
    std::uint8_t props = 0;      // how many
    bool balance = false;        // standing on the ball
    bool midFrame = false;       // begun within its first frame (by a button)
    float height = 0.0f;         // throw height at the start
    float timeScale = 1.0f;      // at the start
    std::int16_t config = 0;     // the practice settings' "Throws" entry (0: the default)
    std::string configName;      // its name, "" for the default
    std::vector<FrameRun> frames;
    std::vector<ActInput::Event> events;
    std::string report;  // the act's report as it ended (ActReport JSON)

    std::uint32_t frameCount() const;
    void addFrame(double seconds);

    std::vector<std::uint8_t> encode() const;
    // nullopt with the reason ("offset N: ...") in *error for anything but a whole,
    // well-formed recording of a version this game reads.
    static std::optional<ActRecording> decode(std::span<const std::uint8_t> bytes,
                                              std::string* error = nullptr);
    // Reads a regular file of at most MAX_BYTES and decodes it.
    static std::optional<ActRecording> load(const std::string& path, std::string* error = nullptr);
    bool operator==(const ActRecording&) const = default;
};

}  // namespace game
