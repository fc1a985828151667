#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Node;
}

namespace game {

// The game's small static helpers: closed-form flight times and speeds, easing, slow
// motion, spins per height, signed angles, the shared random generator, and the text
// helpers used by the save files and log lines. Flight helpers read gravity from the
// physics world of the active scene.
class Util {
  public:
    // --- flight (metres, seconds) ---
    static float getTimeToHeight(float velocity);
    static float getTimeToImpact(float height);
    static float getTimeToImpact(float currentHeight, float endHeight, float velocity);
    static float getVelocityAtTime(float t);
    static float getHeight(float time);
    static float getAirTime(float startY, float endY, float height);
    // Spins for an apex height above the character's base height: 1 to 4.
    static int getRotations(float h);
    // Signed angle from u to v in degrees, -180..180, positive when u × v points along n.
    static float getAngle(const glm::vec3& u, const glm::vec3& v, const glm::vec3& n);
    // current moved towards target by at most speed × frame time.
    static float lerpTo(float current, float target, float speed);
    // Time scale and physics step together, so the world steps 50 times per real second.
    static void setTimeScale(float timeScale);
    static int getRandomInt();
    static float getRandomFloat();

    // --- text and digests ---
    // MD5 of everything left in the stream, as 32 upper-case hexadecimal digits.
    static std::string ToString(std::istream& stream);
    // Bytes as upper-case hexadecimal pairs, no separators.
    static std::string ToString(const std::vector<std::uint8_t>& bytes);
    static std::string strip(const std::string& s);
    static std::vector<std::uint8_t> ToBytes(const std::string& utf8);
    // "/" + name for a top-level node, else the parent's path + "/" + name.
    static std::string GetPath(const engine::Node& node);
};

}  // namespace game
