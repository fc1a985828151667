#pragma once

#include "customization/SelectMulti.h"

namespace game {

// The upper garments, one of which is a dress: while the dress is worn the lower
// garment and its arrows are hidden. The lower selector must hold its value before
// this one is set, so outfits are applied after the other options when a save loads.
class SelectDress : public SelectMulti {
  public:
    engine::Ref<engine::Node> bottomUI;
    engine::Ref<SelectMulti> bottomSelect;
    int dressIndex = 0;

  protected:
    void onGarmentChanged() override;
};

}  // namespace game
