#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

// Which node plays which humanoid bone. The bones are ordinary nodes that scene code
// builds; the skeleton only points at them.
class HumanSkeleton {
  public:
    HumanSkeleton() = default;

    // Searches the descendants of `root` for each bone by name: the names given in
    // `names`, and for bones not listed there the bone's own name ("LeftUpperArm").
    // Bones that are not found stay missing.
    static HumanSkeleton fromNames(const Node& root,
                                   const std::map<HumanBodyBones, std::string>& names = {});

    void setBone(HumanBodyBones bone, Node* node);
    // The node of `bone`, or nullptr when the rig has none (or it was destroyed).
    Node* bone(HumanBodyBones bone) const;
    bool hasBone(HumanBodyBones bone) const { return this->bone(bone) != nullptr; }

  private:
    std::array<Ref<Node>, HUMAN_BONE_COUNT> bones_{};
};

}  // namespace engine
