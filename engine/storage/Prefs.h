#pragma once

#include <string>

namespace engine {

// Persistent key-value preferences. Loaded from prefs.json in the data folder on first
// use, and again on the first use after the data folder changed; flush() writes them back.
// A damaged file is logged and read as empty.
class Prefs {
  public:
    static std::string getString(const std::string& key, const std::string& fallback = "");
    static int getInt(const std::string& key, int fallback = 0);
    static bool hasKey(const std::string& key);
    static void setString(const std::string& key, const std::string& value);
    static void setInt(const std::string& key, int value);
    static void deleteKey(const std::string& key);
    static void deleteAll();
    static bool flush();
    // Forgets what was loaded, so the next use reads the file again (tests, --data-dir).
    static void reload();
};

}  // namespace engine
