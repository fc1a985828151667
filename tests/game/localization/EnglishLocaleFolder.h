#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
        engine::DataFolder::setPath(folder.path());
        engine::Prefs::reload();
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", "en_GB.UTF-8", 1);
        Localization::reset();
    }
    void TearDown() override {
        Localization::reset();
        engine::Resources::setFolder(savedAssets);
        engine::Prefs::reload();
    }
    void resource(const std::string& json) {
        ASSERT_TRUE(engine::files::writeAtomic(folder.file("lang.json"), json));
    }

    TempFolder folder;
    std::string savedAssets;
};

}  // namespace game::testing
