#pragma once

#include <vector>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace game {

class JugglerObject;
class ThrowConfig;

// What the prop templates and the throws are built around. The character stands at the
// origin facing -z with its hands about a metre up; its right hand works on the -x side.
// All poses are right-hand poses in the character's frame; the left hand mirrors them.
namespace props {
// Tag of a prop's grip-facing trigger volume (what the grip points look for).
inline constexpr const char* PROP_TAG = "Prop";
// Tag of the grip points' trigger volumes.
inline constexpr const char* HAND_TAG = "Hand";
// Grip points under each hand bone, one per prop kind (see buildGripPoints).
inline constexpr const char* BALL_GRIP = "BallGrip";
inline constexpr const char* RING_GRIP = "RingGrip";
inline constexpr const char* CLUB_GRIP = "ClubGrip";
// Where the default configurations put their throws and poses, under the IK positions.
inline constexpr const char* POSES_ROOT = "Props";
// Collision group of every prop's body: props pass through each other.
inline constexpr int COLLISION_GROUP = 1;
// Depth at which props are held, thrown and caught: throws have no depth component.
inline constexpr float WORK_Z = -0.3f;
// Height at which props are held, thrown and caught, and from which throw heights count:
// a juggler carries them at the navel, forearms level and elbows at the sides. For this
// figure (elbows 1.10 m up, forearms 27 cm) the hand sits 1.08 m up and 30 cm forward.
inline constexpr float WORK_Y = 1.08f;
}  // namespace props

struct PropTemplates {
    // In the selector's order: balls 0-2, rings 3-5, clubs 6-9, and a spare ball (10)
    // that the selector's arrows never offer.
    std::vector<JugglerObject*> props;
    ThrowConfig* ballConfig = nullptr;
    ThrowConfig* ringConfig = nullptr;
    ThrowConfig* clubConfig = nullptr;
};

// Builds the eleven prop templates as children of `selector` (kinematic, standing where
// the selector puts them), one default throw configuration per prop kind under
// `configParent` (nodes "Ball", "Ring", "Club"), and the configurations' throws, catch
// points and hand poses under `ikPositions`.
PropTemplates buildPropTemplates(engine::Scene& scene, engine::Node& selector,
                                 engine::Node& configParent, engine::Node& ikPositions);

}  // namespace game
