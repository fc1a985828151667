#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Scene.h"
#include "input/ActInput.h"
#include "recording/ActRecording.h"

namespace game {

// Keeps every practice act as a recording in the data folder's acts/: the last KEEP_RECENT
// as act-NNNNNN.jsact (numbered in order, the oldest removed), and the act with the most
// catches for each prop kind, count and ball as best-KIND-N[-ball].jsact. An act too long
// for a recording is not kept.
class ActRecorder : public engine::SceneSystem, private ActInput::Listener {
  public:
    static constexpr int KEEP_RECENT = 20;

    explicit ActRecorder(engine::Scene& scene);
    ~ActRecorder() override;
    ActRecorder(const ActRecorder&) = delete;
    ActRecorder& operator=(const ActRecorder&) = delete;

    // Listens to the scene's act input from now on.
    static ActRecorder& install(engine::Scene& scene);
    // Off: acts are not recorded (measuring what recording costs).
    static bool enabled;

    // The folder the acts go to.
    static std::string folder();
    // The last act kept, with the path it was written to.
    const std::optional<ActRecording>& lastAct() const { return last_; }
    const std::string& lastPath() const { return lastPath_; }

  private:
    void actStarted(std::uint32_t seed, bool midFrame) override;
    void frame(double realSeconds) override;
    void command(const ActInput::Event& event) override;
    void actEnded() override;
    void keep(const ActRecording& act);

    engine::Scene& scene_;
    std::uint64_t quitId_ = 0;
    bool recording_ = false;
    bool overflow_ = false;
    ActRecording act_;
    double seconds_ = 0.0;
    std::optional<ActRecording> last_;
    std::string lastPath_;
};

}  // namespace game
