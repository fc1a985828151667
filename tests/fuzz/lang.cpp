// The translation resource: any text loads without harm and every lookup answers.
#include <cstdint>

#include "FuzzCheck.h"
#include "localization/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    using game::Localization;
    // The tables are static and outlive one call, so each input starts from a clean state and a
    // failure does not depend on earlier inputs.
    Localization::reset();
    const auto lang =
        Localization::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    // Refused text loads as an empty table, so the lookups below also run with nothing translated.
    Localization::load(lang.value_or(Localization::Lang{}));
    for (const auto language : Localization::languageList()) {
        Localization::SetLanguage(language);
        // An empty answer is allowed only when the key exists, that is, when the text itself
        // translates YES to nothing.
        FUZZ_CHECK(!Localization::Translate(game::Language::Strings::YES).empty() ||
                   Localization::HasTranslation("YES"));
        FUZZ_CHECK(Localization::HasTranslation("YES") ||
                   Localization::Translate("YES") ==
                       "YES missing in " + game::languageName(language));
    }
    Localization::SetLanguage(game::SystemLanguage::Unknown);
    Localization::Translate("CLAP");
    return 0;
}
