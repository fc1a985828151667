/*
 * Converts humanoid bone ids to their names and back through one table.
 */
#include "engine/animation/HumanBodyBones.h"

#include <array>

namespace engine {

namespace {

// The position in the table is the enumerator's value, so both must keep the same order: LeftHand
// is 9 and stands tenth.
constexpr std::array<std::string_view, HUMAN_BONE_COUNT> kNames = {
    "Hips",          "Spine",         "Chest",         "UpperChest",    "Neck",
    "Head",          "LeftShoulder",  "LeftUpperArm",  "LeftLowerArm",  "LeftHand",
    "RightShoulder", "RightUpperArm", "RightLowerArm", "RightHand",     "LeftUpperLeg",
    "LeftLowerLeg",  "LeftFoot",      "LeftToes",      "RightUpperLeg", "RightLowerLeg",
    "RightFoot",     "RightToes",
};

}  // namespace

std::string_view humanBoneName(HumanBodyBones bone) {
    const int i = static_cast<int>(bone);
    // LastBone is the count rather than a bone, so it gets an empty name too.
    if (i < 0 || i >= HUMAN_BONE_COUNT) return {};
    return kNames[static_cast<std::size_t>(i)];
}

std::optional<HumanBodyBones> humanBoneFromName(std::string_view name) {
    for (int i = 0; i < HUMAN_BONE_COUNT; ++i)
        if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<HumanBodyBones>(i);
    return std::nullopt;
}

}  // namespace engine
