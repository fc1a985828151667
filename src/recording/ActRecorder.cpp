/*
 * Turns the callbacks of ActInput into an ActRecording and files it on disk. actStarted resets the
 * act and notes its setup, frame and command append to it, and actEnded adds the report and passes
 * it to keep, which writes the file, prunes old ones and updates the best act. The flags
 * recording_ and overflow_ decide whether a callback stores anything. Once an act overflows, the
 * rest of it is ignored and nothing is written.
 */
#include "recording/ActRecorder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "editor/ConfigSelect.h"
#include "editor/ThrowConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/ui/Dropdown.h"
#include "game/GameManager.h"
#include "recording/ActReport.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"

namespace game {
namespace {

const char* kindName(std::uint8_t kind) {
    switch (kind) {
        case 1:
            return "ring";
        case 2:
            return "club";
        default:
            return "ball";
    }
}

// The catches a kept act's report gives; -1 when the file is not a recording.
int keptCatches(const std::string& path) {
    // A missing best file is the normal first case, so it gives -1 without a warning. Any act with
    // a catch then beats it.
    if (!engine::files::exists(path)) return -1;
    std::string error;
    const auto act = ActRecording::load(path, &error);
    if (!act) {
        engine::log::warning("recording: " + path + " is ignored: " + error);
        return -1;
    }
    // With exceptions off, bad JSON comes back as a discarded value, which fails the is_object
    // test below.
    const auto report = nlohmann::json::parse(act->report, nullptr, false);
    if (!report.is_object() || !report.contains("catches") || !report["catches"].is_number())
        return -1;
    return report["catches"].get<int>();
}

// The numbers of the recent acts in the folder, lowest first.
std::vector<long> recentNumbers(const std::string& folder) {
    // If the folder cannot be opened, as before the first act, the error code takes the failure
    // and the list stays empty.
    std::vector<long> numbers;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        long n = 0;
        char tail[8] = {};
        // Only names that recentName would build are taken, because keep rebuilds the name from
        // the number to remove the file. act-7.jsact is skipped, as 7 would turn into
        // act-000007.jsact. The best-... files do not match either, so pruning leaves them alone.
        if (std::sscanf(name.c_str(), "act-%ld.%7s", &n, tail) == 2 &&
            std::string(tail) == "jsact" && name.size() == 16)
            numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::string recentName(long n) {
    char name[32];
    std::snprintf(name, sizeof name, "act-%06ld.jsact", n % 1000000);
    return name;
}

}  // namespace

bool ActRecorder::enabled = true;

ActRecorder::ActRecorder(engine::Scene& scene) : scene_(scene) {
    ActInput::of(scene).setListener(this);
    // A run that ends mid-act keeps the act so far, as a drop would.
    quitId_ =
        engine::Application::quitting().addListener([this] { ActInput::of(scene_).endNow(); });
}

// The quit listener captured this, so it must go before the recorder does.
ActRecorder::~ActRecorder() {
    engine::Application::quitting().removeListener(quitId_);
}

// Can be called again for the same scene: the recorder already there is returned, and no second
// one starts to listen.
ActRecorder& ActRecorder::install(engine::Scene& scene) {
    if (auto* recorder = scene.system<ActRecorder>()) return *recorder;
    return scene.addSystem(std::make_unique<ActRecorder>(scene));
}

std::string ActRecorder::folder() {
    return engine::DataFolder::file("acts");
}

void ActRecorder::actStarted(std::uint32_t seed, bool midFrame) {
    // The switch is read once here, so changing it during an act takes effect with the next one.
    recording_ = enabled;
    overflow_ = false;
    seconds_ = 0.0;
    if (!recording_) return;
    act_ = ActRecording{};
    act_.seed = seed;
    act_.midFrame = midFrame;
    const GameManager* gm = GameManager::getInstance();
    const Juggler* juggler = GameManager::getJuggler();
    // The character is held to 0 to 15 and the prop kind to 0 to 2, the ranges that
    // ActRecording::decode accepts. A value outside them would make the file unreadable.
    act_.character = static_cast<std::uint8_t>(gm ? std::clamp(gm->currentJuggler, 0, 15) : 0);
    if (juggler) {
        if (const JugglerObject* item = juggler->getItem())
            act_.prop = static_cast<std::uint8_t>(std::min(static_cast<int>(item->type), 2));
        act_.props = static_cast<std::uint8_t>(juggler->getNumberOfObjects());
        act_.balance = juggler->hasBall();
        if (const ThrowConfig* config = juggler->getThrowConfig())
            act_.configName = config->node().name();
    }
    if (gm && gm->configSelect && gm->configSelect->configDropdown)
        act_.config = static_cast<std::int16_t>(gm->configSelect->configDropdown->value());
    // An entry number without a name is not kept; both then stand for the default. This has to
    // come after the name and the number are set.
    if (act_.configName.empty()) act_.config = 0;
}

void ActRecorder::frame(double realSeconds) {
    if (!recording_ || overflow_) return;
    // Exactly MAX_FRAMES frames still fit; the next one marks the act as too long.
    if (act_.frameCount() >= ActRecording::MAX_FRAMES) {
        overflow_ = true;
        return;
    }
    act_.addFrame(realSeconds);
    seconds_ += realSeconds;
}

void ActRecorder::command(const ActInput::Event& event) {
    if (!recording_ || overflow_) return;
    if (act_.events.size() >= ActRecording::MAX_EVENTS) {
        overflow_ = true;
        return;
    }
    // The act's settings as its first frame found them.
    if (event.frame == 0 && event.command == ActInput::Command::HEIGHT) act_.height = event.value;
    if (event.frame == 0 && event.command == ActInput::Command::TIME_SCALE)
        act_.timeScale = event.value;
    act_.events.push_back(event);
}

void ActRecorder::actEnded() {
    if (!recording_) return;
    // Cleared before anything can return, so a second end of the same act does nothing.
    recording_ = false;
    if (overflow_) {
        engine::log::warning("recording: the act was too long to keep");
        return;
    }
    // An act without props or frames is dropped; the reader would refuse a prop count of 0.
    if (act_.props < 1 || act_.frames.empty()) return;
    // The report reads the live game state, so it is made now, while the act's juggler and
    // counters are still there.
    act_.report = ActReport::json(act_.frameCount(), seconds_);
    keep(act_);
}

void ActRecorder::keep(const ActRecording& act) {
    const std::string dir = folder();
    const std::vector<long> numbers = recentNumbers(dir);
    const long next = numbers.empty() ? 1 : numbers.back() + 1;
    const std::vector<std::uint8_t> bytes = act.encode();
    const std::string path = dir + "/" + recentName(next);
    // If the write fails, nothing else changes: no old act is removed, and last_ and the best file
    // stay as they were.
    if (!engine::files::writeAtomic(path, bytes)) return;
    last_ = act;
    lastPath_ = path;
    // The oldest go once there are more than KEEP_RECENT, counting the new one.
    const std::size_t total = numbers.size() + 1;
    // With 20 older files the total is 21, so only index 0 goes. With 22 older ones the total is
    // 23 and the three lowest go, which again leaves 20.
    for (std::size_t i = 0; i + KEEP_RECENT < total && i < numbers.size(); ++i)
        engine::files::remove(dir + "/" + recentName(numbers[i]));
    const auto report = nlohmann::json::parse(act.report, nullptr, false);
    const int catches = report.is_object() ? report.value("catches", 0) : 0;
    // Gives names such as best-club-3-ball.jsact or best-ball-5.jsact.
    const std::string best = dir + "/best-" + kindName(act.prop) + "-" + std::to_string(act.props) +
                             (act.balance ? "-ball" : "") + ".jsact";
    // A tie keeps the older act, and an act without catches is never a best. The kept file is
    // loaded only when there are catches to compare.
    if (catches > 0 && catches > keptCatches(best)) engine::files::writeAtomic(best, bytes);
}

}  // namespace game
