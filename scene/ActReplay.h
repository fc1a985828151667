#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "recording/ActRecording.h"

namespace engine {
class Scene;
}

namespace game {

struct GameScene;

// Plays a recorded act again on a scene built like the one it was juggled on.
class ActReplay {
  public:
    // Starts `act` on `gameScene` (its game scene and game screen built, nothing else
    // started): the character, props, configuration and settings as recorded, then the act's
    // commands at their frames. Empty, or why the act cannot be played here (its throw
    // configuration is not on this machine).
    static std::string start(GameScene& gameScene, const ActRecording& act);

    struct Result {
        std::string error;       // why it could not be played; empty when it was
        std::string report;      // ActReport of the replay
        bool identical = false;  // the report is the recorded act's, byte for byte
    };
    // Builds a fresh game on a scene of its own and plays every frame of `act` headless.
    // `afterFrame`, when given, hears each frame's number and the act's real time after it.
    static Result play(const ActRecording& act,
                       const std::function<void(std::uint32_t, double)>& afterFrame = nullptr);
    // The frame times of `act` in order, for a runner that plays it: frame i's real seconds.
    static double frameSeconds(const ActRecording& act, std::uint32_t frame);
};

}  // namespace game
