#pragma once

#include <string>

namespace engine {

// The game's private data folder: $XDG_DATA_HOME/jugglestage, else
// ~/.local/share/jugglestage, unless --data-dir chose another.
class DataFolder {
  public:
    static const std::string& path();
    static void setPath(std::string path);
    // A file inside the folder.
    static std::string file(const std::string& name);
    // Why files cannot be written in the folder (it cannot be made, is a file, is
    // read-only, is full); empty when nothing stands in the way.
    static std::string problem();
};

// Read-only resources shipped with the game (assets/).
class Resources {
  public:
    // The assets folder: $JUGGLESTAGE_ASSETS, else assets/ next to the executable's
    // folder, else the source tree's.
    static const std::string& folder();
    static void setFolder(std::string folder);
    // The text of a resource by name without extension ("lang" reads lang.json).
    static std::string loadText(const std::string& name, const std::string& extension = ".json");
};

// What the game knows of the device it runs on.
class Device {
  public:
    enum class Type { Desktop, Handheld };
    // A random identifier made on first run and kept in the data folder.
    static const std::string& uniqueIdentifier();
    // The system language as an English name ("English", "German", ...), from $LANG.
    static std::string systemLanguage();
    // The character the device's number format puts between whole and fraction ('.' or
    // ','), from $LC_ALL, $LC_NUMERIC or $LANG.
    static char decimalSeparator();
    static Type type();
    static void setType(Type type);
};

}  // namespace engine
