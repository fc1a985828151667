#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class BalancingObject;
class Spectator;

// The audience of the challenge stage: applauds a trick's name or a streak count shown in
// a challenge, celebrates a won challenge, groans at a lost one and gasps when the ball
// throws the character off. Its murmur plays while it is active and sound is on.
class Crowd : public engine::Component {
  public:
    std::vector<engine::Ref<Spectator>> spectators;
    std::shared_ptr<const engine::AudioClip> cheerSound;
    std::shared_ptr<const engine::AudioClip> gaspSound;
    std::shared_ptr<const engine::AudioClip> ohSound;
    engine::Ref<engine::AudioSource> crowdReaction;
    engine::Ref<engine::AudioSource> chatter;  // on the crowd's own object
    // Metres the audience rises while the character stands on the ball, so that it stays
    // in the higher view.
    float height = 0.0f;
    engine::Ref<BalancingObject> balancingObject;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Each challenge: the audience's height for an act on the ball or not, and every
    // spectator sat down again.
    void init(bool ball);
    void applaud();
    void celebrate();
    void fail();
    void gasp();

  private:
    void react(const std::shared_ptr<const engine::AudioClip>& clip, float volume);
};

}  // namespace game
