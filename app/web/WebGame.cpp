#include "app/web/WebGame.h"

#include <algorithm>
#include <memory>
#include <string>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "app/BotSession.h"
#include "app/WindowRunner.h"
#include "app/audio/OpenALMixer.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace app {
namespace {

// Measured runs take this many frames of game time per animation frame: the same frames as
// the desktop's headless run, only several per picture.
constexpr int MEASURED_FRAMES_PER_TICK = 4;
constexpr double SYNC_SECONDS = 2.0;

// The data folder lives in memory; this writes what changed to IndexedDB (the page mounted
// it there and read it back before the game started). At the end of a run the report, if
// any, goes into the page and the console once the data is stored, and Module.finished
// tells whoever waits that the page may close.
EM_JS(void, js_web_persist, (int last, const char* report), {
    const text = report ? UTF8ToString(report) : "";
    const done = function() {
        if (!last) return;
        if (text) {
            const element = document.getElementById("report");
            if (element) element.textContent = text;
            console.log(text);
        }
        Module.finished = true;
    };
    if (!Module.dataMounted) return done();
    FS.syncfs(
        false, function(error) {
            if (error) console.error("storage: cannot save to IndexedDB: " + error);
            done();
        });
});

// A touch screen makes the page a phone's (or a tablet's) game, before the first touch.
EM_JS(int, js_web_touch_points, (), { return navigator.maxTouchPoints || 0; });

double wallSeconds() {
    return emscripten_get_now() / 1000.0;
}

}  // namespace

WebGame::WebGame(const Options& options) : options_(options), input_(scene_.input()) {
    const bool touch = js_web_touch_points() > 0;
    scene_.input().setCapabilities(touch, false, false);
    engine::Device::setType(touch ? engine::Device::Type::Handheld : engine::Device::Type::Desktop);
    input_.setCanvasMetrics(canvas_.cssSize(), canvas_.pixelSize());
    // Measured runs stay silent, like the desktop's headless ones.
    if (!measured()) engine::AudioMixer::install(std::make_unique<OpenALMixer>());
    bot_ = buildWindowScene(scene_, options_);
    if (bot_ && !bot_->ok()) engine::log::error("autoplayer: the act could not start");
    engine::Application::paused().addListener([](bool paused) {
        if (paused) js_web_persist(0, nullptr);
    });
    last_ = lastSync_ = wallSeconds();
}

WebGame::~WebGame() {
    engine::AudioMixer::install(nullptr);
}

void WebGame::step(double realSeconds) {
    if (bot_) bot_->beforeFrame();
    scene_.frame(realSeconds);
    if (bot_) bot_->afterFrame();
}

void WebGame::finish() {
    done_ = true;
    // The end of a measured run is its quit: the game saves as it would on a phone.
    engine::Application::quit();
    std::string report;
    if (options_.report) report = bot_ ? bot_->report().json() : playerReport(scene_);
    js_web_persist(1, report.empty() ? nullptr : report.c_str());
}

void WebGame::tick() {
    if (canvas_.fit()) input_.setCanvasMetrics(canvas_.cssSize(), canvas_.pixelSize());
    const double now = wallSeconds();
    if (!done_) {
        input_.beginFrame();
        if (measured()) {
            const double seconds = options_.seconds.value_or(30.0);
            for (int i = 0; i < MEASURED_FRAMES_PER_TICK && !done_; ++i) {
                const double real =
                    1.0 / options_.frameRate / std::max(scene_.time().timeScale(), 0.01f);
                step(real);
                if (bot_->finished() || scene_.time().time() + 1e-9 >= seconds) finish();
            }
        } else {
            step(std::min(now - last_, 0.25));
            engine::AudioMixer::current().update();
            if (options_.seconds && scene_.time().time() >= *options_.seconds) finish();
        }
    }
    last_ = now;
    if (now - lastSync_ >= SYNC_SECONDS) {
        js_web_persist(0, nullptr);
        lastSync_ = now;
    }
    const glm::ivec2 size = canvas_.pixelSize();
    renderer_.render(scene_, Renderer::Target{0, size.x, size.y, false});
}

}  // namespace app
