/*
 * Works out the flights of designed throws and releases a group of them in order of speed.
 * initPosition comes first: it collects the group and gives the members their juggler and hand
 * poses. prepareRelease then prepares the members and sorts them, while calculateThrow supplies
 * DefaultThrow with the end points and the number of turns. The members share the group through
 * their own cached copies of the list.
 */
#include "editor/CustomThrow.h"

#include <algorithm>

#include "editor/DynamicRotation.h"
#include "engine/core/Node.h"
#include "game/GameManager.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"
#include "simulation/Util.h"

namespace game {
namespace {

// Null if the root, the rig or its DynamicRotation is missing.
MirrorTransform* rigHand(engine::Node* root, const char* rig) {
    engine::Node* n = root ? root->find(rig) : nullptr;
    DynamicRotation* d = n ? n->getComponent<DynamicRotation>() : nullptr;
    return d ? d->getHand() : nullptr;
}

// Reads the pose's mirrorTransform node when it has one, otherwise the pose's own node; a missing
// pose counts as pitch 0.
float worldPitch(const MirrorTransform* pose) {
    if (!pose) return 0.0f;
    const engine::Node& n = pose->mirrorTransform ? *pose->mirrorTransform : pose->node();
    return n.eulerAngles().x;
}

}  // namespace

// The root is two levels up, past the "Throws" node, and is kept once found.
engine::Node* CustomThrow::rootNode() {
    if (!root) {
        engine::Node* throws = node().parent();
        root = throws ? throws->parent() : nullptr;
    }
    return root.get();
}

// Being const, this walks up the tree itself instead of storing the root as rootNode does.
std::string CustomThrow::getName() const {
    if (root) return root->name();
    const engine::Node* throws = node().parent();
    const engine::Node* r = throws ? throws->parent() : nullptr;
    return r ? r->name() : std::string();
}

// Before initPosition has set jugglerTrf, this falls back to the member's or the game's juggler,
// and then to 0.
float CustomThrow::jugglerY() const {
    if (jugglerTrf) return jugglerTrf->position().y;
    const Juggler* j = juggler ? juggler.get() : GameManager::getJuggler();
    return j ? j->node().position().y : 0.0f;
}

float CustomThrow::adjustedHeight() const {
    const Juggler* j = juggler ? juggler.get() : GameManager::getJuggler();
    return j ? j->getAdjustedHeight() : 0.0f;
}

std::vector<CustomThrow*> CustomThrow::fetchCustomThrows(engine::Node* customParent) {
    std::vector<CustomThrow*> group;
    engine::Node* throws = customParent ? customParent->find("Throws") : nullptr;
    if (!throws) return group;
    for (engine::Node* child : throws->children()) {
        if (!child->activeInHierarchy()) continue;
        for (CustomThrow* t : child->getComponents<CustomThrow>())
            if (t->isActiveAndEnabled()) group.push_back(t);
    }
    std::vector<engine::Ref<CustomThrow>> refs(group.begin(), group.end());
    // Each member gets the full list, so whichever one is asked can answer for the group.
    for (CustomThrow* t : group) {
        t->cachedThrows = refs;
        t->root = customParent;
    }
    return group;
}

std::vector<CustomThrow*> CustomThrow::getCustomThrows() {
    // Only an empty list or a dead reference causes a new read. A member added or switched off
    // later goes unnoticed until fetchCustomThrows runs again.
    const bool stale = cachedThrows.empty() || std::any_of(cachedThrows.begin(), cachedThrows.end(),
                                                           [](const auto& r) { return !r; });
    if (stale) return fetchCustomThrows(rootNode());
    std::vector<CustomThrow*> group;
    for (const auto& r : cachedThrows) group.push_back(r.get());
    return group;
}

int CustomThrow::getThrowCount() const {
    // A member not yet in a tree is a group of its own.
    return std::max(1, static_cast<int>(cachedThrows.size()));
}

void CustomThrow::initPosition() {
    engine::Node* r = rootNode();
    const std::vector<CustomThrow*> group = fetchCustomThrows(r);
    Juggler* j = GameManager::getJuggler();
    for (CustomThrow* m : group) {
        m->juggler = j;
        m->jugglerTrf = j ? &j->node() : nullptr;
        m->cachedThrow = false;
        // Makes the next prepareRelease prepare and sort the group afresh.
        m->isSorted = false;
        m->init();
        engine::Ref<MirrorTransform>* poses[] = {&m->hold, &m->idle, &m->release};
        const char* rigs[] = {"Hold", "Idle", "Release"};
        for (int i = 0; i < 3; ++i) {
            // A pose already assigned is kept; only missing ones come from the rigs, paired by
            // index with the names above.
            if (!*poses[i]) *poses[i] = rigHand(r, rigs[i]);
            if (*poses[i]) (*poses[i])->init();
        }
    }
}

// With an adjusted height of 1.5 and the juggler at 0.2, slider height 2 gives 3.7;
// getSliderHeight turns 3.7 back into 2.
float CustomThrow::getHeight(float heightSliderValue) const {
    return adjustedHeight() + heightSliderValue + jugglerY();
}

float CustomThrow::getSliderHeight(float worldY) const {
    return worldY - adjustedHeight() - jugglerY();
}

float CustomThrow::getHeight() const {
    return dynamicHeight ? DefaultThrow::getHeight() : getHeight(height);
}

int CustomThrow::getRotations() const {
    // The turns are taken from the height above the juggler's base, so the world height is
    // converted back first.
    return Util::getRotations(getSliderHeight(getHeight()));
}

void CustomThrow::calculateThrow(float h, int rotations, JugglerObject& jo, bool left) {
    const engine::Node* ref = GameManager::referenceTransform.get();
    const glm::vec3 start = jo.transform().position();
    // With the reference at 0 and a distance of 0.4, a right-hand throw ends at x = 0.4 and a
    // left-hand one at -0.4.
    const float referenceX = useDx ? start.x : (ref ? ref->position().x : 0.0f);
    const float distance = useDx ? dx : endX;
    const glm::vec3 end(referenceX + (left ? -distance : distance), endY + jugglerY(), 0.0f);
    // The prop turns from the release pose's pitch back to the rest pose's, so the flight
    // makes that part of a turn fewer.
    float c = (worldPitch(idle.get()) - worldPitch(release.get()) + 360.0f) / 360.0f;
    // Idle 350 and release 30 give 680 / 360, about 1.89, reduced here to 0.89 of a turn; idle 30
    // and release 350 give 0.11 directly.
    if (c > 1.0f) c -= 1.0f;
    DefaultThrow::calculateThrow(start, end, h * jo.heightMultiplier, left,
                                 static_cast<float>(rotations) - c);
}

std::vector<DefaultThrow*> CustomThrow::prepareRelease(const std::vector<JugglerObject*>& objects,
                                                       bool left) {
    if (objects.empty() || !objects.front()) return {};
    if (!isSorted) {
        // The whole group is prepared with the first prop, whichever props the other members will
        // throw.
        for (CustomThrow* m : getCustomThrows())
            m->DefaultThrow::prepareRelease(*objects.front(), left);
    }
    // Must follow the loop above: it sets isSorted, which makes later calls skip the preparation.
    const std::vector<CustomThrow*> order = getSortedThrows(static_cast<int>(objects.size()));
    return {order.begin(), order.end()};
}

std::vector<CustomThrow*> CustomThrow::getSortedThrows(int nbrThrows) {
    const std::vector<CustomThrow*> group = getCustomThrows();
    // Three props for a group of two give 2, and a negative count gives 0. The members are taken
    // in child order before sorting, so a faster one beyond n is left out.
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(nbrThrows, 0)), group.size());
    // A different number of props also needs a new order, even when one is already kept.
    if (!isSorted || sorted.size() != n) {
        std::vector<CustomThrow*> order(group.begin(), group.begin() + static_cast<long>(n));
        std::stable_sort(order.begin(), order.end(),
                         [](const CustomThrow* a, const CustomThrow* b) {
                             const glm::vec3 va = a->velocityLeft, vb = b->velocityLeft;
                             // Squared lengths rank the same as speeds and save the roots; the
                             // stable sort leaves equally fast members in child order.
                             return glm::dot(va, va) > glm::dot(vb, vb);
                         });
        sorted.assign(order.begin(), order.end());
        isSorted = true;
    }
    std::vector<CustomThrow*> out;
    // A member destroyed since the sort is skipped, so the result can be shorter than n.
    for (const auto& r : sorted)
        if (r) out.push_back(r.get());
    return out;
}

}  // namespace game
