#include "game/Autoplayer.h"

#include <numbers>

#include "balance/BalanceClub.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/Pattern.h"
#include "input/TouchSwipe.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"

namespace game {

Autoplayer::Autoplayer(engine::Scene& scene, Juggler& juggler, const PatternLibrary::Entry& entry,
                       JugglerObject::Type kind, engine::Node* propTemplates, engine::Node* parent)
    : scene_(scene),
      juggler_(juggler),
      entry_(entry),
      held_(Juggler::MAX_OBJECTS, true),
      droppedSeen_(Juggler::MAX_OBJECTS, false) {
    entry_.kinds = {kind};
    // Up to three clubs leave one in each hand to pass on while one stands; with more, a
    // hand holds two and could not take a club passed to it, so the club stays where it is.
    relay_ = entry_.bot == "club-balance" && entry_.props <= 3;
    engine::Node& object = PatternLibrary::build(scene, entry_, parent, propTemplates);
    for (Pattern* p : object.getComponentsInChildren<Pattern>(true)) p->endless = true;
    pattern_ = &object;
    object.setActive(true);
}

Autoplayer::~Autoplayer() {
    stop();
}

void Autoplayer::takeOver() {
    if (!pattern_) return;
    for (Pattern* p : pattern_->getComponentsInChildren<Pattern>(true))
        p->patternTime -= Pattern::RAISE_HANDS;
}

void Autoplayer::joinAt(float phase) {
    if (!pattern_) return;
    for (Pattern* p : pattern_->getComponentsInChildren<Pattern>(true)) p->joinAt(phase);
}

const Pattern* Autoplayer::hand(bool left) const {
    if (!pattern_) return nullptr;
    for (Pattern* p : pattern_->getComponentsInChildren<Pattern>(true))
        if (p->left == left) return p;
    return nullptr;
}

void Autoplayer::stop() {
    if (!pattern_) return;
    pattern_->setActive(false);
    scene_.destroy(*pattern_);
    pattern_ = nullptr;
}

const JuggleHand* Autoplayer::standingHand() const {
    for (const bool left : {true, false}) {
        const JuggleHand* h = juggler_.getHand(left);
        const auto* club = h ? dynamic_cast<const BalanceClub*>(h->balanceClub.get()) : nullptr;
        if (club && club->enabled()) return h;
    }
    return nullptr;
}

void Autoplayer::relayClubs() {
    const double now = scene_.time().time();
    const JuggleHand* standing = standingHand();
    if (standing != stoodOn_) {
        if (standing) {
            stoodSince_ = now;
            ++balances_[standing->left ? 1 : 0];
            tossed_ = nullptr;
        } else if (stoodOn_) {
            // It tipped off: find it in the air, on its way to the other hand.
            catcher_ = juggler_.getHand(!stoodOn_->left);
            for (int i = 0; i < Juggler::numberOfObjects; ++i)
                if (JugglerObject* jo = juggler_.getObject(i); jo && !jo->isKinematic())
                    tossed_ = jo;
            for (const bool left : {true, false})
                if (const JuggleHand* h = juggler_.getHand(left))
                    pass_[left ? 1 : 0] = !h->isEmpty();
        }
        stoodOn_ = standing;
        pushOver_ = false;
    }
    if (standing) {
        pushOver_ = now - stoodSince_ >= CLUB_STANDS;
        return;
    }
    // A hand catches only when empty: as the club tips off, each hand passes what it
    // holds across. The catcher gets the falling club first and stands it up, which
    // empties it again for the club coming over from the other hand.
    for (const bool left : {true, false}) {
        JuggleHand* h = juggler_.getHand(left);
        bool& pass = pass_[left ? 1 : 0];
        if (!pass || !h || h->isEmpty() || h->isThrowing() || h->isCatching()) continue;
        h->throwObject(TrickHandler::ThrowType::CROSS, 1.0f);
        h->touchUp();
        pass = false;
    }
    if (catcher_ && tossed_ && catcher_->holds(*tossed_) && !juggler_.isBalancingClub) {
        juggler_.handleSwipe(catcher_->left ? TouchSwipe::Type::LEFT : TouchSwipe::Type::RIGHT);
    }
}

void Autoplayer::steerClub(const JuggleHand* standing) {
    engine::Input& in = scene_.input();
    bool pushBack = false, pushOver = false;
    if (standing) {
        const auto* club = dynamic_cast<const BalanceClub*>(standing->balanceClub.get());
        // Lean and its rate together, so the push stops before the club swings past upright.
        const float lean =
            club->getAngle() * std::numbers::pi_v<float> / 180.0f + 0.4f * club->angularVelocity;
        pushBack = lean > 0.002f;
        pushOver = lean < -0.002f;
        if (pushOver_) {
            // W tips it over towards the right hand, I towards the left.
            pushOver = standing->left;
            pushBack = !standing->left;
        }
    }
    // The tilt keys are the ball's too: leave them alone while no club stands.
    if (!standing && !steering_) return;
    steering_ = standing != nullptr;
    pushBack ? in.pressKey(engine::Key::I) : in.releaseKey(engine::Key::I);
    pushOver ? in.pressKey(engine::Key::W) : in.releaseKey(engine::Key::W);
}

void Autoplayer::beforeFrame() {
    if (!juggler_.isJuggling()) return;
    if (relay_) relayClubs();
    steerClub(standingHand());
}

void Autoplayer::afterFrame() {
    const bool juggling = juggler_.isJuggling();
    for (int i = 0; i < Juggler::numberOfObjects; ++i) {
        JugglerObject* jo = juggler_.getObject(i);
        if (!jo) continue;
        const std::size_t k = static_cast<std::size_t>(i);
        const bool held = jo->isKinematic();
        if (juggling && held_[k] && !held) ++releases_;
        held_[k] = held;
        // Only the drop that ends the act counts; the rest fall because it ended.
        if (jo->dropped && !droppedSeen_[k] && (juggling || drops_ == 0)) ++drops_;
        droppedSeen_[k] = jo->dropped;
    }
    const bool spinning = juggler_.inPirouette();
    if (spinning && !wasSpinning_) ++pirouettes_;
    wasSpinning_ = spinning;
}

}  // namespace game
