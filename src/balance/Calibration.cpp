/*
 * Turns raw sideways acceleration into a reading relative to a stored rest value. The rest value
 * is taken from the ring, which only readAverage fills, so readings must go through it before
 * store.
 */
#include "balance/Calibration.h"

#include "engine/input/Input.h"

namespace game {

float Calibration::read(const engine::Input& input) {
    return input.acceleration().x - value;
}

float Calibration::readAverage(const engine::Input& input) {
    // The eleventh reading overwrites the first, since 10 % 10 = 0.
    buffer[index % buffer.size()] = input.acceleration().x;
    ++index;
    return average() - value;
}

void Calibration::store() {
    value = average();
}

void Calibration::reset() {
    value = 0.0f;
    buffer.fill(0.0f);
    index = 0;
}

float Calibration::average() {
    float sum = 0.0f;
    for (float v : buffer) sum += v;
    return sum / static_cast<float>(buffer.size());
}

}  // namespace game
