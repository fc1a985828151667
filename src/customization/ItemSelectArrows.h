#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "simulation/JugglerObject.h"

namespace engine {
class Node;
}

namespace game {

// The prop carousel: every prop template stands in a row a metre apart in front of a
// camera of its own, and the arrows slide that camera from one prop to the next. A
// challenge narrows the range to the props of the kind it demands.
class ItemSelectArrows : public engine::Component {
  public:
    // Prop templates among the children in scene order: balls 0-2, rings 3-5, clubs 6-9;
    // the last one is never offered by the arrows.
    std::vector<engine::Ref<JugglerObject>> objects;
    int step = 1;  // metres the camera moves per prop index
    engine::Ref<engine::Node> cam;

    void awake() override;

    void next();
    void previous();
    void setValue(int value);
    int getValue() const { return currentIndex_; }
    JugglerObject* getItem(int index) const;
    JugglerObject* getSelectedItem() const;

    int min() const { return min_; }
    int max() const { return max_; }
    void setMin(int value);
    void setMax(int value);
    void setLimits(int minimum, int maximum);
    void resetLimits();
    void adjustLimits(JugglerObject::Type type);

  private:
    int count() const { return static_cast<int>(objects.size()); }
    void moveCamera();

    int currentIndex_ = 0;
    int min_ = 0;
    int max_ = 0;
};

}  // namespace game
