#pragma once

namespace engine {
class Scene;
class Node;
}  // namespace engine

namespace game {

class CalibrationScreen;
class TiltIndicator;

// The steering indicator over the act: a track under the catch counter with the keys W and I at
// its ends and a marker that follows the tilt; it shows only while there is something to
// steer.
TiltIndicator& buildTiltIndicator(engine::Scene& scene, engine::Node& canvas);

// The calibration screen: the instruction, the sliding indicator and the confirm button.
// Left closed; the settings open it and the back action closes it.
CalibrationScreen& buildCalibrationScreen(engine::Scene& scene, engine::Node& canvas);

}  // namespace game
