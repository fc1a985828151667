/*
 * Ties humanoid bone ids to scene nodes by searching a node tree for their names, and checks the
 * id's range before each table access.
 */
#include "engine/animation/HumanSkeleton.h"

#include "engine/core/Node.h"

namespace engine {

HumanSkeleton HumanSkeleton::fromNames(const Node& root,
                                       const std::map<HumanBodyBones, std::string>& names) {
    HumanSkeleton skeleton;
    for (int i = 0; i < HUMAN_BONE_COUNT; ++i) {
        const auto bone = static_cast<HumanBodyBones>(i);
        const auto it = names.find(bone);
        const std::string_view name =
            it != names.end() ? std::string_view(it->second) : humanBoneName(bone);
        // Only a name given as empty in `names` stops here, since the built-in names are not
        // empty; it marks the bone as missing without a search.
        if (name.empty()) continue;
        skeleton.setBone(bone, root.findInDescendants(name));
    }
    return skeleton;
}

void HumanSkeleton::setBone(HumanBodyBones bone, Node* node) {
    const int i = static_cast<int>(bone);
    // LastBone and values outside the enum are ignored, so the index below stays inside the array.
    if (i < 0 || i >= HUMAN_BONE_COUNT) return;
    bones_[static_cast<std::size_t>(i)] = node;
}

Node* HumanSkeleton::bone(HumanBodyBones bone) const {
    const int i = static_cast<int>(bone);
    if (i < 0 || i >= HUMAN_BONE_COUNT) return nullptr;
    return bones_[static_cast<std::size_t>(i)].get();
}

}  // namespace engine
