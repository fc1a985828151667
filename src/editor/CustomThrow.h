#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "simulation/DefaultThrow.h"

namespace engine {
class Node;
}

namespace game {

class Juggler;
class JugglerObject;

// A throw the player designed in the trick editor: released where the "Release" rig puts
// the hand, caught at a point of its own (sideways from the stage reference, or from the
// release point with useDx) by the other hand or, with `same`, by the throwing hand, at a
// fixed or the game's height. Members under the root's "Throws" node form a group; more
// than one member make a multiplex, released together from one hand.
//
// Tree: root (named after the throw) with the rigs "Idle", "Hold", "Release", "Catch"
// (DynamicRotation) and "Throws", whose children carry one CustomThrow each.
class CustomThrow : public DefaultThrow {
  public:
    static constexpr int MAX_MULTIPLEX = 5;

    bool dynamicHeight = false;
    float height = 0.0f;  // metres above the juggler's base height (the height slider's units)
    float endX = 0.0f;    // sideways catch distance from the stage reference, towards the catcher
    float endY = 0.0f;    // catch height above the juggler's position
    engine::Ref<engine::Node> root;
    engine::Ref<engine::Node> jugglerTrf;
    engine::Ref<Juggler> juggler;
    bool isSorted = false;
    std::vector<engine::Ref<CustomThrow>> sorted;
    std::vector<engine::Ref<CustomThrow>> cachedThrows;

    // --- DefaultThrow ---
    void initPosition() override;
    void calculateThrow(float h, int rotations, JugglerObject& jo, bool left) override;
    bool isDynamicHeight() const override { return dynamicHeight; }
    bool isMultiplex() const override { return getThrowCount() > 1; }
    int getThrowCount() const override;
    float getHeight() const override;
    int getRotations() const override;
    bool isCustom() const override { return true; }
    float getEndY() const override { return endY; }
    float getFixedHeight() const override { return height; }
    std::vector<DefaultThrow*> prepareRelease(const std::vector<JugglerObject*>& objects,
                                              bool left) override;

    std::string getName() const;
    // The group, read once from the tree and then kept.
    std::vector<CustomThrow*> getCustomThrows();
    // The active members under root's "Throws", in child order; each member's
    // cachedThrows is set to them. Empty for a missing root.
    static std::vector<CustomThrow*> fetchCustomThrows(engine::Node* customParent);
    // The first n members (n = the props held, at most the group), fastest first.
    std::vector<CustomThrow*> getSortedThrows(int nbrThrows);
    bool hasSorted() const { return isSorted; }
    // World apex height for a height in slider units, and back.
    float getHeight(float heightSliderValue) const;
    float getSliderHeight(float worldY) const;

  private:
    engine::Node* rootNode();
    float jugglerY() const;
    float adjustedHeight() const;
};

}  // namespace game
