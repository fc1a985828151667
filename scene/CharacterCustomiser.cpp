#include "scene/CharacterCustomiser.h"

#include <algorithm>

#include "customization/CharacterOption.h"
#include "customization/CharacterSelect.h"
#include "customization/SelectBinary.h"
#include "customization/SelectDress.h"
#include "customization/SelectForAll.h"
#include "customization/SelectMaterial.h"
#include "customization/SelectMulti.h"
#include "customization/SelectObject.h"
#include "customization/SkinColor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "input/RotateOnDrag.h"
#include "localization/Localization.h"
#include "scene/CharacterLooks.h"
#include "simulation/Juggler.h"

namespace game {

namespace {
constexpr int SKIN_STEP = 11;
}

std::string optionCaption(const std::string& nodeName) {
    const std::string key = "OPT_" + nodeName;
    return Localization::HasTranslation(key) ? Localization::Translate(key) : nodeName;
}

namespace {

// A look's own name ("Bob", "Denim", "Tee"), by the scene's name for it; colour names drop
// what they colour ("BlueEyes" is blue).
std::string lookName(std::string name) {
    for (const char* what : {"Eyes", "Shoes", "Extras", "Fabric"})
        if (name.size() > std::string(what).size() &&
            name.compare(name.size() - std::string(what).size(), std::string::npos, what) == 0)
            name.resize(name.size() - std::string(what).size());
    if (name.rfind("LeftWristband", 0) == 0 || name.rfind("RightWristband", 0) == 0)
        name = "Wristbands";
    const std::string key = "LOOK_" + name;
    return Localization::HasTranslation(key) ? Localization::Translate(key) : name;
}

const engine::Material* currentMaterial(const SelectMaterial* m) {
    if (!m || m->getValue() < 0 || m->getValue() >= static_cast<int>(m->choices.size()))
        return nullptr;
    return m->choices[static_cast<std::size_t>(m->getValue())].get();
}

// The parts an on/off option shows, named once each (both wristbands are one).
std::string partsShown(const SelectBinary& b) {
    std::string out;
    for (std::size_t i = 0; i < b.choices.size(); ++i) {
        if (((b.getValue() >> i) & 1) == 0 || !b.choices[i]) continue;
        const std::string name = lookName(b.choices[i]->name());
        if (out.find(name) != std::string::npos) continue;
        out += (out.empty() ? "" : ", ") + name;
    }
    return out.empty() ? lookName("None") : out;
}

}  // namespace

OptionLook describeOption(const CharacterOption& o) {
    OptionLook look;
    look.caption = optionCaption(o.node().name());
    if (const auto* skin = dynamic_cast<const SkinColor*>(&o)) {
        look.swatch = skin->getColor();
    } else if (const auto* multi = dynamic_cast<const SelectMulti*>(&o)) {
        const auto index = static_cast<std::size_t>(multi->current());
        const SelectMaterial* g =
            index < multi->materials.size() ? multi->materials[index].get() : nullptr;
        if (g) {
            look.value = lookName(g->node().name());
            const int pattern = g->getValue() / std::max(1, g->steps);
            const std::string key = "LOOK_PATTERN_" + std::to_string(pattern);
            if (Localization::HasTranslation(key))
                look.value += ", " + Localization::Translate(key);
        }
        if (const engine::Material* m = currentMaterial(g)) look.swatch = m->color;
    } else if (const auto* all = dynamic_cast<const SelectForAll*>(&o)) {
        const SelectMaterial* first = all->children.empty() ? nullptr : all->children[0].get();
        if (const engine::Material* m = currentMaterial(first)) {
            look.value = lookName(m->name);
            look.swatch = m->color;
        }
    } else if (const auto* object = dynamic_cast<const SelectObject*>(&o)) {
        const auto index = static_cast<std::size_t>(object->getValue());
        if (index < object->choices.size() && object->choices[index])
            look.value = lookName(object->choices[index]->name());
    } else if (const auto* binary = dynamic_cast<const SelectBinary*>(&o)) {
        look.value = partsShown(*binary);
    }
    return look;
}

CharacterSelect* CharacterCustomiser::looks() const {
    if (current_ < 0 || current_ >= static_cast<int>(characters.size())) return nullptr;
    const Juggler* j = characters[static_cast<std::size_t>(current_)].get();
    return j ? j->node().getComponentInChildren<CharacterSelect>(true) : nullptr;
}

void CharacterCustomiser::showCharacter(int index) {
    const int count = static_cast<int>(characters.size());
    if (count == 0) return;
    current_ = wrapIndex(index, count);
    GameManager* gm = GameManager::getInstance();
    if (gm && gm->jugglers == characters) {
        // The game manager switches characters; its hook brings the screen up to date.
        gm->selectJuggler(current_);
        return;
    }
    // The pivot above each character carries its whole rig: asleep, nothing of it runs.
    for (int i = 0; i < count; ++i)
        if (Juggler* j = characters[static_cast<std::size_t>(i)].get())
            if (engine::Node* pivot = j->node().parent()) pivot->setActive(i == current_);
    refresh();
}

void CharacterCustomiser::select(int option, bool left) {
    CharacterSelect* s = looks();
    if (!s || option < 0 || option >= static_cast<int>(s->characterOptions.size())) return;
    CharacterOption* o = s->characterOptions[static_cast<std::size_t>(option)].get();
    if (!o) return;
    if (dynamic_cast<SkinColor*>(o)) {
        // The tone has no arrows of its own: it walks its range and wraps at either end.
        const int v = o->getValue() + (left ? -SKIN_STEP : SKIN_STEP);
        o->setValue(v < 0 ? o->getCount() - 1 : v >= o->getCount() ? 0 : v);
    } else {
        o->select(left);
    }
    refresh();
}

void CharacterCustomiser::selectColour(int option) {
    CharacterSelect* s = looks();
    if (!s || option < 0 || option >= static_cast<int>(s->characterOptions.size())) return;
    CharacterOption* o = s->characterOptions[static_cast<std::size_t>(option)].get();
    if (auto* multi = dynamic_cast<SelectMulti*>(o)) {
        const auto index = static_cast<std::size_t>(multi->current());
        if (index < multi->materials.size() && multi->materials[index])
            multi->materials[index]->selectModulo(true);
    } else if (auto* all = dynamic_cast<SelectForAll*>(o)) {
        all->selectModulo(true);
    }
    refresh();
}

void CharacterCustomiser::showScreen(bool show) {
    open = show;
    if (!covered)
        if (const GameUIHandler* ui = GameManager::getGameUIHandler()) covered = ui->gameSettingsUI;
    if (covered) covered->setActive(!show);
    if (!show) enableFaceCam(false);
    refresh();
}

void CharacterCustomiser::characterChanged() {
    if (const GameManager* gm = GameManager::getInstance()) current_ = gm->currentJuggler;
    refresh();
}

void CharacterCustomiser::enableFaceCam(bool enable) {
    faceCam_ = enable;
}

void CharacterCustomiser::refresh() {
    const Juggler* shown = current_ >= 0 && current_ < static_cast<int>(characters.size())
                               ? characters[static_cast<std::size_t>(current_)].get()
                               : nullptr;
    if (turner && turner->target.get() != (shown ? &shown->node() : nullptr)) {
        // The character put away stands as it was; the turn is for the one on show.
        if (turner->target) turner->target->setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        turner->target = shown ? &shown->node() : nullptr;
    }
    if (nameText) nameText->text = characterName(current_);
    CharacterSelect* s = looks();
    // Under a dress the lower garment is not worn: its row goes, so that stepping it cannot
    // show it through the dress.
    const CharacterOption* underDress = nullptr;
    if (s)
        for (const auto& o : s->characterOptions)
            if (const auto* dress = dynamic_cast<const SelectDress*>(o.get());
                dress && dress->current() == dress->dressIndex)
                underDress = dress->bottomSelect.get();
    for (std::size_t i = 0; i < valueTexts.size(); ++i) {
        const bool has = s && i < s->characterOptions.size() && s->characterOptions[i];
        const bool hidden = has && s->characterOptions[i].get() == underDress;
        if (i < rows.size() && rows[i]) rows[i]->setActive(has && !hidden);
        if (!has || !valueTexts[i]) continue;
        // The option's name and its look's own name, with a swatch of its colour.
        const OptionLook look = describeOption(*s->characterOptions[i]);
        valueTexts[i]->text = look.value.empty() ? look.caption : look.caption + "\n" + look.value;
        if (i < swatches.size() && swatches[i]) {
            swatches[i]->node().setActive(look.swatch.has_value());
            if (look.swatch) swatches[i]->color = *look.swatch;
        }
    }
}

void CharacterCustomiser::lateUpdate() {
    if (!open || !camera) return;
    // The act's screen shows its settings again on its own; the two would overlap.
    if (covered && covered->activeSelf()) covered->setActive(false);
    const engine::Input& in = scene().input();
    const bool upright = in.screenHeight() > in.screenWidth();
    // The character faces -z from the origin: the camera stands in front of it, the figure
    // left of the panel down the right side, or above the panel across an upright screen;
    // the face camera brings the head up close.
    glm::vec3 eye(0.85f, 1.2f, -3.4f), target(0.85f, 0.95f, 0.0f);
    if (upright) {
        eye = faceCam_ ? glm::vec3(0.0f, 1.45f, -1.5f) : glm::vec3(0.0f, 0.55f, -6.0f);
        target = faceCam_ ? glm::vec3(0.0f, 1.3f, 0.0f) : glm::vec3(0.0f, -0.7f, 0.0f);
    } else if (faceCam_) {
        eye = glm::vec3(0.22f, 1.62f, -0.95f);
        target = glm::vec3(0.22f, 1.6f, 0.0f);
    }
    camera->setPosition(eye);
    camera->lookAt(target);
}

}  // namespace game
