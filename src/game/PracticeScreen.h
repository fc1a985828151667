#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "simulation/JugglerObject.h"

namespace engine {
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class SelectValue;

// Free practice: the player picks the prop, how many, the throw height and the speed,
// starts a run and ends it with the catch button; the catches of the run are shown
// when it is over. Escape ends a run as well.
class PracticeScreen : public engine::Component {
  public:
    // Indexed by JugglerObject::Type: ball, ring, club.
    std::array<engine::Ref<JugglerObject>, 3> propTemplates;
    std::array<engine::Ref<engine::Toggle>, 3> kindToggles;
    engine::Ref<SelectValue> numberItems;
    engine::Ref<engine::Slider> heightSlider;  // metres
    engine::Ref<engine::Slider> timeSlider;    // time scale, 0.1..1
    engine::Ref<engine::Text> heightText;
    engine::Ref<engine::Text> timeText;
    bool balance = false;  // runs stand on the ball

    // Shows the settings once the scene runs.
    void start() override;
    void update() override;

    // Shows the settings and waits for the start button.
    void enterPractice();
    // Starts a run with the current settings; false when the scene lacks the juggler or
    // the prop.
    bool startRun();
    // Ends the run under way: the hands catch everything.
    void stopRun();

    void selectKind(JugglerObject::Type type);
    JugglerObject::Type selectedKind() const;
    JugglerObject* selectedTemplate() const;
    void setNumberOfObjects(int count);
    int getNumberOfObjects() const;
    void setTimeScale(float timeScale);

    // Writes the slider values into their labels.
    void refreshLabels();
};

}  // namespace game
