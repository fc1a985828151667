/*
 * Keeps the choice of throw for each slot and answers questions about it. Paths are set first,
 * initTransforms resolves them to the built-in throws and hand poses, and initSlots puts the
 * built-ins into slotMapping. From then on slots are switched between built-in and custom throws.
 * A slot maps to one throw only, while customParent remembers the root of a custom group, so the
 * height queries can look at all active throws of that group and not just its first.
 */
#include "editor/ThrowConfig.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/GameManager.h"
#include "simulation/DefaultThrow.h"
#include "simulation/Juggler.h"
#include "simulation/MirrorTransform.h"

namespace game {
namespace {

// The order matches the builtIn array in initSlots, where the same index picks the slot and its
// throw.
constexpr ThrowConfig::Slot kSlots[] = {ThrowConfig::Slot::Top, ThrowConfig::Slot::Center,
                                        ThrowConfig::Slot::Bottom};

// A path that is not found is logged and leaves the field as it was, so an earlier binding
// survives. A node that is found replaces the field with the result of the component search.
template <class T>
void lookUp(const engine::Node* root, const std::string& path, engine::Ref<T>& field) {
    engine::Node* found = root ? root->find(path) : nullptr;
    if (!found) {
        engine::log::info("Can't find path " + path);
        return;
    }
    field = found->getComponent<T>();
}

}  // namespace

// Only stores text. The fields change when initTransforms next runs, so call that afterwards.
void ThrowConfig::setPaths(const std::string& base) {
    throwTopPath = base + "Top";
    throwMiddlePath = base + "Center";
    throwBottomPath = base + "Bottom";
    flatsPath = base + "Flats";
    holdPath = base + "Hold";
    idlePath = base + "Idle";
    catchPath = base + "Catch";
}

// With neither a path root nor a juggler, root stays null: each lookup logs its path and changes
// nothing, and initSlots works with whatever was bound before.
void ThrowConfig::initTransforms(bool reset) {
    const engine::Node* root = pathRoot.get();
    if (!root) {
        if (const Juggler* j = GameManager::getJuggler()) root = j->ikPositions.get();
    }
    lookUp(root, throwTopPath, throwTop);
    lookUp(root, throwMiddlePath, throwCenter);
    lookUp(root, throwBottomPath, throwBottom);
    lookUp(root, flatsPath, flats);
    lookUp(root, holdPath, hold);
    lookUp(root, idlePath, idle);
    lookUp(root, catchPath, catchTransform);
    initSlots(reset);
}

// With reset false only slots that have no entry are filled, which keeps a custom throw already
// chosen. With reset true each slot goes back to its built-in throw, if that one is bound.
void ThrowConfig::initSlots(bool reset) {
    const engine::Ref<DefaultThrow>* builtIn[] = {&throwTop, &throwCenter, &throwBottom};
    for (int i = 0; i < 3; ++i) {
        if (reset || !slotMapping.contains(kSlots[i])) setSlot(kSlots[i], builtIn[i]->get());
    }
}

// The one place that writes to slotMapping. A null throw is ignored, so the slot keeps what it had
// and does not become empty.
void ThrowConfig::setSlot(Slot slot, DefaultThrow* t) {
    if (!t) return;
    t->initPosition();
    slotMapping[slot] = t;
}

// Uses find and not the map's index operator, which would insert an empty entry that initSlots
// would then take for a filled slot.
DefaultThrow* ThrowConfig::getThrow(Slot slot) const {
    const auto it = slotMapping.find(slot);
    return it == slotMapping.end() ? nullptr : it->second.get();
}

// The order is that of the child nodes and, within a child, of its components. It matters because
// setThrow puts the first throw into the slot. A null root or one without "Throws" gives an empty
// group.
std::vector<DefaultThrow*> ThrowConfig::customGroup(const engine::Node* root) {
    std::vector<DefaultThrow*> group;
    const engine::Node* throws = root ? root->find("Throws") : nullptr;
    if (!throws) return group;
    for (engine::Node* child : throws->children()) {
        if (!child->activeInHierarchy()) continue;
        for (DefaultThrow* t : child->getComponents<DefaultThrow>())
            if (t->isCustom() && t->isActiveAndEnabled()) group.push_back(t);
    }
    return group;
}

// The root is remembered besides the slot's single throw, because the height queries read the
// whole group again from it on each call.
void ThrowConfig::setThrow(Slot slot, engine::Node* parent) {
    if (!parent) return;
    customParent[slot] = parent;
    const std::vector<DefaultThrow*> group = customGroup(parent);
    if (!group.empty()) setSlot(slot, group.front());
}

// Any value other than SAME and CROSS selects throwBottom. Erasing the custom root ends the slot's
// link to its former group.
void ThrowConfig::setDefaultThrow(Slot slot, int defaultThrow) {
    DefaultThrow* t = defaultThrow == SAME    ? throwTop.get()
                      : defaultThrow == CROSS ? throwCenter.get()
                                              : throwBottom.get();
    setSlot(slot, t);
    customParent.erase(slot);
}

// Bottom and None both give LOW.
int ThrowConfig::getDefaultThrow(Slot slot) {
    if (slot == Slot::Top) return SAME;
    if (slot == Slot::Center) return CROSS;
    return LOW;
}

// Recognises a built-in throw by identity, not by id. For a custom throw or an empty slot the
// caller's value comes back, so the dropdown stays where it is.
int ThrowConfig::getDropdownValue(Slot slot, int currentValue) const {
    const DefaultThrow* t = getThrow(slot);
    if (!t) return currentValue;
    if (t == throwTop.get()) return SAME;
    if (t == throwCenter.get()) return CROSS;
    if (t == throwBottom.get()) return LOW;
    return currentValue;
}

bool ThrowConfig::containsId(int id, Slot slot) const {
    const DefaultThrow* t = getThrow(slot);
    return t && t->id == id;
}

bool ThrowConfig::containsId(int id) const {
    return std::any_of(std::begin(kSlots), std::end(kSlots),
                       [&](Slot s) { return containsId(id, s); });
}

void ThrowConfig::removeThrow(const DefaultThrow& t, Slot slot) {
    if (containsId(t.id, slot)) setDefaultThrow(slot, getDefaultThrow(slot));
}

void ThrowConfig::removeThrow(const DefaultThrow& t) {
    // The id is read before the first slot falls back: t may be the throw in that slot.
    const int id = t.id;
    // The loop does not stop at a match, since one throw can fill several slots. If id 5 is in Top
    // and Bottom, Top falls back to SAME and Bottom to LOW.
    for (Slot s : kSlots) {
        if (containsId(id, s)) setDefaultThrow(s, getDefaultThrow(s));
    }
}

void ThrowConfig::replaceThrow(int id, engine::Node* parent, Slot slot) {
    if (containsId(id, slot)) setThrow(slot, parent);
}

void ThrowConfig::replaceThrow(int id, engine::Node* parent) {
    for (Slot s : kSlots) replaceThrow(id, parent, s);
}

// One dynamic throw in any slot is enough. A built-in throw counts unless it is marked low.
bool ThrowConfig::hasDynamicHeight() const {
    for (const auto& [slot, ref] : slotMapping) {
        const DefaultThrow* t = ref.get();
        if (!t) continue;
        if (!t->isCustom()) {
            if (!t->low) return true;
            continue;
        }
        const auto parent = customParent.find(slot);
        const std::vector<DefaultThrow*> group = parent != customParent.end()
                                                     ? customGroup(parent->second.get())
                                                     : std::vector<DefaultThrow*>{};
        // The group decides when it has active members; otherwise the slot's own throw answers for
        // itself, for example when no custom root is remembered.
        if (group.empty() ? t->isDynamicHeight() : hasDynamicHeight(group)) return true;
    }
    return false;
}

bool ThrowConfig::hasDynamicHeight(const std::vector<DefaultThrow*>& customs) {
    return std::any_of(customs.begin(), customs.end(),
                       [](const DefaultThrow* t) { return t && t->isDynamicHeight(); });
}

// Only fixed heights of custom throws count, and min is the floor. With min 1.5 and fixed heights
// 1.2 and 2.0 the result is 2.0; with no custom throws it is 1.5. The running maximum is passed on
// as the floor for the next slot.
float ThrowConfig::getMaxHeight(float min) const {
    float m = min;
    for (const auto& [slot, ref] : slotMapping) {
        DefaultThrow* t = ref.get();
        if (!t || !t->isCustom()) continue;
        const auto parent = customParent.find(slot);
        std::vector<DefaultThrow*> group;
        if (parent != customParent.end()) group = customGroup(parent->second.get());
        if (group.empty()) group.push_back(t);
        m = getMaxHeight(group, m);
    }
    return m;
}

float ThrowConfig::getMaxHeight(const std::vector<DefaultThrow*>& customs, float min) {
    float m = min;
    for (const DefaultThrow* t : customs)
        if (t && !t->isDynamicHeight()) m = std::max(m, t->getFixedHeight());
    return m;
}

}  // namespace game
