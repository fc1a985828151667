#include "localization/LanguageSelect.h"

#include "engine/core/Node.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Dropdown.h"
#include "localization/Localization.h"

namespace game {

void LanguageSelect::awake() {
    dropdown_ = node().getComponent<engine::Dropdown>();
    if (!dropdown_) return;
    // A Ref, not `this`: a copy of this object made from a template remaps it to itself.
    engine::Ref<LanguageSelect> self(this);
    dropdown_->onValueChanged().addListener([self](int) {
        if (self) self->OnDropdownChanged();
    });
}

void LanguageSelect::start() {
    if (registered_) return;
    registered_ = true;
    engine::Ref<LanguageSelect> self(this);
    Localization::addListener([self](SystemLanguage language) {
        if (self) self->show(language);
    });
}

void LanguageSelect::onEnable() {
    show(Localization::GetLanguage());
}

void LanguageSelect::show(SystemLanguage language) {
    if (language == shown_ || !dropdown_) return;
    shown_ = language;
    // Without notifying: showing the language must not choose it again.
    dropdown_->setValueWithoutNotify(indexOf(language));
    dropdown_->refreshShownValue();
}

int LanguageSelect::indexOf(SystemLanguage language) const {
    for (std::size_t i = 0; i < supportedLanguages.size(); ++i)
        if (supportedLanguages[i] == language) return static_cast<int>(i);
    return -1;
}

void LanguageSelect::OnDropdownChanged() {
    if (!dropdown_) return;
    const int index = dropdown_->value();
    if (index < 0 || index >= static_cast<int>(supportedLanguages.size())) return;
    shown_ = supportedLanguages[static_cast<std::size_t>(index)];
    Localization::SetLanguage(shown_);
    // The choice must survive the app being closed right after it.
    engine::Prefs::flush();
}

}  // namespace game
