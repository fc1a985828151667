#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The bones of the humanoid skeleton, in the order a rig lists them from the hips out.
// A rig maps each id to one of its nodes; bones a rig leaves out read as missing.
enum class HumanBodyBones {
    Hips,
    Spine,
    Chest,
    UpperChest,
    Neck,
    Head,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    LeftToes,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    RightToes,
    LastBone
};

inline constexpr int HUMAN_BONE_COUNT = static_cast<int>(HumanBodyBones::LastBone);

// "Hips", "LeftUpperArm", ...: the enumerator's own name, also the default node name
// under which a rig is searched for the bone.
std::string_view humanBoneName(HumanBodyBones bone);
std::optional<HumanBodyBones> humanBoneFromName(std::string_view name);

}  // namespace engine
