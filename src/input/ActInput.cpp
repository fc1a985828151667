/*
 * Player calls become events in a queue, which is emptied once per frame after the update. Outside
 * an act the events are simply performed; in a live act each is first stamped with its frame and
 * step and reported to the listener; in a replay the stored events are performed instead. The
 * scene must call frameStart before afterUpdate in every frame, since the first handles settings
 * and the step count and the second handles commands and advances the frame number.
 */
#include "input/ActInput.h"

#include <utility>

#include "balance/Tilt.h"
#include "engine/core/Random.h"
#include "engine/ui/Slider.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"

namespace game {

ActInput& ActInput::of(engine::Scene& scene) {
    if (auto* input = scene.system<ActInput>()) return *input;
    return scene.addSystem(std::make_unique<ActInput>(scene));
}

ActInput* ActInput::current() {
    engine::Scene* scene = engine::Scene::active();
    return scene ? scene->system<ActInput>() : nullptr;
}

// --- commands ---

void ActInput::give(Command command, std::uint8_t arg, std::uint8_t arg2, float value,
                    float flight) {
    // While an act plays again, the player watches: the recording drives the hands.
    if (replaying_) return;
    // The frame and step stay zero here, because record() stamps them when the command takes
    // effect.
    Event e;
    e.command = command;
    e.arg = arg;
    e.arg2 = arg2;
    e.value = value;
    e.flight = flight;
    queue_.push_back(e);
}

void ActInput::throwObject(bool left, TrickHandler::ThrowType type, float pressure,
                           float flightSeconds) {
    give(Command::THROW, left, static_cast<std::uint8_t>(type), pressure, flightSeconds);
}
void ActInput::touchUp(bool left) {
    give(Command::TOUCH_UP, left);
}
void ActInput::clearInput(bool left) {
    give(Command::CLEAR_HAND, left);
}
void ActInput::clearInput() {
    give(Command::CLEAR_ALL, 0);
}
void ActInput::tap() {
    give(Command::TAP, 0);
}
void ActInput::swipe(TouchSwipe::Type type) {
    give(Command::SWIPE, static_cast<std::uint8_t>(type));
}
void ActInput::clap() {
    give(Command::CLAP, 0);
}
void ActInput::balanceClub(bool left) {
    give(Command::BALANCE, left);
}
void ActInput::pirouette(bool twice) {
    give(Command::PIROUETTE, twice);
}
void ActInput::catchAll() {
    give(Command::CATCH_ALL, 0);
}
void ActInput::setHandSpeed(bool left, float speed) {
    give(Command::HAND_SPEED, left, 0, speed);
}

void ActInput::performSetting(const Event& e) {
    if (e.command == Command::TILT) {
        // Unpacks the two bits packed by sampleSettings(): an arg of 2 gives false and true, 3
        // gives true for both.
        tilt_ = TiltSample{(e.arg & 1) != 0, (e.arg & 2) != 0, e.value};
    } else if (e.command == Command::TIME_SCALE) {
        GameManager::setTimeScale(e.value);
    } else if (e.command == Command::HEIGHT && replaying_) {
        // While juggled, the height was already in effect.
        GameManager::height = e.value;
        if (GameManager* gm = GameManager::getInstance(); gm && gm->heightUISlider)
            gm->heightUISlider->setValueWithoutNotify(e.value);
    }
}

void ActInput::perform(const Event& e) {
    // Settings are handled before the juggler is looked up, so they apply even when there is none.
    if (atFrameStart(e.command)) {
        performSetting(e);
        return;
    }
    Juggler* j = GameManager::getJuggler();
    if (!j) return;
    // For commands whose arg is not a hand, such as SWIPE and PIROUETTE, this lookup means nothing
    // and its result goes unused.
    JuggleHand* hand = j->getHand(e.arg != 0);
    switch (e.command) {
        case Command::THROW:
            if (hand)
                hand->throwObject(static_cast<TrickHandler::ThrowType>(e.arg2), e.value, e.flight);
            break;
        case Command::TOUCH_UP:
            if (hand) hand->touchUp();
            break;
        case Command::CLEAR_HAND:
            j->clearInput(e.arg != 0);
            break;
        case Command::CLEAR_ALL:
            j->clearInput();
            break;
        case Command::TAP:
            j->tapCharacter();
            break;
        case Command::SWIPE:
            j->handleSwipe(static_cast<TouchSwipe::Type>(e.arg));
            break;
        case Command::CLAP:
            j->doClap();
            break;
        case Command::BALANCE:
            j->balanceClub(e.arg != 0);
            break;
        case Command::PIROUETTE:
            j->pirouette(e.arg != 0);
            break;
        case Command::CATCH_ALL:
            if (GameUIHandler* ui = GameManager::getGameUIHandler())
                ui->catchAll();
            else
                j->doCatch();
            break;
        case Command::HAND_SPEED:
            if (hand) hand->setSpeed(e.value);
            break;
        default:
            break;
    }
}

// --- the act ---

void ActInput::actStarting(bool recorded) {
    // An act still running is closed first, so the listener hears its end before the new start.
    // This must precede any change to replaying_, which finishEnded() reads to decide whether the
    // listener is told.
    if (inAct_ && !ending_) actEnded();
    finishEnded();
    std::uint32_t seed = 0;
    if (replayArmed_) {
        seed = replaySeed_;
        // Arming lasts for one start; the one after it is live again unless replay() is called
        // anew.
        replayArmed_ = false;
        replaying_ = true;
        next_ = 0;
        midFrame_ = replayMidFrame_;
    } else {
        // Begun by a button, in the middle of a frame: that frame is the act's first, with
        // its settings and commands taken after its update.
        midFrame_ = inFrame_;
        replaying_ = false;
        seed = static_cast<std::uint32_t>(engine::Random::nextInt());
    }
    // Live acts reseed with the very number the listener is given, so a replay starting from it
    // draws the same random sequence.
    engine::Random::seed(seed);
    queue_.clear();
    tilt_ = TiltSample{};
    // No sample taken yet: a first height or time scale other than -1 counts as a change and is
    // written out.
    height_ = -1.0f;
    timeScale_ = -1.0f;
    frame_ = 0;
    firstStep_ = scene_.time().fixedStepCount();
    inAct_ = recorded || replaying_;
    ending_ = false;
    if (!inAct_ || !listener_ || replaying_) return;
    listener_->actStarted(seed, midFrame_);
    // frameStart() ran before this act existed, so the listener gets the current frame's seconds
    // here.
    if (midFrame_) listener_->frame(frameSeconds_);
}

void ActInput::actEnded() {
    // Only marks the end. The act stays open until the next frameStart(), so commands taking
    // effect later in this frame are still recorded.
    if (inAct_) ending_ = true;
}

void ActInput::endNow() {
    actEnded();
    finishEnded();
}

// Leaves replaying_ as it is, so after a replayed act give() keeps ignoring the player until the
// next actStarting().
void ActInput::finishEnded() {
    if (!ending_) return;
    ending_ = false;
    inAct_ = false;
    if (listener_ && !replaying_) listener_->actEnded();
}

void ActInput::replay(std::uint32_t seed, std::vector<Event> events, bool midFrame,
                      std::function<void()> start) {
    replaySeed_ = seed;
    replayEvents_ = std::move(events);
    replayArmed_ = true;
    replayMidFrame_ = midFrame;
    replayStart_ = std::move(start);
}

TiltSample ActInput::tilt(const engine::Input& input) const {
    if (replaying_) return tilt_;
    return Tilt::sample(input);
}

void ActInput::sampleSettings(std::vector<Event>& out) {
    const TiltSample t = Tilt::sample(scene_.input());
    // Frame 0 always writes the tilt, since a first reading equal to the default would otherwise
    // go unrecorded. Later frames write only changes.
    if (frame_ == 0 || !(t == tilt_)) {
        tilt_ = t;
        Event e;
        e.command = Command::TILT;
        e.arg = static_cast<std::uint8_t>((t.w ? 1 : 0) | (t.i ? 2 : 0));
        e.value = t.reading;
        out.push_back(e);
    }
    const float height = GameManager::getHeight();
    if (height != height_) {
        height_ = height;
        out.push_back(Event{0, 0, Command::HEIGHT, 0, 0, height});
    }
    const float scale = scene_.time().timeScale();
    if (scale != timeScale_) {
        timeScale_ = scale;
        out.push_back(Event{0, 0, Command::TIME_SCALE, 0, 0, scale});
    }
}

bool ActInput::atFrameStart(Command command) {
    return command == Command::TILT || command == Command::HEIGHT || command == Command::TIME_SCALE;
}

void ActInput::replayDue(bool frameStart) {
    // Relies on events being sorted by frame, with settings ahead of commands within a frame. With
    // a TILT and a THROW both at frame 5, the frame's start performs the TILT and stops; the pass
    // after the update resumes at the THROW.
    while (next_ < replayEvents_.size() && replayEvents_[next_].frame <= frame_) {
        const Event& e = replayEvents_[next_];
        // A frame's settings come at its start, its commands after its update.
        if (frameStart && !atFrameStart(e.command)) break;
        perform(e);
        ++next_;
    }
}

void ActInput::frameStart(double realSeconds) {
    // Closes the old act before the listener is told of this frame, which is not part of it.
    finishEnded();
    inFrame_ = true;
    frameSeconds_ = realSeconds;
    if (!inAct_) return;
    // Counted from the act's start: with 500 steps taken before it and 503 now, the step is 3.
    step_ = static_cast<std::uint32_t>(scene_.time().fixedStepCount() - firstStep_);
    if (replaying_) {
        replayDue(true);
        return;
    }
    if (listener_) listener_->frame(realSeconds);
    std::vector<Event> settings;
    sampleSettings(settings);
    for (Event& e : settings) record(e);
}

void ActInput::afterUpdate(float /*seconds*/) {
    inFrame_ = false;
    // The queue is moved out first, so a command given while these are performed waits for the
    // next frame.
    std::vector<Event> due = std::move(queue_);
    queue_.clear();
    // A replayed act that began within its first frame begins here, after that frame's
    // update, as near as a replay comes to the button's press.
    if (replayStart_ && replayArmed_ && replayMidFrame_) {
        // Moved out and cleared before the call, so the callback runs once and may itself arm
        // another replay. It comes before the inAct_ check so that the act it begins plays its
        // first frame's events in this same pass.
        const std::function<void()> start = std::move(replayStart_);
        replayStart_ = nullptr;
        start();
    }
    if (!inAct_) {
        for (const Event& e : due) perform(e);
        return;
    }
    if (replaying_) {
        if (midFrame_ && frame_ == 0) replayDue(true);
        replayDue(false);
    } else {
        // The act began after this frame's start, so its opening settings are recorded now, ahead
        // of the commands.
        if (midFrame_ && frame_ == 0) {
            std::vector<Event> settings;
            sampleSettings(settings);
            for (Event& e : settings) record(e);
        }
        for (Event& e : due) record(e);
    }
    ++frame_;
}

void ActInput::record(Event& e) {
    e.frame = frame_;
    e.step = step_;
    // The listener hears the command before it is performed, so anything the command sets off,
    // such as the act's end, is reported after it.
    if (listener_) listener_->command(e);
    perform(e);
}

}  // namespace game
