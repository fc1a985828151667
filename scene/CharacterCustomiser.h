#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class CharacterOption;
class CharacterSelect;
class Juggler;
class RotateOnDrag;

// The customisation screen's controller: which character is on show, the arrows that step
// its options, and the camera framing the whole figure or, with the face camera, its head.
// Only the character on show is awake; the others cost nothing.
class CharacterCustomiser : public engine::Component {
  public:
    std::vector<engine::Ref<Juggler>> characters;
    engine::Ref<engine::Node> camera;
    engine::Ref<engine::Text> nameText;
    std::vector<engine::Ref<engine::Text>> valueTexts;  // one per option row
    std::vector<engine::Ref<engine::Image>> swatches;   // the row's colour, where it has one
    std::vector<engine::Ref<engine::Node>> rows;
    engine::Ref<engine::Node> covered;  // kept hidden while the screen shows (practice settings)
    bool open = false;                  // the camera is framed only while the screen shows
    engine::Ref<RotateOnDrag> turner;   // turns the character on show when dragged

    void lateUpdate() override;

    int current() const { return current_; }
    CharacterSelect* looks() const;
    // Wakes character `index` (wrapped into range) and puts the others to sleep.
    void showCharacter(int index);
    void nextJuggler() { showCharacter(current_ + 1); }
    void prevJuggler() { showCharacter(current_ - 1); }
    // The arrows of option row `option`; the skin tone moves a ninth of its range a step.
    void select(int option, bool left);
    // The colour button of row `option`: the next colouring of the garment's pattern.
    void selectColour(int option);
    // Opens or closes the screen's part: the camera framing and what the screen covers.
    void showScreen(bool show);
    // The game manager put another character on show.
    void characterChanged();
    void enableFaceCam(bool enable);
    bool faceCam() const { return faceCam_; }
    // Labels and rows to the character on show.
    void refresh();

  private:
    int current_ = 0;
    bool faceCam_ = false;
};

// The option's caption on the screen, from its node's name.
// The option's name in the interface language ("Hair colour" for "HairColour").
std::string optionCaption(const std::string& nodeName);

// What a row of the screen says of an option: its name, the name of the look it has
// ("Bob", "Denim", "Tee, striped"; empty for the skin tone) and the look's colour.
struct OptionLook {
    std::string caption;
    std::string value;
    std::optional<glm::vec4> swatch;
};
OptionLook describeOption(const CharacterOption& option);

}  // namespace game
