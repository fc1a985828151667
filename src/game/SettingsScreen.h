#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
class Toggle;
}  // namespace engine

namespace game {

class CalibrationScreen;

// The settings screen over the menu: sound, game services, catching everything once a
// challenge's goal is met, language, swipe sensitivity and the way into the tilt
// calibration. Each screen it opens is left through the back action.
class SettingsScreen : public engine::Component {
  public:
    engine::Ref<engine::Node> menuButtons;  // hidden while the settings show
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> gpgsToggle;
    // On: the hands catch everything as soon as a challenge's goal is met; off: the catch
    // button shows and the player ends the act. Not kept between starts: every start turns
    // it on.
    engine::Ref<engine::Toggle> catchToggle;
    engine::Ref<CalibrationScreen> calibration;

    // Shows the settings (the switches show the current state) and registers the way back,
    // which closes them and then runs `then` when given.
    void open(std::function<void()> then = {});
    // Hides the settings and brings the menu's buttons back.
    void close();
    bool isOpen() const;
    // Swaps the settings for the calibration screen; back swaps them again.
    void calibrate();

    void onSoundChanged(bool on);
    void onGpgsChanged(bool on);
};

}  // namespace game
