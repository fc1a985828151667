#pragma once

#include <map>
#include <string>

namespace engine {
class Scene;
class Node;
}  // namespace engine

namespace game {

// The mannequin's skeleton: bone nodes by humanoid bone name ("Hips", "LeftHand", ...).
struct Skeleton {
    engine::Node* root = nullptr;  // "Model": parent of the hips
    std::map<std::string, engine::Node*> bones;
    engine::Node* bone(const std::string& name) const;
};

// Builds the skeleton under `parent` in its rest pose (arms hanging, facing the parent's +z)
// and dresses it with generated body parts. Lengths are in metres; the feet rest at y = 0.
Skeleton buildMannequin(engine::Scene& scene, engine::Node& parent);

}  // namespace game
