/*
 * Turns touches, the mouse and presses by path into pointer events for widgets. update() handles
 * the touches and then the mouse; each pointer has a PointerState that press(), move() and
 * release() carry from down to up, with hover() sending enter and exit. raycast() picks the
 * receiver by walking the canvases in draw order and climbing from the topmost graphic to a node
 * with a pointer target. The by-path methods at the end skip both the hit test and the pointer
 * states and send events straight to a named node.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <optional>
#include <set>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

// The system enabled last; onDisable clears it only if it still points to the system going off.
EventSystem* g_current = nullptr;
constexpr int MOUSE_ID = -1;

// Collects the active targets before any handler runs, so a handler that adds components does not
// disturb the loop in sendTo. A null node gives an empty list, which lets callers send to "nobody"
// without a check.
std::vector<PointerTarget*> targetsOf(Node* node) {
    std::vector<PointerTarget*> out;
    if (!node) return out;
    for (PointerTarget* t : node->getComponents<PointerTarget>())
        if (t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

// Counts targets that are not interactable too: a greyed-out button still stops the climb in
// raycast instead of letting the press through to an ancestor.
bool hasTarget(const Node& node) {
    for (PointerTarget* t : node.getComponents<PointerTarget>())
        if (t->isActiveAndEnabled()) return true;
    return false;
}

bool anyInteractable(Node* node) {
    for (PointerTarget* t : targetsOf(node))
        if (t->interactable()) return true;
    return false;
}

template <class F>
void sendTo(Node* node, F f) {
    for (PointerTarget* t : targetsOf(node)) f(*t);
}

std::optional<Rect> intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const glm::vec2 lo = glm::max(a->min, b.min);
    const glm::vec2 hi = glm::min(a->max(), b.max());
    // Areas that do not overlap would give a negative size: 0..10 against 20..30 yields 10 - 20 =
    // -10, raised here to 0.
    return Rect{lo, glm::max(hi - lo, glm::vec2(0.0f))};
}

// Walks a canvas in draw order, laying it out top-down, and keeps the last graphic under
// the point.
void visit(Node& node, glm::vec2 point, const Rect& parentRect, float scale, bool isCanvas,
           std::optional<Rect> clip, Node*& topmost) {
    // Skips the whole subtree. The walk comes from above, so a node's own flag is enough here.
    if (!node.activeSelf()) return;
    const RectTransform* rt = nullptr;
    const ScrollRect* scroll = nullptr;
    bool catches = false;
    // One pass over the components: this runs for every node on every pointer move.
    for (const auto& c : node.components()) {
        Component* p = c.get();
        if (p->destroyed()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(p)) {
            catches = catches || (g->enabled() && g->raycastTarget);
        } else if (auto* r = dynamic_cast<const RectTransform*>(p)) {
            if (!rt) rt = r;
        } else if (auto* s = dynamic_cast<const ScrollRect*>(p)) {
            if (s->isActiveAndEnabled()) scroll = s;
        } else if (dynamic_cast<const Canvas*>(p)) {
            isCanvas = true;  // a canvas covers the screen, nested or not
        }
    }
    // A node without a RectTransform passes its parent's area on to its children unchanged, and
    // cannot be hit itself.
    const Rect rect = rt && !isCanvas ? rt->rectIn(parentRect, scale) : parentRect;
    // The clip is passed by value, so it narrows this node and its descendants but not its
    // siblings.
    if (scroll) clip = intersect(clip, scroll->viewRect());
    // Overwrites earlier finds: children come after their parent and later siblings after earlier
    // ones, so the last match is the one drawn on top.
    if (rt && catches && (!clip || clip->contains(point)) && rect.contains(point)) topmost = &node;
    for (std::size_t i = 0; i < node.childCount(); ++i)
        visit(*node.child(i), point, rect, scale, false, clip, topmost);
}

}  // namespace

EventSystem* EventSystem::current() {
    return g_current;
}

void EventSystem::onEnable() {
    g_current = this;
}

void EventSystem::onDisable() {
    // Pointers held when the system goes off are dropped without clicks.
    for (auto& entry : touches_) {
        // Named copies: clang 14 cannot capture structured bindings.
        const auto& id = entry.first;
        auto& p = entry.second;
        sendTo(p.pressed.get(), [&](PointerTarget& t) { t.sendPointerUp(eventFor(id, p, {})); });
    }
    touches_.clear();
    if (mouse_) {
        sendTo(mouse_->pressed.get(),
               [&](PointerTarget& t) { t.sendPointerUp(eventFor(MOUSE_ID, *mouse_, {})); });
        mouse_.reset();
    }
    if (g_current == this) g_current = nullptr;
}

// Equal sorting orders keep the order in which the scene lists them: 1, 0, 1 becomes 0, 1, 1 with
// the two ones unswapped.
std::vector<Canvas*> EventSystem::canvasesInDrawOrder() const {
    std::vector<Canvas*> out;
    for (Canvas* c : scene().findComponents<Canvas>()) {
        if (!c->isActiveAndEnabled()) continue;
        const Node* parent = c->node().parent();
        // Nested canvases are drawn as part of the canvas above them.
        if (parent && parent->getComponentInParent<Canvas>(true)) continue;
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

// Gives two answers: *hit is the topmost graphic, the return value the node that receives events.
// For a label inside a button these are the label and the button. A plain panel on top gives a hit
// but no receiver, so it shields the widgets it covers.
Node* EventSystem::raycast(glm::vec2 position, Node** hit) const {
    const glm::vec2 screen(static_cast<float>(scene().input().screenWidth()),
                           static_cast<float>(scene().input().screenHeight()));
    Node* topmost = nullptr;
    for (Canvas* c : canvasesInDrawOrder())
        visit(c->node(), position, Canvas::screenRect(screen), c->scaleFactor(screen), true,
              std::nullopt, topmost);
    if (hit) *hit = topmost;
    for (Node* n = topmost; n; n = n->parent()) {
        if (hasTarget(*n)) return n;
        // The canvas node itself may be a receiver, but the climb goes no higher.
        if (n->getComponent<Canvas>()) break;
    }
    return nullptr;
}

bool EventSystem::isPointerOverWidget(glm::vec2 position) const {
    Node* hit = nullptr;
    // Looks at the hit, not the receiver, so a panel without any pointer target counts as well.
    raycast(position, &hit);
    return hit != nullptr;
}

void EventSystem::setSelected(Node* node) {
    Node* old = selected_.get();
    if (old == node) return;
    // Stored before the callbacks, so a handler that asks for the selection sees the new one.
    selected_ = node;
    // Goes to disabled targets too, unlike onSelect below, so that a widget switched off while
    // selected still learns that it lost the selection.
    if (old)
        for (PointerTarget* t : old->getComponents<PointerTarget>()) t->onDeselect();
    if (node)
        for (PointerTarget* t : targetsOf(node)) t->onSelect();
}

bool EventSystem::wantsTextInput() const {
    Node* n = selected_.get();
    if (!n) return false;
    const auto* field = n->getComponent<InputField>();
    // Being selected is not enough; the field must also hold the focus.
    return field && field->isFocused();
}

PointerEventData EventSystem::eventFor(int id, const PointerState& p, glm::vec2 delta) const {
    PointerEventData e;
    e.pointerId = id;
    e.position = p.position;
    e.pressPosition = p.pressPosition;
    e.delta = delta;
    return e;
}

void EventSystem::update() {
    processTouches();
    processMouse();
}

void EventSystem::processTouches() {
    std::set<int> seen;
    for (const Touch& t : scene().input().touches()) {
        const int id = t.fingerId;
        seen.insert(id);
        PointerState& p = touches_[id];
        switch (t.phase) {
            case TouchPhase::Began:
                press(id, p, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (!p.down) press(id, p, t.position);  // a touch we never saw begin
                move(id, p, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // A tap that began and ended between two updates is first seen here; pressing now
                // still lets it click.
                if (!p.down) press(id, p, t.position);
                // Brings the position up to date, since release() tests what lies under it.
                move(id, p, t.position);
                release(id, p, t.phase == TouchPhase::Ended);
                hover(id, p, nullptr);
                // Must come last: p refers into this map and is gone afterwards.
                touches_.erase(id);
                break;
        }
    }
    // Touches that vanished without ending (the platform lost them) end without a click.
    for (auto it = touches_.begin(); it != touches_.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        // An id is missing from this update's touches, so its widget is let go at the last known
        // position.
        release(it->first, it->second, false);
        hover(it->first, it->second, nullptr);
        it = touches_.erase(it);
    }
}

void EventSystem::processMouse() {
    const Input& in = scene().input();
    const bool active = in.mouseButton() || in.mouseButtonDown() || in.mouseButtonUp();
    // Once mouse_ exists it stays until the system is disabled, so from the first press or scroll
    // on hover is followed without a button held.
    if (!active && !mouse_ && in.mouseScrollDelta() == glm::vec2(0.0f)) {
        // Hover without a press only matters for exit events of a moving mouse.
        return;
    }
    // Assigned, not emplaced: clang 14 judges the nested type not default-constructible
    // while its enclosing class is being defined, and keeps that answer.
    if (!mouse_) mouse_ = PointerState{};
    PointerState& p = *mouse_;
    const glm::vec2 pos = in.mousePosition();
    if (in.mouseButtonDown()) {
        // A second press without a release in between: the first one is ended without a click, so
        // its widget does not stay pressed.
        if (p.down) release(MOUSE_ID, p, false);
        press(MOUSE_ID, p, pos);
    } else {
        move(MOUSE_ID, p, pos);
    }
    // The second half covers a release that was never reported: the button is up though the
    // pointer counts as down. That ends the press without a click.
    if (in.mouseButtonUp() || (p.down && !in.mouseButton() && !in.mouseButtonDown())) {
        move(MOUSE_ID, p, pos);
        release(MOUSE_ID, p, in.mouseButtonUp());
    }
    if (in.mouseScrollDelta() != glm::vec2(0.0f)) {
        Node* hit = nullptr;
        raycast(pos, &hit);
        // Starts from the graphic hit, so the wheel scrolls a list even over content that takes no
        // pointer events.
        if (ScrollRect* scroll = hit ? hit->getComponentInParent<ScrollRect>() : nullptr) {
            PointerEventData e = eventFor(MOUSE_ID, p, {});
            e.scrollDelta = in.mouseScrollDelta();
            scroll->sendScroll(e);
        }
    }
}

void EventSystem::press(int id, PointerState& p, glm::vec2 position) {
    p.position = p.pressPosition = position;
    p.down = true;
    p.dragging = false;
    Node* target = raycast(position);
    hover(id, p, target);
    // Pressing empty space or something not interactable clears the selection, which also takes it
    // away from a text field.
    setSelected(anyInteractable(target) ? target : nullptr);
    p.pressed = target;
    p.eligibleForClick = true;
    const PointerEventData e = eventFor(id, p, {});
    sendTo(target, [&](PointerTarget& t) { t.sendPointerDown(e); });

    p.dragTarget = nullptr;
    // The nearest node that wants drags gets them, from the pressed one upwards. For a button
    // inside a scroll area that is typically the scroll area, while the button remains the pressed
    // widget.
    for (Node* n = target; n; n = n->parent()) {
        bool wants = false;
        for (PointerTarget* t : targetsOf(n)) wants = wants || t->wantsDrag();
        if (!wants) continue;
        p.dragTarget = n;
        break;
    }
    Node* drag = p.dragTarget.get();
    bool immediate = false;
    // Such a widget starts its drag on the press itself, without waiting for the threshold in
    // move().
    for (PointerTarget* t : targetsOf(drag)) immediate = immediate || t->dragsImmediately();
    if (drag && immediate) {
        p.dragging = true;
        sendTo(drag, [&](PointerTarget& t) { t.sendBeginDrag(e); });
    }
}

void EventSystem::move(int id, PointerState& p, glm::vec2 position) {
    const glm::vec2 delta = position - p.position;
    // An unmoved pointer costs no hit test and sends nothing.
    if (delta == glm::vec2(0.0f)) return;
    p.position = position;
    hover(id, p, raycast(position));
    Node* drag = p.dragTarget.get();
    if (!p.down || !drag) return;
    const PointerEventData e = eventFor(id, p, delta);
    // Measured from the press point, not from the last position, so small steps add up: with a
    // threshold of 10, two moves of 6 in one direction start the drag on the second.
    if (!p.dragging && glm::length(position - p.pressPosition) >= dragThreshold) {
        p.dragging = true;
        sendTo(drag, [&](PointerTarget& t) { t.sendBeginDrag(e); });
        // The press became a scroll: the widget pressed first is let go without a click.
        if (Node* pressed = p.pressed.get(); pressed && pressed != drag) {
            sendTo(pressed, [&](PointerTarget& t) { t.sendPointerUp(e); });
            p.pressed = nullptr;
            p.eligibleForClick = false;
        }
    }
    // Also runs for the move that started the drag, so the widget gets the begin and its first
    // drag with the same event.
    if (p.dragging) sendTo(drag, [&](PointerTarget& t) { t.sendDrag(e); });
}

void EventSystem::release(int id, PointerState& p, bool allowClick) {
    const PointerEventData e = eventFor(id, p, {});
    Node* pressed = p.pressed.get();
    // Looked up before any handler runs, so a handler that moves or hides widgets cannot change
    // whether this was a click.
    Node* under = raycast(p.position);
    sendTo(pressed, [&](PointerTarget& t) { t.sendPointerUp(e); });
    // The null check matters: a press on nothing released over nothing would otherwise compare as
    // equal.
    if (allowClick && pressed && p.eligibleForClick && under == pressed)
        sendTo(pressed, [&](PointerTarget& t) { t.sendPointerClick(e); });
    if (p.dragging) sendTo(p.dragTarget.get(), [&](PointerTarget& t) { t.sendEndDrag(e); });
    p.pressed = nullptr;
    p.dragTarget = nullptr;
    p.dragging = false;
    p.eligibleForClick = false;
    p.down = false;
}

void EventSystem::hover(int id, PointerState& p, Node* target) {
    Node* old = p.hovered.get();
    if (old == target) return;
    const PointerEventData e = eventFor(id, p, {});
    // Updated before the events go out, and the old widget hears its exit before the new one hears
    // its enter.
    p.hovered = target;
    sendTo(old, [&](PointerTarget& t) { t.sendPointerExit(e); });
    sendTo(target, [&](PointerTarget& t) { t.sendPointerEnter(e); });
}

// --- pressing by path ---

Node* EventSystem::targetNodeAt(std::string_view path) const {
    // Takes only an active node with an interactable target. No hit test is made, so a widget
    // covered by another or scrolled out of view can still be pressed by path.
    Node* node = scene().find(path);
    if (!node || !node->activeInHierarchy() || !anyInteractable(node)) return nullptr;
    return node;
}

glm::vec2 EventSystem::centerOf(std::string_view path) const {
    const Node* node = scene().find(path);
    const auto* rt = node ? node->getComponent<RectTransform>() : nullptr;
    // A node without a RectTransform has no centre on screen; the event then carries the origin.
    return rt ? rt->screenRect().center() : glm::vec2(0.0f);
}

// Leaves the touch and mouse states alone, so no hover, drag or click follows from it.
bool EventSystem::pointerDown(std::string_view path) {
    Node* node = targetNodeAt(path);
    if (!node) return false;
    PointerEventData e;
    e.position = e.pressPosition = centerOf(path);
    setSelected(node);
    sendTo(node, [&](PointerTarget& t) { t.sendPointerDown(e); });
    return true;
}

bool EventSystem::pointerUp(std::string_view path) {
    // Looked up afresh, so it returns false if the widget stopped being interactable after
    // pointerDown.
    Node* node = targetNodeAt(path);
    if (!node) return false;
    PointerEventData e;
    e.position = e.pressPosition = centerOf(path);
    sendTo(node, [&](PointerTarget& t) { t.sendPointerUp(e); });
    return true;
}

bool EventSystem::click(std::string_view path) {
    Node* node = targetNodeAt(path);
    if (!node) return false;
    PointerEventData e;
    e.position = e.pressPosition = centerOf(path);
    // Same order as a real press: selection first, then down, up and click.
    setSelected(node);
    sendTo(node, [&](PointerTarget& t) { t.sendPointerDown(e); });
    sendTo(node, [&](PointerTarget& t) { t.sendPointerUp(e); });
    sendTo(node, [&](PointerTarget& t) { t.sendPointerClick(e); });
    // Sent so that the widget is not left looking hovered, as no real pointer will leave it later.
    sendTo(node, [&](PointerTarget& t) { t.sendPointerExit(e); });
    return true;
}

}  // namespace engine
