#pragma once

#include <cstdint>
#include <istream>
#include <iterator>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/math/Euler.h"
#include "engine/serialization/Hex.h"
#include "engine/serialization/Md5.h"
#include "simulation/Flight.h"
#include "simulation/GameTime.h"

namespace game {

// The game's small static helpers under the names the rest of the game calls them by. Each
// lives with its subsystem: flight in `Flight`, easing and slow motion in `GameTime`, random
// numbers in `engine::Random`, angles in engine/math, digests in `engine::Md5`, node paths in
// `engine::Node`.
class Util {
  public:
    // --- flight (metres, seconds) ---
    static float getTimeToHeight(float velocity) { return Flight::getTimeToHeight(velocity); }
    static float getTimeToImpact(float height) { return Flight::getTimeToImpact(height); }
    static float getTimeToImpact(float currentHeight, float endHeight, float velocity) {
        return Flight::getTimeToImpact(currentHeight, endHeight, velocity);
    }
    static float getVelocityAtTime(float t) { return Flight::getVelocityAtTime(t); }
    static float getHeight(float time) { return Flight::getHeight(time); }
    static float getAirTime(float startY, float endY, float height) {
        return Flight::getAirTime(startY, endY, height);
    }
    // Spins for an apex height above the character's base height: 1 to 4.
    static int getRotations(float h) { return Flight::getRotations(h); }
    // Signed angle from u to v in degrees, -180..180, positive when u × v points along n.
    static float getAngle(const glm::vec3& u, const glm::vec3& v, const glm::vec3& n) {
        return engine::signedAngle(u, v, n);
    }
    // current moved towards target by at most speed × frame time.
    static float lerpTo(float current, float target, float speed) {
        return GameTime::lerpTo(current, target, speed);
    }
    // Time scale and physics step together, so the world steps 50 times per real second.
    static void setTimeScale(float timeScale) { GameTime::setTimeScale(timeScale); }
    static int getRandomInt() { return engine::Random::nextInt(); }
    static float getRandomFloat() { return engine::Random::nextFloat(); }

    // --- text and digests ---
    // MD5 of everything left in the stream, as 32 upper-case hexadecimal digits.
    static std::string ToString(std::istream& stream) {
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)),
                                              std::istreambuf_iterator<char>());
        return engine::Md5::hexDigest(bytes);
    }
    // Bytes as upper-case hexadecimal pairs, no separators.
    static std::string ToString(const std::vector<std::uint8_t>& bytes) {
        return engine::Hex::encode(bytes);
    }
    // s without its dashes.
    static std::string strip(const std::string& s) {
        std::string out;
        for (char c : s)
            if (c != '-') out += c;
        return out;
    }
    static std::vector<std::uint8_t> ToBytes(const std::string& utf8) {
        return {utf8.begin(), utf8.end()};
    }
    // "/" + name for a top-level node, else the parent's path + "/" + name.
    static std::string GetPath(const engine::Node& node) { return "/" + node.path(); }
};

}  // namespace game
