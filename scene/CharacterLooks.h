#pragma once

#include <string>

namespace engine {
class Scene;
class Node;
}  // namespace engine

namespace game {

struct Skeleton;
class CharacterSelect;

// The characters a player can dress, each built from the mannequin with its own
// face, garments and option set.
constexpr int CHARACTER_COUNT = 3;

// The character's name as the customisation screen shows it.
std::string characterName(int character);

// Dresses the mannequin of `skeleton` as character `character` (0..CHARACTER_COUNT-1):
// face, hair, garments, shoes and accessories, with the options that switch them under
// `optionsParent` (which must lie under the node carrying the AnimatorReference). The
// options start at the character's own default look.
CharacterSelect& dressCharacter(engine::Scene& scene, const Skeleton& skeleton,
                                engine::Node& optionsParent, int character);

}  // namespace game
