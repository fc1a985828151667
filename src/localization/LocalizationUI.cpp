#include "localization/LocalizationUI.h"

#include <cstdint>

#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "localization/Localization.h"

namespace game {

void LocalizationUI::awake() {
    text_ = node().getComponent<engine::Text>();
}

void LocalizationUI::start() {
    if (registered_) return;
    registered_ = true;
    // The table keeps its listeners for the whole run; a label destroyed before then
    // must not be called, so the listener holds it weakly.
    engine::Ref<LocalizationUI> self(this);
    Localization::addListener([self](SystemLanguage) {
        if (self) self->UpdateText();
    });
}

void LocalizationUI::onEnable() {
    UpdateText();
}

void LocalizationUI::UpdateText() {
    if (!text_) text_ = node().getComponent<engine::Text>();
    if (!text_) return;
    const std::string translated = Localization::Translate(key);
    text_->text = (capitalLetters ? toUpperUtf8(translated) : translated) + suffix;
}

namespace {

std::uint32_t upper(std::uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;  // Latin-1: à..þ
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F && c != 0x138 && c != 0x149) {  // Latin Extended-A
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper) return (c % 2 == 0) ? c - 1 : c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;  // Greek
    if (c >= 0x430 && c <= 0x44F) return c - 32;                // Cyrillic а..я
    if (c >= 0x450 && c <= 0x45F) return c - 80;                // Cyrillic ѐ..џ
    return c;
}

void append(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string toUpperUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // Two- and three-byte sequences hold every letter we change; anything else
        // (four-byte sequences, stray bytes) is copied through untouched.
        if (b >= 0xC0 && b < 0xE0 && i + 1 < text.size()) {
            const std::uint32_t c =
                ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            if (c == 0xDF)
                out += "SS";  // German sharp s has no everyday capital
            else
                append(out, upper(c));
            i += 2;
        } else if (b >= 0xE0 && b < 0xF0 && i + 2 < text.size()) {
            const std::uint32_t c = ((b & 0x0Fu) << 12) |
                                    ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                                    (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            append(out, upper(c));
            i += 3;
        } else {
            out += b < 0x80 ? static_cast<char>(upper(b)) : text[i];
            ++i;
        }
    }
    return out;
}

}  // namespace game
