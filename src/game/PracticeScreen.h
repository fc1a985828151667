#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "simulation/JugglerObject.h"

namespace engine {
class Node;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class ItemSelectArrows;
class SelectValue;

// Free practice: the player picks the prop, how many, the throw height and the speed,
// starts a run and ends it with the catch button; the catches of the run are shown
// when it is over. Escape ends a run as well.
class PracticeScreen : public engine::Component {
  public:
    // The juggler's prop templates in the carousel's order: balls, rings, clubs.
    std::vector<engine::Ref<JugglerObject>> propTemplates;
    engine::Ref<ItemSelectArrows> carousel;  // which of them the player has chosen
    engine::Ref<SelectValue> numberItems;
    engine::Ref<engine::Slider> heightSlider;  // metres
    engine::Ref<engine::Slider> timeSlider;    // time scale, 0.1..1
    engine::Ref<engine::Text> heightText;
    engine::Ref<engine::Text> timeText;
    bool balance = false;  // runs stand on the ball
    // The card the first practice opens with; the preference key "HowToSeen" remembers
    // that it was read.
    engine::Ref<engine::Node> howToCard;
    static constexpr const char* HOW_TO_PREF = "HowToSeen";
    static void closeHowTo(engine::Node* card);
    // Shows the card unless the player has read it.
    void offerHowTo();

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

    // The first prop of that kind, unless one of that kind is chosen already.
    void selectKind(JugglerObject::Type type);
    JugglerObject::Type selectedKind() const;
    JugglerObject* selectedTemplate() const;
    // The chosen prop's index in the carousel, and choosing by index (clamped to the range).
    int selectedItem() const;
    void selectItem(int index);
    // A challenge's demand: only props of that kind can be chosen; any other type frees the
    // choice again.
    void limitTo(JugglerObject::Type type);
    void resetLimits();
    void setNumberOfObjects(int count);
    int getNumberOfObjects() const;
    void setTimeScale(float timeScale);

    // Writes the slider values into their labels.
    void refreshLabels();
    // The height that lets the chosen props go at a person's beat (HumanBeat); the
    // practice settings take it whenever the player picks another prop or count.
    void applyDefaultHeight();

  private:
    void followChoice();
    int seenCount_ = -1;  // the choice last seen in practice; -1 outside it
    JugglerObject::Type seenKind_ = JugglerObject::Type::BALL;
};

}  // namespace game
