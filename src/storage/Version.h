#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace game {

// The program's version numbers, the save record and the version record that guards it.
class Version {
  public:
    // Progress and settings. Fields are stored in declaration order.
    struct GameData_v8 {
        std::int32_t nO = 0;                               // props chosen for practice
        std::int32_t tO = 0;                               // index of the chosen prop
        bool b = false;                                    // practice on the ball
        bool s = false;                                    // sound on
        std::int32_t j = 0;                                // selected character
        std::array<std::array<std::int32_t, 12>, 7> c0{};  // option values per character
        std::array<bool, 28> l{};                          // level k+1 finished
        std::array<std::int32_t, 29> ca{};                 // challenge index of level k+1
        std::int32_t maxS = 0;                             // longest streak
        float maxH = 0;                                    // always 0
        float h = 0;                                       // practice throw height
        float cal = 0;                                     // tilt calibration
        bool gpgs = false;                                 // sign in to the game services
        bool p = false;                                    // privacy consent given

        bool operator==(const GameData_v8&) const = default;
    };

    struct VersionData_v1 {
        std::int32_t major = 0;
        std::int32_t minor = 0;
        std::int32_t build = 0;
        std::optional<std::string> m;  // MD5 of the save file, 32 upper-case hex digits

        bool operator==(const VersionData_v1&) const = default;
    };

    static constexpr std::int32_t major = 1;
    static constexpr std::int32_t minor = 2;
    static constexpr std::int32_t build = 1;

    // The current version record with this program's numbers and digest s.
    static const VersionData_v1& store(const std::string& s);
    static void set(const VersionData_v1& v);
    static const VersionData_v1& current() { return _v; }
    // Whether the current record's digest is exactly s.
    static bool exists(const std::string& s);

  private:
    static VersionData_v1 _v;
};

}  // namespace game
