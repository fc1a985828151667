#include "game/GameManager.h"

#include <algorithm>
#include <set>
#include <string>

#include "balance/Calibration.h"
#include "customization/CharacterOption.h"
#include "customization/CharacterSelect.h"
#include "customization/SelectDress.h"
#include "editor/TrickEditor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/LevelManager.h"
#include "game/PracticeScreen.h"
#include "presentation/PrivacyHandler.h"
#include "services/GPGSHandler.h"
#include "simulation/Juggler.h"
#include "storage/CloudSave.h"
#include "storage/Storage.h"

namespace game {
namespace {

// A data folder that cannot take the files is told once per run; the game plays on.
std::set<std::string>& toldUnwritable() {
    static std::set<std::string> folders;
    return folders;
}

// The options of character i, in the order the save record keeps them.
std::vector<CharacterOption*> optionsOf(const Juggler* juggler) {
    std::vector<CharacterOption*> out;
    const CharacterSelect* select =
        juggler ? juggler->node().getComponentInChildren<CharacterSelect>(true) : nullptr;
    if (!select) return out;
    for (const auto& option : select->characterOptions)
        if (option) out.push_back(option.get());
    return out;
}

}  // namespace

void GameManager::ensureSavePaths() {
    if (saveFile.empty())
        saveFile = engine::DataFolder::file(engine::Device::uniqueIdentifier() + ".dat");
    if (versionFile.empty()) versionFile = engine::DataFolder::file("version.dat");
}

int GameManager::playerItem() const {
    // A challenge's forced prop is not the player's choice: the kept-aside one is.
    if (storedItem >= 0) return storedItem;
    return practiceScreen ? practiceScreen->selectedItem() : 0;
}

void GameManager::copyIntoRecord(Version::GameData_v8& record) const {
    if (practiceScreen) {
        record.nO = practiceScreen->getNumberOfObjects();
        record.tO = playerItem();
    }
    if (balanceToggle) record.b = balanceToggle->isOn();
    // Levels only ever get finished; a level the cloud brought in stays finished.
    if (levelManager)
        for (std::size_t k = 0; k < record.l.size(); ++k)
            record.l[k] = record.l[k] || levelManager->isDone(static_cast<int>(k));
    if (heightUISlider) record.h = heightUISlider->value();
    record.cal = Calibration::getValue();
    const std::size_t characters = std::min(jugglers.size(), record.c0.size());
    for (std::size_t i = 0; i < characters; ++i) {
        const auto options = optionsOf(jugglers[i].get());
        for (std::size_t k = 0; k < std::min(options.size(), record.c0[i].size()); ++k)
            record.c0[i][k] = options[k]->getValue();
    }
    record.j = currentJuggler;
    record.s = sound;
    record.maxS = maxStreak;
    if (PrivacyHandler::instance) record.p = PrivacyHandler::instance->hasConsent() || record.p;
    if (gpgsToggle) record.gpgs = gpgsToggle->isOn();
}

void GameManager::save() {
    // Before the start-up load the objects hold the scene's defaults, not the player's
    // settings: writing them would replace the stored progress.
    if (!loaded_) {
        engine::log::debug("nothing to save before the progress was loaded");
        return;
    }
    if (editor) editor->save();
    saveRecord();
}

void GameManager::saveRecord() {
    if (!loaded_) return;
    ensureSavePaths();
    copyIntoRecord(gameData);
    if (Storage::save(gameData, saveFile, versionFile)) return;
    const std::string folder = engine::DataFolder::path();
    if (!toldUnwritable().insert(folder).second) return;
    const std::string reason = engine::DataFolder::problem();
    engine::log::error("progress cannot be saved in " + folder + ": " +
                       (reason.empty() ? std::string("the files could not be written") : reason));
}

void GameManager::load() {
    ensureSavePaths();
    bool stored = false;
    gameData = Storage::load(saveFile, versionFile, &stored);
    loaded_ = true;
    const Version::GameData_v8& d = gameData;
    maxStreak = d.maxS;
    if (practiceScreen) {
        practiceScreen->selectItem(d.tO);  // the carousel's index, clamped to its range
        practiceScreen->setNumberOfObjects(std::max(d.nO, 2));
    }
    if (balanceToggle) balanceToggle->setIsOnWithoutNotify(d.b);
    if (gpgsToggle) gpgsToggle->setIsOnWithoutNotify(d.gpgs);
    // Outfits last: putting one on may change what the other options show. Without a stored
    // record the characters keep their own looks: a new record's zeros would dress all of
    // them alike.
    for (const bool outfits : {false, true}) {
        if (!stored) break;
        const std::size_t characters = std::min(jugglers.size(), d.c0.size());
        for (std::size_t i = 0; i < characters; ++i) {
            const auto options = optionsOf(jugglers[i].get());
            for (std::size_t k = 0; k < std::min(options.size(), d.c0[i].size()); ++k)
                if ((dynamic_cast<SelectDress*>(options[k]) != nullptr) == outfits)
                    options[k]->setValue(d.c0[i][k]);
        }
    }
    Calibration::setValue(d.cal);
    sound = d.s;
    if (soundToggle) soundToggle->setIsOnWithoutNotify(d.s);
    const int characters = static_cast<int>(jugglers.size());
    currentJuggler = characters > 0 ? std::clamp(d.j, 0, characters - 1) : 0;
    if (heightUISlider) {
        heightUISlider->setMaxValue(6.0f);
        heightUISlider->setValue(std::max(d.h, heightUISlider->minValue()));
        // A first start offers the height that fits the props at a person's beat.
        if (!stored && practiceScreen) practiceScreen->applyDefaultHeight();
    }
}

void GameManager::OnSavedGameDataRead(const std::string& saveGame) {
    if (!CloudSave::merge(gameData, saveGame)) return;
    // Sign-in finishes after the start-up has drawn the level list: show what the cloud
    // brought at once, not at the next start.
    LevelManager* levels = instance ? instance->levelManager.get() : nullptr;
    if (!levels) return;
    levels->setDone(gameData.l);
    levels->setStars(gameData.ca);
    levels->unlock();
}

void GameManager::onGpgsChanged() {
    const GameManager* gm = instance.get();
    GPGSHandler::initializeGPGS(gm && gm->gpgsToggle ? gm->gpgsToggle->isOn() : gameData.gpgs);
}

}  // namespace game
