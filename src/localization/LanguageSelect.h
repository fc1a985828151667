#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "localization/SystemLanguage.h"

namespace engine {
class Dropdown;
}

namespace game {

// The settings' language list: shows the interface language and switches it when the
// player picks another entry.
class LanguageSelect : public engine::Component {
  public:
    // In the order of the list's entries.
    std::vector<SystemLanguage> supportedLanguages;

    void awake() override;
    void start() override;
    void onEnable() override;

    void OnDropdownChanged();

  private:
    void show(SystemLanguage language);
    int indexOf(SystemLanguage language) const;

    engine::Ref<engine::Dropdown> dropdown_;
    // The language the list last showed; starts at the first of the system list, so a
    // first activation in that language leaves the list as it is.
    SystemLanguage shown_ = SystemLanguage::Afrikaans;
    bool registered_ = false;
};

}  // namespace game
