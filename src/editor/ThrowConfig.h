#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace game {

class DefaultThrow;
class MirrorTransform;

// Which throw each command makes: three slots (same-hand, cross, low) filled with the
// configuration's built-in throws or with custom throws, plus the hand poses that go with
// them. The items are found by path under the juggler's IK position root.
class ThrowConfig : public engine::Component {
  public:
    enum class Slot { Top = 0, Center = 1, Bottom = 2, None = 3 };

    static constexpr int SAME = 0;   // throwTop
    static constexpr int CROSS = 1;  // throwCenter
    static constexpr int LOW = 2;    // throwBottom

    engine::Ref<DefaultThrow> throwCenter;
    engine::Ref<DefaultThrow> throwBottom;
    engine::Ref<DefaultThrow> throwTop;
    engine::Ref<MirrorTransform> hold;
    engine::Ref<MirrorTransform> idle;
    engine::Ref<MirrorTransform> catchTransform;
    engine::Ref<MirrorTransform> flats;
    std::string throwTopPath;
    std::string throwMiddlePath;
    std::string throwBottomPath;
    std::string flatsPath;
    std::string holdPath;
    std::string idlePath;
    std::string catchPath;
    std::map<Slot, engine::Ref<DefaultThrow>> slotMapping;
    std::map<Slot, engine::Ref<engine::Node>> customParent;

    // The root the paths are relative to: the current juggler's IK positions unless set
    // (tests and the editor's previews set it).
    engine::Ref<engine::Node> pathRoot;

    // The seven paths of the items named "Top", "Center", "Bottom", "Flats", "Hold", "Idle"
    // and "Catch" under `base` (which ends with "/").
    void setPaths(const std::string& base);
    void initTransforms(bool reset);
    void initSlots(bool reset);
    DefaultThrow* getThrow(Slot slot) const;
    void setThrow(Slot slot, engine::Node* parent);
    void setDefaultThrow(Slot slot, int defaultThrow);
    static int getDefaultThrow(Slot slot);
    int getDropdownValue(Slot slot, int currentValue) const;
    bool containsId(int id, Slot slot) const;
    bool containsId(int id) const;
    void removeThrow(const DefaultThrow& t, Slot slot);
    void removeThrow(const DefaultThrow& t);
    void replaceThrow(int id, engine::Node* parent, Slot slot);
    void replaceThrow(int id, engine::Node* parent);
    bool hasDynamicHeight() const;
    static bool hasDynamicHeight(const std::vector<DefaultThrow*>& customs);
    float getMaxHeight(float min) const;
    static float getMaxHeight(const std::vector<DefaultThrow*>& customs, float min);

    // The active custom throws under a custom throw's root ("Throws" children, in order).
    static std::vector<DefaultThrow*> customGroup(const engine::Node* root);

  private:
    void setSlot(Slot slot, DefaultThrow* t);
};

}  // namespace game
