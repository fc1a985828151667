#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

// Keeps one text widget showing one key in the interface language, relabelled the
// moment the player picks another language.
class LocalizationUI : public engine::Component {
  public:
    std::string key;
    bool capitalLetters = false;
    std::string suffix;  // shown as it stands after the translation (a key hint, say)

    void awake() override;
    void start() override;
    void onEnable() override;

    void UpdateText();

  private:
    engine::Ref<engine::Text> text_;
    bool registered_ = false;
};

// UTF-8 text in capitals, for the scripts of the shipped languages (Latin with its
// accents, Greek, Cyrillic); other characters stay as they are.
std::string toUpperUtf8(const std::string& text);

}  // namespace game
