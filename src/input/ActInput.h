#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "balance/Tilt.h"
#include "engine/core/Scene.h"
#include "input/TouchSwipe.h"
#include "tricks/TrickHandler.h"

namespace game {

// The one door from the player's controls into the act. The zones, keys, swipes, the catch
// button and the autoplayer's patterns do not call the hands themselves: they give their
// command here, and every command of a frame takes effect together after the frame's
// update (before its animation), or in the next frame when given between frames. That point
// does not depend on which component asked first, so an act can be recorded as its commands
// at the frame and physics step they took effect, and played again exactly by handing the
// same commands in at the same points. What the physics steps read (the tilt) and the
// settings (height, time scale) are taken at the very start of each frame.
class ActInput : public engine::SceneSystem {
  public:
    // The numbers are the recordings' own: never renumber one.
    enum class Command : std::uint8_t {
        THROW = 1,       // arg: 1 left hand; arg2: the ThrowType; value: pressure; flight: seconds
                         // in the air asked for (a siteswap's throw), 0 for the height setting
        TOUCH_UP = 2,    // arg: 1 left hand
        CLEAR_HAND = 3,  // arg: 1 left hand
        CLEAR_ALL = 4,
        TAP = 5,      // a tap on the character: switches the starting hand before the first throw,
                      // claps after it
        SWIPE = 6,    // arg: the TouchSwipe::Type
        CLAP = 7,     //
        BALANCE = 8,  // arg: 1 left hand
        PIROUETTE = 9,  // arg: 1 double
        CATCH_ALL = 10,
        HAND_SPEED = 11,  // arg: 1 left hand; value: speed
        TILT = 12,        // arg: bit 0 W held, bit 1 I held; value: the reading
        HEIGHT = 13,      // value: the throw height
        TIME_SCALE = 14,  // value: the time scale
    };
    static constexpr std::uint8_t LAST_COMMAND = 14;

    // One command as it took effect: in frame `frame` of the act (0 = its first; at its start
    // for tilt, height and time scale, after its update for the rest), when `step` physics
    // steps of the act had been taken.
    struct Event {
        std::uint32_t frame = 0;
        std::uint32_t step = 0;
        Command command = Command::CLEAR_ALL;
        std::uint8_t arg = 0;
        std::uint8_t arg2 = 0;
        float value = 0.0f;
        float flight = 0.0f;
        bool operator==(const Event&) const = default;
    };

    // What an act's recorder hears.
    struct Listener {
        virtual ~Listener() = default;
        // midFrame: the act began within a frame (a button's press), which is its first.
        virtual void actStarted(std::uint32_t seed, bool midFrame) = 0;
        // Each frame of the act, before its commands: the real seconds the runner gave it.
        virtual void frame(double realSeconds) = 0;
        virtual void command(const Event& event) = 0;
        // The act is over: a drop, a fall or every prop caught. The frame it ended in has run.
        virtual void actEnded() = 0;
    };

    explicit ActInput(engine::Scene& scene) : scene_(scene) {}

    // The scene's own, made on first use (never from a system's pass: the scene's game
    // installs it as it is built).
    static ActInput& of(engine::Scene& scene);
    // The active scene's, or null when it has none.
    static ActInput* current();

    // --- the player's commands ---
    void throwObject(bool left, TrickHandler::ThrowType type, float pressure,
                     float flightSeconds = 0.0f);
    void touchUp(bool left);
    void clearInput(bool left);
    void clearInput();
    void tap();
    void swipe(TouchSwipe::Type type);
    void clap();
    void balanceClub(bool left);
    void pirouette(bool twice);
    void catchAll();
    void setHandSpeed(bool left, float speed);

    // --- act bounds, told by the juggler and the game manager ---
    // An act begins (Juggler::play): the shared random generator is seeded afresh, with a
    // seed drawn from it, or with the replayed act's.
    void actStarting(bool recorded);
    void actEnded();
    // The act stops here (the app quits): the listener hears its end at once.
    void endNow();
    bool inAct() const { return inAct_; }

    // The tilt the balance reads: the player's now, or the replayed act's.
    TiltSample tilt(const engine::Input& input) const;

    void setListener(Listener* listener) { listener_ = listener; }

    // Plays an act: its next start takes `seed`, and from then on the player's own commands
    // are ignored and `events` take effect at their frames instead. An act that began within
    // its first frame is begun by `start` after the next frame's update; any other act by
    // the caller, before its first frame.
    void replay(std::uint32_t seed, std::vector<Event> events, bool midFrame = false,
                std::function<void()> start = nullptr);
    bool replaying() const { return replaying_; }
    // Frames of the replayed act played so far.
    std::uint32_t actFrame() const { return frame_; }

    void frameStart(double realSeconds) override;
    void afterUpdate(float seconds) override;

  private:
    static bool atFrameStart(Command command);
    void replayDue(bool frameStart);
    void record(Event& e);
    void give(Command command, std::uint8_t arg, std::uint8_t arg2 = 0, float value = 0.0f,
              float flight = 0.0f);
    void perform(const Event& event);
    void performSetting(const Event& event);
    void sampleSettings(std::vector<Event>& out);
    void finishEnded();

    engine::Scene& scene_;
    Listener* listener_ = nullptr;
    std::vector<Event> queue_;  // given during the last frame, not yet in effect
    bool inAct_ = false;
    bool ending_ = false;  // ended during the last frame: the listener hears it next
    std::uint32_t frame_ = 0;
    std::uint32_t step_ = 0;
    long firstStep_ = 0;
    TiltSample tilt_;
    float height_ = -1.0f;
    float timeScale_ = -1.0f;
    bool inFrame_ = false;  // between this frame's start and its update's end
    double frameSeconds_ = 0.0;
    bool midFrame_ = false;
    bool replaying_ = false;
    bool replayMidFrame_ = false;
    std::function<void()> replayStart_;
    bool replayArmed_ = false;
    std::uint32_t replaySeed_ = 0;
    std::vector<Event> replayEvents_;
    std::size_t next_ = 0;
};

}  // namespace game
