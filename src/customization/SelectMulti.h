#pragma once

#include <vector>

#include "customization/CharacterOption.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace game {

class SelectMaterial;

// One visible garment out of several models (a shirt, a jacket, ...), each with its own
// materials. The value runs over every garment's values in turn: garment 0's first.
class SelectMulti : public CharacterOption {
  public:
    std::vector<engine::Ref<SelectMaterial>> materials;
    int debugValue = 0;  // the value, for the inspector

    void next() override;
    void previous() override;
    void setValue(int value) override;
    int getValue() const override;
    int getCount() const override;

    int current() const { return current_; }
    engine::Node* getCurrentTarget() const;
    bool hasNext() const;
    bool hasPrevious() const;

  protected:
    // After the visible garment changed model; the dress hides the lower garment here.
    virtual void onGarmentChanged() {}

  private:
    SelectMaterial* garment(int index) const;
    int countBefore(int index) const;
    void show(SelectMaterial& g, bool visible);
    void moveTo(int index, bool atEnd);

    int current_ = 0;
};

}  // namespace game
