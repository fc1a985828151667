#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// The trick editor's stored records. Fields are stored in declaration order.

// One member of a custom throw group.
struct ThrowData_v3 {
    bool dynamicHeight = false;
    bool same = false;
    float height = 0;   // metres
    float targetX = 0;  // catch point, metres
    float targetY = 0;
    bool useDx = false;
    float dx = 0;

    bool operator==(const ThrowData_v3&) const = default;
};

// One custom throw: its name, the local positions of its pivots and its members.
struct PositionData_v1 {
    std::int32_t id = 0;
    std::string name;
    float throwX = 0, throwY = 0;
    float idleX = 0, idleY = 0;
    float holdX = 0, holdY = 0;
    std::vector<ThrowData_v3> customThrows;

    bool operator==(const PositionData_v1&) const = default;
};

// One throw configuration: the throw ids of its three slots.
struct ConfigData_v1 {
    std::string name;
    std::int32_t topId = 0;
    std::int32_t centerId = 0;
    std::int32_t bottomId = 0;

    bool operator==(const ConfigData_v1&) const = default;
};

}  // namespace game
