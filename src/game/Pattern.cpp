/*
 * Plays one hand's part of a juggling pattern by a timetable; the left hand's part also sets up
 * the act for both. onEnable() resets the timetable, and update() throws the next event once the
 * scaled time passes patternTime. The lead-in in initialEvents runs once, then events repeats.
 * perform() shows the step, makes the throw unless the pattern is guideOnly, and moves patternTime
 * on by the step's delay. A pattern that is not endless ends after a set number of steps or when
 * it falls too far behind, and reports through finish().
 */
#include "game/Pattern.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "balance/BalanceClub.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "game/GameManager.h"
#include "game/PatternSelect.h"
#include "input/ActInput.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"

namespace game {

using ThrowType = TrickHandler::ThrowType;

namespace {

// Indexed by the value of Event, and parseEvent() casts the index back, so the order here must
// match the enum's.
constexpr std::array<const char*, 8> EVENT_NAMES = {
    "LOW", "SAME_HAND", "CROSS", "CLAP", "BALANCE_RIGHT", "BALANCE_LEFT", "SPIN", "DOUBLE_SPIN"};

JugglerObject::Type propKind(int item) {
    switch (item) {
        case 1:
            return JugglerObject::Type::RING;
        case 2:
            return JugglerObject::Type::CLUB;
        default:
            return JugglerObject::Type::BALL;
    }
}

}  // namespace

ThrowType Pattern::throwType(Event event) {
    switch (event) {
        case Event::LOW:
            return ThrowType::LOW;
        case Event::SAME_HAND:
            return ThrowType::SAME_HAND;
        case Event::CROSS:
            return ThrowType::CROSS;
        case Event::CLAP:
            return ThrowType::CLAP;
        case Event::BALANCE_RIGHT:
        case Event::BALANCE_LEFT:
            return ThrowType::BALANCE;
        case Event::SPIN:
            return ThrowType::SPIN;
        case Event::DOUBLE_SPIN:
            return ThrowType::DOUBLE_SPIN;
    }
    return ThrowType::UNDEFINED;
}

const char* Pattern::eventName(Event event) {
    const auto i = static_cast<std::size_t>(event);
    return i < EVENT_NAMES.size() ? EVENT_NAMES[i] : "UNDEFINED";
}

bool Pattern::parseEvent(const std::string& name, Event& out) {
    for (std::size_t i = 0; i < EVENT_NAMES.size(); ++i) {
        if (name == EVENT_NAMES[i]) {
            out = static_cast<Event>(i);
            return true;
        }
    }
    return false;
}

// A PatternSelect already set is kept; otherwise the nearest ancestor that has one is used. With
// none, the pattern releases its own claps and reports to the stopped callback.
void Pattern::awake() {
    left = node().name() == LEFT;
    if (!patternSelect) {
        for (engine::Node* p = node().parent(); p && !patternSelect; p = p->parent())
            patternSelect = p->getComponent<PatternSelect>();
    }
}

int Pattern::flatPatterns_ = 0;

void Pattern::onEnable() {
    juggler = GameManager::juggler;
    hand = juggler ? juggler->getHand(left) : nullptr;
    // askedFlats_ remembers that this pattern was counted, so onDisable() takes back exactly what
    // was added even if flats has changed meanwhile.
    if (flats && !askedFlats_) {
        askedFlats_ = true;
        ++flatPatterns_;
    }
    if (!endless) numberOfObjects = std::max(numberOfObjects, 3);
    // Needs the juggler and the corrected numberOfObjects from above. One side does it, or the act
    // would be set up twice.
    if (left) setUpAct();
    currentThrow = 0;
    nbrThrows = 0;
    initial = !initialEvents.empty();
    startTime = time().realtimeSinceStartup();
    scaleAtStart_ = time().timeScale();
    patternTime = startDelay + RAISE_HANDS;
}

void Pattern::onDisable() {
    if (askedFlats_) {
        askedFlats_ = false;
        --flatPatterns_;
    }
    // The player's own balancing is steered by the tilt again.
    if (auto* club = hand ? dynamic_cast<BalanceClub*>(hand->balanceClub.get()) : nullptr) {
        club->patternDriven = false;
        club->setConstantForce(0.0f);
    }
}

void Pattern::setUpAct() {
    GameManager::height = height;
    // Set without notifying, so the slider follows the pattern's height without running its change
    // listeners.
    if (GameManager* gm = GameManager::instance.get(); gm && gm->heightUISlider)
        gm->heightUISlider->setValueWithoutNotify(height);
    if (!juggler) return;
    JugglerObject* prop = nullptr;
    if (propTemplates) {
        for (JugglerObject* jo : propTemplates->getComponentsInChildren<JugglerObject>(true)) {
            if (jo->type == propKind(jugglerItem)) {
                prop = jo;
                break;
            }
        }
    }
    if (!prop) {
        engine::log::error("pattern " + node().parent()->name() + ": no prop template");
        return;
    }
    // The autoplayer's act already under way with these props (its practice run, on the
    // ball or not) goes on as it is. A demonstration always starts afresh: the one before
    // it may have left the props in other hands than this one starts from.
    if (endless && juggler->getItem() == prop && juggler->getNumberOfObjects() == numberOfObjects)
        return;
    GameManager::setCameraHeight(height);
    juggler->initGame(numberOfObjects, prop, juggler->hasBall(), GameManager::state);
    juggler->play(true);
}

float Pattern::elapsed() const {
    return static_cast<float>((time().realtimeSinceStartup() - startTime) * time().timeScale());
}

void Pattern::followTimeScale() {
    const float scale = time().timeScale();
    if (scale == scaleAtStart_ || scale <= 0.0f) return;
    // The player moved the speed slider: the time already gone stays as it was, and only
    // what follows runs at the new speed, so the schedule neither jumps nor falls behind.
    const double now = time().realtimeSinceStartup();
    // After 10 s at scale 1, a change to 0.5 moves the start to 20 s ago, and 20 * 0.5 is again 10
    // s elapsed. A scale of 0 is turned away above because this divides by it.
    startTime = now - (now - startTime) * scaleAtStart_ / scale;
    scaleAtStart_ = scale;
}

void Pattern::update() {
    // Comes before elapsed(), which would otherwise apply the new scale to the time already gone.
    followTimeScale();
    const float now = elapsed();
    if (now - patternTime > MAX_LATENESS) {
        if (!endless) {
            stop();
            return;
        }
        // An endless pattern drops the time beyond MAX_LATENESS instead of making up for it with a
        // long burst of throws.
        patternTime = now - MAX_LATENESS;
    }
    // A multiplex next: the hand takes what comes down to it while it still holds a prop.
    if (hand && !guideOnly && membersAt(initial ? initialMultiplex : multiplex, currentThrow))
        hand->gather();
    // At most one throw per update, so a late pattern catches up over the following frames.
    if (now > patternTime) throwNext();
}

void Pattern::throwNext() {
    if (!hand) return;
    ActInput::of(scene()).setHandSpeed(left, speed);
    if (initial) {
        throwInitial();
    } else if (!events.empty()) {
        throwRepeating();
    }
}

void Pattern::throwInitial() {
    const Event event = initialEvents[static_cast<std::size_t>(currentThrow)];
    const bool balance = throwType(event) == ThrowType::BALANCE;
    if (balance) prepareBalance(event);
    // Only a lead-in that opens with a balance balances: one club stands at a time.
    if (!balance || currentThrow == 0)
        perform(event, initialDelays, initialFlights, initialMultiplex);
    if (++currentThrow < static_cast<int>(initialEvents.size())) return;
    currentThrow = 0;
    initial = false;
    // In a demonstration, a lead-in that opens with a balance is the whole show: it ends here and
    // events is not played.
    if (throwType(initialEvents.front()) == ThrowType::BALANCE && !endless) {
        if (patternSelect) patternSelect->stopPattern();
        finish(true);
    }
}

void Pattern::throwRepeating() {
    const Event event = events[static_cast<std::size_t>(currentThrow)];
    const ThrowType type = throwType(event);
    // Claps and spins throw nothing, so they may go with an empty hand.
    const bool needsProp =
        type != ThrowType::CLAP && type != ThrowType::SPIN && type != ThrowType::DOUBLE_SPIN;
    const auto* members = membersAt(multiplex, currentThrow);
    const int wanted = members ? static_cast<int>(members->size()) : 1;
    // Too few props makes the step wait: neither currentThrow nor patternTime moves, so the next
    // update tries it again. If the wait outlasts MAX_LATENESS, a demonstration is stopped by
    // update(). A guide throws nothing and need not wait.
    if (needsProp && hand->getObjectCount() < wanted && !guideOnly) {
        engine::log::debug(std::string(eventName(event)) + " cancelled by " + node().name());
        return;
    }
    // Counted after the check above, so waiting does not use up steps. The step that reaches
    // STEPS_SHOWN ends the demonstration instead of being thrown.
    if (++nbrThrows >= STEPS_SHOWN && !endless) {
        done();
        return;
    }
    if (type == ThrowType::BALANCE) prepareBalance(event);
    perform(event, delays, flights, multiplex);
    currentThrow = (currentThrow + 1) % static_cast<int>(events.size());
}

// Hands the club's steering to the pattern; onDisable() gives it back.
void Pattern::prepareBalance(Event) {
    if (auto* club = dynamic_cast<BalanceClub*>(hand->balanceClub.get())) {
        club->setConstantForce(constForce);
        club->patternDriven = true;
    }
}

// Null means an ordinary single throw, whether the list is too short or its entry is empty. The
// pointer refers into the caller's vector.
const std::vector<Pattern::Member>* Pattern::membersAt(
    const std::vector<std::vector<Member>>& multiplexes, int index) {
    const auto i = static_cast<std::size_t>(index);
    return i < multiplexes.size() && !multiplexes[i].empty() ? &multiplexes[i] : nullptr;
}

// currentThrow must still be the index of this step, so callers advance it afterwards. Delays and
// flights wrap on their own lengths: with two delays, step 3 uses delay 1.
void Pattern::perform(Event event, const std::vector<float>& stepDelays,
                      const std::vector<float>& stepFlights,
                      const std::vector<std::vector<Member>>& multiplexes) {
    if (patternSelect) patternSelect->show(event, left, buttonDelay);
    if (guideOnly) {
        lastThrowAt = elapsed();
        if (!stepDelays.empty())
            patternTime += stepDelays[static_cast<std::size_t>(currentThrow) % stepDelays.size()];
        return;
    }
    const float flight =
        stepFlights.empty()
            ? 0.0f
            : stepFlights[static_cast<std::size_t>(currentThrow) % stepFlights.size()];
    if (const auto* members = membersAt(multiplexes, currentThrow)) {
        // A siteswap's multiplex is no command a player has: it is not recorded.
        std::vector<JuggleHand::Member> together;
        for (const Member& m : *members) together.push_back({throwType(m.event), m.flight});
        hand->throwMultiplex(together);
        hand->touchUp();
    } else {
        ActInput& act = ActInput::of(scene());
        act.throwObject(left, throwType(event), 1.0f, flight);
        act.touchUp(left);
    }
    lastThrowAt = elapsed();
    // The menu's hint lets go of a clap after its time; without a menu (the autoplayer, a
    // pattern run on its own) the pattern does, or the hands would never catch again.
    if (!patternSelect && throwType(event) == ThrowType::CLAP) {
        engine::Ref<Juggler> j = juggler;
        const bool side = left;
        engine::Scene* s = &scene();
        // The release comes later, when the juggler may be gone, so the callback holds a Ref and
        // tests it.
        scene().scheduler().invoke(*this, buttonDelay, [j, side, s] {
            if (j) ActInput::of(*s).clearInput(side);
        });
    }
    if (!stepDelays.empty())
        patternTime += stepDelays[static_cast<std::size_t>(currentThrow) % stepDelays.size()];
}

namespace {

float sum(const std::vector<float>& values) {
    float total = 0.0f;
    for (float v : values) total += v;
    return total;
}

}  // namespace

// Enters the repeating part at a given time of the timetable, past the lead-in. With no start
// delay or lead-in, two events and delays of 0.5 each, phase 2.3 skips two cycles to 2.0, then one
// step to 2.5: event 1 is next, due in 0.2 s. Call it after onEnable(), which resets these fields.
void Pattern::joinAt(float phase) {
    if (events.empty() || delays.empty()) return;
    // A cycle without length would divide by zero below and keep the loop from ever passing the
    // phase.
    const float cycle = sum(delays);
    if (cycle <= 0.0f) return;
    float t = startDelay + sum(initialDelays);
    // Whole cycles before the phase are skipped at once, the rest throw by throw.
    if (phase > t) t += cycle * std::floor((phase - t) / cycle);
    std::size_t i = 0;
    while (t <= phase) t += delays[i++ % delays.size()];
    initial = false;
    currentThrow = static_cast<int>(i % events.size());
    patternTime = elapsed() + (t - phase);
}

void Pattern::stop() {
    if (patternSelect) patternSelect->stopPattern();
    finish(false);
}

// The regular end of a demonstration: the props are caught and the parent node is switched off
// before the end is reported as finished. stop() reports false instead and leaves both alone.
void Pattern::done() {
    if (juggler) ActInput::of(scene()).catchAll();
    if (engine::Node* parent = node().parent()) parent->setActive(false);
    finish(true);
}

// Just one listener is told: the stopped callback is used only without a PatternSelect, and may be
// empty.
void Pattern::finish(bool finished) {
    if (patternSelect) {
        patternSelect->onStopped(finished);
    } else if (stopped) {
        stopped(finished);
    }
}

}  // namespace game
