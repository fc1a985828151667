/*
 * Works out where the game's writable data and its read-only assets live, and which identifier,
 * language and number format the device has. The folders and the identifier are resolved on first
 * use and then kept in file-level variables, so later changes to the environment do not move them;
 * language and separator are worked out again at each call. The identifier is stored through
 * DataFolder::file, so setPath has to come before whatever should use the new folder.
 */
#include "engine/storage/DataFolder.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdlib>
#include <filesystem>
#include <locale>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
std::optional<std::string> g_dataPath;
std::optional<std::string> g_assets;
std::optional<std::string> g_deviceId;
Device::Type g_type = Device::Type::Desktop;

std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return v && *v ? std::string(v) : fallback;
}
}  // namespace

const std::string& DataFolder::path() {
    if (!g_dataPath) {
        const std::string home = envOr("HOME", ".");
        g_dataPath = envOr("XDG_DATA_HOME", home + "/.local/share") + "/jugglestage";
    }
    return *g_dataPath;
}

void DataFolder::setPath(std::string path) {
    g_dataPath = std::move(path);
    // The identifier belongs to the folder, so the next request must read or make the one in the
    // new folder.
    g_deviceId.reset();
}

std::string DataFolder::file(const std::string& name) {
    return path() + "/" + name;
}

std::string DataFolder::problem() {
    const std::string& folder = path();
    std::error_code ec;
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
        return "it is a file, not a folder";
    // Asking has a side effect: a missing folder is made here. create_directories can return false
    // with no error set, hence the fallback text.
    if (!fs::exists(folder, ec) && !fs::create_directories(folder, ec))
        return ec ? ec.message() : "it cannot be made";
    if (::access(folder.c_str(), W_OK) != 0) return std::strerror(errno);
    struct statvfs info {};
    // f_bavail counts the blocks open to unprivileged users, so a disk with only root's reserve
    // left reads as full.
    if (::statvfs(folder.c_str(), &info) == 0 && info.f_bavail == 0) return std::strerror(ENOSPC);
    return {};
}

const std::string& Resources::folder() {
    if (!g_assets) {
        std::string found = envOr("JUGGLESTAGE_ASSETS", "");
        if (found.empty()) {
            std::error_code ec;
            const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
            const fs::path beside = exe.parent_path() / "assets";
            // If the link cannot be read, `exe` is empty and `beside` is "assets" relative to the
            // working directory; testing ec first rules that out.
            if (!ec && fs::is_directory(beside, ec)) found = beside.string();
        }
        if (found.empty()) found = std::string(JS_SOURCE_DIR) + "/assets";
        g_assets = found;
    }
    return *g_assets;
}

void Resources::setFolder(std::string folder) {
    g_assets = std::move(folder);
}

std::string Resources::loadText(const std::string& name, const std::string& extension) {
    const std::string path = folder() + "/" + name + extension;
    auto text = files::readText(path);
    if (!text) {
        log::error("resource not found: " + path);
        return {};
    }
    return *text;
}

const std::string& Device::uniqueIdentifier() {
    if (!g_deviceId) {
        const std::string file = DataFolder::file("device-id");
        auto stored = files::readText(file, 4096);
        // Exactly 32 lower-case hex digits are accepted. Even a trailing newline makes 33
        // characters, and a new identifier then replaces the stored one.
        if (stored && stored->size() == 32 &&
            stored->find_first_not_of("0123456789abcdef") == std::string::npos) {
            g_deviceId = *stored;
        } else {
            std::random_device rd;
            static const char* hex = "0123456789abcdef";
            std::string id;
            for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
            files::writeAtomic(file, id);
            g_deviceId = id;
        }
    }
    return *g_deviceId;
}

std::string Device::systemLanguage() {
    static const std::map<std::string, std::string> names = {
        {"en", "English"},   {"de", "German"},  {"fr", "French"},     {"es", "Spanish"},
        {"hu", "Hungarian"}, {"it", "Italian"}, {"pt", "Portuguese"}, {"nl", "Dutch"},
        {"pl", "Polish"},    {"ru", "Russian"}, {"ja", "Japanese"},   {"zh", "Chinese"},
        {"ko", "Korean"},    {"tr", "Turkish"}, {"sv", "Swedish"},    {"cs", "Czech"},
    };
    // The outermost name wins: LC_ALL, then LC_MESSAGES, then LANG. "de_AT.UTF-8" is cut to "de"
    // and gives "German"; a code outside the table gives "Unknown".
    std::string lang = envOr("LC_ALL", envOr("LC_MESSAGES", envOr("LANG", "")));
    if (lang.size() < 2 || lang == "C" || lang.rfind("C.", 0) == 0 || lang == "POSIX")
        return "English";
    auto it = names.find(lang.substr(0, 2));
    return it == names.end() ? "Unknown" : it->second;
}

char Device::decimalSeparator() {
    const std::string name = envOr("LC_ALL", envOr("LC_NUMERIC", envOr("LANG", "")));
    if (name.size() < 2 || name == "C" || name.rfind("C.", 0) == 0 || name == "POSIX") return '.';
    // The system's own definition of the locale, when it is installed.
    try {
        // std::locale throws runtime_error for a name the system lacks, and the table below then
        // decides: "de_DE.UTF-8" is cut to "de" and gives ','.
        return std::use_facet<std::numpunct<char>>(std::locale(name)).decimal_point();
    } catch (const std::runtime_error&) {
    }
    // Otherwise the language's usual format: these write a decimal comma.
    static const std::set<std::string> comma = {
        "af", "be", "bg", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi",
        "fo", "fr", "hr", "hu", "id", "is", "it", "lt", "lv", "nb", "nl", "nn",
        "no", "pl", "pt", "ro", "ru", "sk", "sl", "sr", "sv", "tr", "uk", "vi"};
    return comma.count(name.substr(0, 2)) ? ',' : '.';
}

Device::Type Device::type() {
    return g_type;
}
void Device::setType(Type type) {
    g_type = type;
}

}  // namespace engine
