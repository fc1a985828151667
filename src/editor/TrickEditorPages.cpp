// The throw editing pages: the rig that the finger drags on each page, the hands that
// follow the rigs, the catch page's member controls and the flight preview.
#include <algorithm>
#include <string>

#include <glm/gtx/norm.hpp>

#include "customization/SelectObject.h"
#include "editor/CustomThrow.h"
#include "editor/DynamicRotation.h"
#include "editor/ThrowPreview.h"
#include "editor/TrickEditor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameManager.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

using HandState = JuggleHand::State;

// An empty reference is skipped, so callers can pass scene parts that may not be set.
void show(const engine::Ref<engine::Node>& n, bool visible) {
    if (n) n->setActive(visible);
}

}  // namespace

// Runs both when a page opens and when it closes. Only an opening page changes currentPage and
// picks a rig; closing does work for the catch page alone. After the switch, an opened page with a
// rig gets its hands attached to it.
void TrickEditor::onStateChanged(int state, bool enable) {
    if (enable) currentPage = state;
    JuggleHand* right = hand(false);
    // The right hand's hold flag is off on the idle page, and on the catch page while "same" is
    // on, because the right hand is then the one that catches. On the other pages it is on.
    if (enable && right) right->setHold(!(state == IDLE || (state == CATCH && sameOn())));
    switch (state) {
        case MENU:
            // Nothing is dragged between edits.
            if (enable) currentDynamic = nullptr;
            break;
        case RELEASE:
            if (!enable) break;
            currentDynamic = releaseRootTrf;
            finishRenames();
            break;
        case CATCH:
            GameManager::setCameraHeight(getMaxHeight());
            show(multiplexSelectButtons, customThrows.size() > 1);
            if (enable) {
                if (heightSlider)
                    heightSlider->node().setActive(!(dynamicHeight && dynamicHeight->isOn()));
                currentDynamic = catchRootTrf;
            } else {
                if (heightSlider) {
                    heightSlider->node().setActive(false);
                    // Replaces the height set at the top of this case, which runs on leaving too.
                    GameManager::setCameraHeight(heightSlider->minValue());
                }
                show(throwLine, false);
                // Drops a request that updateCatch has not served yet, so that it can't carry over
                // to a later visit.
                linePending_ = false;
            }
            break;
        case IDLE:
            if (enable) currentDynamic = idleRootTrf;
            break;
        case HOLD:
            if (enable) currentDynamic = holdRootTrf;
            break;
        default:
            break;
    }
    // A closing page stops here, and so does the menu, which has just cleared its rig; the hands
    // then stay as they are.
    if (!enable || !currentDynamic) return;
    if (right) right->followTransform = currentDynamic->getHand();
    // On the catch page the hands depend on the member's "same" value, so the choice goes through
    // onMultiplexChanged to checkCatchWithSame. That may replace the followTransform just set:
    // with "same" off, the right hand goes back to the release rig.
    if (state == CATCH) {
        onMultiplexChanged(false);
    } else {
        if (right) right->setState(HandState::FOLLOW);
        if (JuggleHand* left = hand(true)) left->setState(HandState::HOLDING);
    }
    currentDynamic->doUpdate(false);
}

// Moves the rig's pivot by the finger's step and keeps it within maxDistance of offset. The limit
// applies to the whole distance from offset, not to the single step, so many small drags can't add
// up past it.
void TrickEditor::updateHand(glm::vec3 diff) {
    if (currentPage == MENU || !currentDynamic) return;
    engine::Node* pivot = currentDynamic->getPivot();
    if (!pivot) return;
    // The catch rig stands mirrored for the other hand: a finger moving right moves its
    // pivot left in the rig's own frame, so that the hand goes the finger's way.
    const float a = currentPage == CATCH && !sameOn() ? -1.0f : 1.0f;
    const glm::vec3 p = pivot->localPosition();
    const glm::vec3 candidate(p.x + a * diff.x, p.y + diff.y, PIVOT_Z);
    glm::vec3 d = candidate - offset;
    // With maxDistance 2 and d = (3, 4, 0), the squared length 25 exceeds 4 and d becomes (1.2,
    // 1.6, 0). The pivot thus slides along the limit instead of stopping. A zero d never gets to
    // normalize, which would divide by its length.
    if (glm::length2(d) > maxDistance * maxDistance) d = glm::normalize(d) * maxDistance;
    pivot->setLocalPosition(offset + d);
    if (currentPage == CATCH) catchEdited_ = true;
    currentDynamic->doUpdate(false);
}

// Keeps the slider's range in step with the two rigs, then redraws the flight. It needs both rigs
// and a selected member, and does nothing away from the catch page.
void TrickEditor::updateCatch() {
    if (currentPage != CATCH || !releaseRootTrf || !catchRootTrf || !customThrow) return;
    if (heightSlider) {
        // The throw must clear both hands: lowering either point raises the least height.
        const float top = std::max(releaseRootTrf->getGrabPosition(true).y,
                                   catchRootTrf->getGrabPosition(true).y) +
                          ThrowPreview::CLEARANCE;
        const float least = customThrow->getSliderHeight(top);
        heightSlider->setMinValue(least);
        // The value is only pushed up: with a least height of 3, a value of 2.5 becomes 3 while 4
        // stays.
        if (heightSlider->value() < least) heightSlider->setValue(least);
    }
    // Shows a line that checkCatchWithSame asked for. Its points are computed again right below,
    // in the same call.
    if (linePending_) {
        linePending_ = false;
        show(throwLine, true);
    }
    updateThrowLine();
}

// Draws the flight and then settles what the member keeps: an untouched member gets its old form
// back, an edited one takes its catch point from the hands. catchEdited_ decides between the two,
// so callers that edit must set it first.
void TrickEditor::updateThrowLine() {
    if (!customThrow || !releaseRootTrf || !catchRootTrf) return;
    const bool left = currentPage == CATCH && !sameOn();
    // A line with no points or one is raised to two, the fewest that can span a flight. The points
    // are computed even without a line.
    const int count = line ? std::max(static_cast<int>(line->positionCount()), 2) : 2;
    const float h = heightSlider ? heightSlider->value() : customThrow->height;
    // The preview measures the catch from the release point; a member only looked at keeps
    // the form it had.
    const bool useDx = customThrow->useDx;
    const float dx = customThrow->dx;
    std::vector<glm::vec3> points = throwLinePoints(left, h, count);
    if (line) line->setPositions(std::move(points));
    if (!catchEdited_) {
        customThrow->useDx = useDx;
        customThrow->dx = dx;
        customThrow->initPosition();
        return;
    }
    // The catch point is where the catching hand is now and how high the catch rig holds it.
    const engine::Node* catcher = left ? leftHandTrf.get() : rightHandTrf.get();
    if (catcher) customThrow->endX = catcher->position().x;
    if (catchHandTrf) customThrow->endY = catchHandTrf->position().y;
}

// Gives the catch rig to the hand that catches. With "same" on that is the right hand, while the
// left just holds; with it off the left hand follows the catch rig and the right stays at the
// release rig, still holding its prop.
void TrickEditor::checkCatchWithSame() {
    JuggleHand* right = hand(false);
    JuggleHand* left = hand(true);
    if (!right || !left || !catchRootTrf || !releaseRootTrf) return;
    if (sameOn()) {
        right->followTransform = catchRootTrf->getHand();
        right->setState(HandState::FOLLOW);
        left->setState(HandState::HOLDING);
        right->setHold(false);
        left->setHold(false);
    } else {
        left->followTransform = catchRootTrf->getHand();
        right->followTransform = releaseRootTrf->getHand();
        left->setState(HandState::FOLLOW);
        right->setState(HandState::FOLLOW);
        right->setHold(true);
        left->setHold(false);
    }
    // A hidden line is only flagged here; updateCatch is what switches it on.
    if (throwLine && !throwLine->activeSelf() && currentPage == CATCH) linePending_ = true;
    updateThrowLine();
}

// The flag must be set before checkCatchWithSame, whose updateThrowLine would otherwise restore
// the old form and not store the new catching hand's position.
void TrickEditor::onSameChanged() {
    if (customThrow) customThrow->same = sameOn();
    if (currentPage == CATCH) catchEdited_ = true;
    checkCatchWithSame();
}

void TrickEditor::onDynamicChanged() {
    if (currentPage != CATCH || !customThrow || !dynamicHeight) return;
    catchEdited_ = true;
    const bool dynamic = dynamicHeight->isOn();
    if (heightSlider) heightSlider->node().setActive(!dynamic);
    customThrow->dynamicHeight = dynamic;
    // The slider's value counts again once the height is no longer dynamic. It must be stored
    // before getMaxHeight, which reads it from the member.
    if (!dynamic && heightSlider) customThrow->height = heightSlider->value();
    GameManager::setCameraHeight(getMaxHeight());
    updateThrowLine();
}

// While showingMember_ is set, the slider's minimum is being moved for a newly selected member.
// Storing the value then would write the previous member's height into this one.
void TrickEditor::onHeightChanged() {
    if (!customThrow || !heightSlider || showingMember_) return;
    if (currentPage == CATCH) catchEdited_ = true;
    customThrow->height = heightSlider->value();
    GameManager::setCameraHeight(getMaxHeight());
    updateThrowLine();
}

// Members with a dynamic height don't count. With fixed heights 2 and 3 and a dynamic member, the
// result is CAMERA_MARGIN times 3; with no fixed height it is 0.
float TrickEditor::getMaxHeight() const {
    float top = 0.0f;
    bool any = false;
    for (const auto& m : customThrows)
        if (m && !m->dynamicHeight) {
            top = any ? std::max(top, m->height) : m->height;
            any = true;
        }
    return any ? CAMERA_MARGIN * top : 0.0f;
}

// --- members of a multiplex ---

void TrickEditor::setMultiplexButtons() {
    const auto count = static_cast<int>(customThrows.size());
    // The group keeps between one and MAX_MULTIPLEX members, so this has to run after each change
    // to customThrows.
    if (addMultiplexButton) addMultiplexButton->setInteractable(count < MAX_MULTIPLEX);
    if (removeMultiplexButton) removeMultiplexButton->setInteractable(count > 1);
}

// The new member is a copy of the selected one and so starts with its values. The list is read
// again from the tree, and its last entry becomes the selected one.
void TrickEditor::addMultiplex() {
    if (!customThrow || !customRoot || static_cast<int>(customThrows.size()) >= MAX_MULTIPLEX)
        return;
    engine::Node& copy = scene().instantiate(customThrow->node(), customThrow->node().parent());
    copy.setName("CustomThrow");
    copy.setActive(true);
    customThrows.clear();
    for (CustomThrow* m : CustomThrow::fetchCustomThrows(customRoot.get()))
        customThrows.emplace_back(m);
    setMultiplexButtons();
    currentMultiplex = static_cast<int>(customThrows.size()) - 1;
    show(multiplexSelectButtons, true);
    onMultiplexChanged(false);
}

void TrickEditor::removeMultiplex() {
    if (!customThrow || !customRoot || customThrows.size() <= 1) return;
    // Out of the group at once; the node itself goes at the end of the frame.
    customThrow->node().setActive(false);
    scene().destroy(customThrow->node());
    customThrows.clear();
    for (CustomThrow* m : CustomThrow::fetchCustomThrows(customRoot.get()))
        customThrows.emplace_back(m);
    setMultiplexButtons();
    if (customThrows.size() <= 1) show(multiplexSelectButtons, false);
    // If the last of three members goes, index 2 becomes 1. If an earlier one goes, the index
    // stays and now points at the member that followed it.
    currentMultiplex = std::clamp(currentMultiplex, 0, static_cast<int>(customThrows.size()) - 1);
    // Forced, because a single remaining member would otherwise leave the rig at the removed
    // member's catch point.
    onMultiplexChanged(true);
}

void TrickEditor::selectMultiplex(bool next) {
    const int count = static_cast<int>(customThrows.size());
    if (count == 0) return;
    // Wraps at both ends: of three members, the one before 0 is (0 - 1 + 3) % 3 = 2. Without
    // adding count the remainder would be negative.
    currentMultiplex =
        next ? (currentMultiplex + 1) % count : (currentMultiplex - 1 + count) % count;
    onMultiplexChanged(false);
}

// Selects the member at currentMultiplex and brings rig, widgets and hands in line with it. A lone
// member moves the rig only when force is set.
void TrickEditor::onMultiplexChanged(bool force) {
    const int count = static_cast<int>(customThrows.size());
    if (count == 0) return;
    currentMultiplex = std::clamp(currentMultiplex, 0, count - 1);
    customThrow = customThrows[static_cast<std::size_t>(currentMultiplex)];
    CustomThrow* m = customThrow.get();
    if (!m) return;
    // Showing a member changes nothing in it: the rig goes to its catch point first, the
    // widgets take its values without their change events, and its catch point is written
    // again only once the player changes something.
    catchEdited_ = false;
    if ((count > 1 || force) && catchRootTrf) {
        updateCatchPosition(*catchRootTrf, m->endX, m->endY, m->same);
        catchRootTrf->doUpdate(false);
    }
    if (same) same->setIsOnWithoutNotify(m->same);
    m->initPosition();
    if (!m->dynamicHeight && heightSlider) {
        // The least height of the member shown before must not cut this one's.
        showingMember_ = true;
        if (heightSlider->minValue() > m->height) heightSlider->setMinValue(m->height);
        showingMember_ = false;
        heightSlider->setValueWithoutNotify(m->height);
    }
    if (dynamicHeight) dynamicHeight->setIsOnWithoutNotify(m->dynamicHeight);
    // Comes after the toggle has the member's value, since the hands are assigned by it. With
    // catchEdited_ still false, the redraw inside leaves the stored catch point alone.
    checkCatchWithSame();
    if (multiplexText)
        multiplexText->text = std::to_string(currentMultiplex + 1) + " / " + std::to_string(count);
}

}  // namespace game
