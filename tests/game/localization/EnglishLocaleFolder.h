/*
 * Gives localization tests a known starting point: one temporary folder serves as resource and
 * data folder, and the system locale is British English. Setup saves the process-wide folders and
 * locale variables before changing them, and teardown puts them back, so tests run later in the
 * same process see their own surroundings.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "../storage/TempFolder.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Prefs.h"
#include "localization/Localization.h"

namespace game::testing {

// A private folder for the assets, the data and the preferences, on a British English
// system, with the language tables forgotten: each test writes the lang.json it needs.
class EnglishLocaleFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        savedAssets = engine::Resources::folder();
        engine::Resources::setFolder(folder.path());
        savedDataFolder = engine::DataFolder::path();
        for (const char* name : LOCALE_VARIABLES) {
            const char* v = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty text, so that
            // teardown can unset it again.
            savedLocale.emplace_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
        engine::DataFolder::setPath(folder.path());
        engine::Prefs::reload();
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", "en_GB.UTF-8", 1);
        // Comes after the folders and the locale are in place, so that tables and language are
        // worked out afresh from them.
        Localization::reset();
    }
    void TearDown() override {
        Localization::reset();
        engine::Resources::setFolder(savedAssets);
        engine::DataFolder::setPath(savedDataFolder);
        for (std::size_t i = 0; i < savedLocale.size(); ++i) {
            if (savedLocale[i]) {
                ::setenv(LOCALE_VARIABLES[i], savedLocale[i]->c_str(), 1);
            } else {
                ::unsetenv(LOCALE_VARIABLES[i]);
            }
        }
    }
    void resource(const std::string& json) {
        // A failed ASSERT leaves this helper but not the calling test, which runs on with the
        // failure recorded.
        ASSERT_TRUE(engine::files::writeAtomic(folder.file("lang.json"), json));
    }

    TempFolder folder;
    std::string savedAssets;
    std::string savedDataFolder;
    // LC_ALL and LC_MESSAGES take precedence over LANG, so setup clears both for LANG to count.
    // savedLocale has its entries in this same order.
    static constexpr const char* LOCALE_VARIABLES[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> savedLocale;
};

}  // namespace game::testing
