#include "game/Autoplayer.h"

#include <numbers>

#include "balance/BalanceClub.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/Pattern.h"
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
    engine::Node& object = PatternLibrary::build(scene, entry_, parent, propTemplates);
    for (Pattern* p : object.getComponentsInChildren<Pattern>(true)) p->endless = true;
    pattern_ = &object;
    object.setActive(true);
}

Autoplayer::~Autoplayer() {
    stop();
}

void Autoplayer::stop() {
    if (!pattern_) return;
    pattern_->setActive(false);
    scene_.destroy(*pattern_);
    pattern_ = nullptr;
}

void Autoplayer::steerClub() {
    engine::Input& in = scene_.input();
    bool pushBack = false, pushOver = false, standing = false;
    for (const bool left : {true, false}) {
        const JuggleHand* h = juggler_.getHand(left);
        const auto* club = h ? dynamic_cast<const BalanceClub*>(h->balanceClub.get()) : nullptr;
        if (!club || !club->enabled()) continue;
        standing = true;
        // Lean and its rate together, so the push stops before the club swings past upright.
        const float lean =
            club->getAngle() * std::numbers::pi_v<float> / 180.0f + 0.4f * club->angularVelocity;
        pushBack = lean > 0.002f;
        pushOver = lean < -0.002f;
    }
    // The tilt keys are the ball's too: leave them alone while no club stands.
    if (!standing && !steering_) return;
    steering_ = standing;
    pushBack ? in.pressKey(engine::Key::I) : in.releaseKey(engine::Key::I);
    pushOver ? in.pressKey(engine::Key::W) : in.releaseKey(engine::Key::W);
}

void Autoplayer::beforeFrame() {
    if (juggler_.isJuggling()) steerClub();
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
