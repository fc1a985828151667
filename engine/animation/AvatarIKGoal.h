#pragma once

namespace engine {

// The four limb ends the IK pass can pull to a target.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

// The middle joints whose bend direction a hint position chooses.
enum class AvatarIKHint { LeftKnee, RightKnee, LeftElbow, RightElbow };

inline constexpr int AVATAR_IK_GOAL_COUNT = 4;
inline constexpr int AVATAR_IK_HINT_COUNT = 4;

}  // namespace engine
