#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "app/render/Renderer.h"
#include "app/web/WebCanvas.h"
#include "app/web/WebInput.h"
#include "engine/core/Scene.h"

namespace app {

class BotSession;

// The game in the page: the scene the desktop window shows, built from the same options,
// run one frame per animation frame of the browser. Played by hand it follows the wall
// clock; with the autoplayer and a report it steps fixed frames of game time, as the
// desktop's headless run does, and writes the same report into the page.
class WebGame {
  public:
    explicit WebGame(const Options& options);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // One animation frame: input, the scene, sound, the picture.
    void tick();

  private:
    bool measured() const { return bot_ && options_.report; }
    void step(double realSeconds);
    void finish();

    Options options_;
    WebCanvas canvas_;
    Renderer renderer_;
    engine::Scene scene_;
    WebInput input_;
    std::unique_ptr<BotSession> bot_;
    double last_ = 0.0;      // wall clock of the previous frame, seconds
    double lastSync_ = 0.0;  // when the data folder was last written to the browser's storage
    bool done_ = false;
};

}  // namespace app
