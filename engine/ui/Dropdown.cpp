/*
 * Shows the chosen option in a caption and builds a scrollable list of options when clicked.
 * show() creates two nodes under the outermost canvas: a screen-wide blocker and the list with one
 * item per option. A click on an item goes through chooseFromList() to set(), which stores the
 * value, updates the caption and notifies listeners; a click on the blocker only calls hide().
 * Both nodes are held by handles and exist only while the list is open, so hide() must run
 * whenever the dropdown goes away.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// One entry of an opened list: a click chooses its option.
class DropdownItem : public PointerTarget {
  public:
    DropdownItem(Dropdown& owner, int index) : owner_(&owner), index_(index) {}

  protected:
    void onPointerClick(const PointerEventData&) override {
        // The handle may come back empty if the dropdown is gone; the click then does nothing.
        if (Dropdown* d = owner_.get()) d->chooseFromList(index_);
    }

  private:
    Ref<Dropdown> owner_;
    int index_;
};

// Covers the screen under an opened list: a click beside the list closes it.
class DropdownBlocker : public PointerTarget {
  public:
    explicit DropdownBlocker(Dropdown& owner) : owner_(&owner) {}

  protected:
    void onPointerClick(const PointerEventData&) override {
        if (Dropdown* d = owner_.get()) d->hide();
    }

  private:
    Ref<Dropdown> owner_;
};

// Climbs to the root and keeps the last canvas met, which is the outermost. A list placed there is
// not clipped by a scroll area around the dropdown.
Node* topCanvasNode(const Node& node) {
    Node* found = nullptr;
    for (Node* n = const_cast<Node*>(&node); n; n = n->parent())
        if (n->getComponent<Canvas>()) found = n;
    return found;
}

void discard(Ref<Node>& ref) {
    Node* n = ref.get();
    // Emptied before the node is touched, so a nested or repeated call finds nothing left to
    // discard.
    ref = nullptr;
    if (!n || n->destroyed()) return;
    n->setActive(false);
    n->scene().destroy(*n);
}

}  // namespace

// Copies each field by hand and leaves list_ and blocker_ empty; a field added to the class has to
// be added here as well.
Dropdown::Dropdown(const Dropdown& other)
    : Selectable(other),
      options(other.options),
      captionText(other.captionText),
      itemHeight(other.itemHeight),
      listColor(other.listColor),
      itemTextColor(other.itemTextColor),
      selectedItemColor(other.selectedItemColor),
      value_(other.value_),
      onValueChanged_(other.onValueChanged_) {}

int Dropdown::clampValue(int v) const {
    // With no options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. With three options, 7 becomes 2 and -4 becomes 0.
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::set(int v, bool notify) {
    // Without options the request is dropped, not remembered, so options have to be added before a
    // value can be chosen.
    if (options.empty()) return;
    const int next = clampValue(v);
    // Compared after clamping: with three options and the last one chosen, asking for 9 changes
    // nothing and notifies nobody.
    if (next == value_) return;
    value_ = next;
    refreshShownValue();
    // Last, so that listeners already find the new value and caption.
    if (notify) onValueChanged_.invoke(value_);
}

void Dropdown::setValue(int v) {
    set(v, true);
}
void Dropdown::setValueWithoutNotify(int v) {
    set(v, false);
}

void Dropdown::refreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    // The options are public and may have shrunk since the value was stored; the caption is then
    // blank.
    const bool valid = value_ >= 0 && value_ < static_cast<int>(options.size());
    caption->text = valid ? options[static_cast<std::size_t>(value_)].text : std::string();
}

void Dropdown::addOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back(OptionData{t, {}});
    refreshShownValue();
}

void Dropdown::clearOptions() {
    options.clear();
    // Returns to the first entry without telling the listeners.
    value_ = 0;
    refreshShownValue();
}

bool Dropdown::isExpanded() const {
    const Node* n = list_.get();
    return n && !n->destroyed();
}

Node* Dropdown::list() const {
    return isExpanded() ? list_.get() : nullptr;
}

void Dropdown::onPointerClick(const PointerEventData&) {
    show();
}

void Dropdown::show() {
    if (isExpanded() || !isActiveAndEnabled() || options.empty()) return;
    Node* canvasNode = topCanvasNode(node());
    const auto* ownRect = node().getComponent<RectTransform>();
    // Checked before anything is created, so giving up leaves no stray nodes behind.
    if (!canvasNode || !ownRect) return;
    Scene& s = scene();
    const float scale = ownRect->scaleFactor();
    const Rect own = ownRect->screenRect();
    const Rect screen = Canvas::screenRect(canvasNode->getComponent<Canvas>()->screenSize());

    Node& blocker = s.createNode("Blocker", canvasNode);
    blocker.addComponent<RectTransform>().stretch();
    // Fully transparent, yet needed: the pointer hit test finds only nodes with a graphic, so
    // without it a click beside the list would reach the widgets beneath.
    blocker.addComponent<Image>().color = glm::vec4(0.0f);
    blocker.addComponent<DropdownBlocker>(*this);
    blocker_ = &blocker;

    const float itemPixels = (itemHeight > 0.0f ? itemHeight * scale : own.height());
    const float wanted = itemPixels * static_cast<float>(options.size());
    // Screen y grows upwards, so the room below runs from the screen's bottom edge to the
    // control's lower edge.
    const float below = own.min.y - screen.min.y;
    const float above = screen.max().y - own.max().y;
    // Below the control when it fits, otherwise on the side with more room.
    const bool downward = wanted <= below || below >= above;
    // Cut to the room on that side, but never under one row. Ten rows of 40 pixels want 400; with
    // 300 below and 260 above, the list opens downward, 300 high, and scrolls.
    const float height = std::min(wanted, std::max(downward ? below : above, itemPixels));

    Node& list = s.createNode("Dropdown List", canvasNode);
    auto& rt = list.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = glm::vec2(0.0f);
    // The pivot is the edge that touches the control: the list's top when it opens downward, its
    // bottom when it opens upward.
    rt.pivot = glm::vec2(0.0f, downward ? 1.0f : 0.0f);
    rt.anchoredPosition = glm::vec2(own.min.x, downward ? own.min.y : own.max().y) / scale;
    rt.sizeDelta = glm::vec2(own.width(), height) / scale;
    auto& background = list.addComponent<Image>();
    background.color = listColor;
    if (const auto* img = node().getComponent<Image>()) background.cornerRadius = img->cornerRadius;
    auto& scroll = list.addComponent<ScrollRect>();
    list_ = &list;

    Node& content = s.createNode("Content", &list);
    auto& contentRect = content.addComponent<RectTransform>();
    contentRect.anchorMin = glm::vec2(0.0f, 1.0f);
    contentRect.anchorMax = glm::vec2(1.0f, 1.0f);
    contentRect.pivot = glm::vec2(0.5f, 1.0f);
    contentRect.sizeDelta = glm::vec2(0.0f, wanted / scale);
    scroll.content = &contentRect;

    // Without a caption the text takes half the row height in canvas units: 40 pixels at scale 2
    // give 10.
    const float fontSize = captionText ? captionText->fontSize : 0.5f * itemPixels / scale;
    for (std::size_t i = 0; i < options.size(); ++i)
        addItem(content, i, itemPixels, scale, fontSize);
    // Open on the chosen entry.
    if (wanted > height && wanted > itemPixels) {
        // The position is 1 at the top and 0 at the bottom. With 400 pixels of rows in a 300 pixel
        // list, entry 1 starts at 40 and gives 1 - 40/100 = 0.6; entry 5 starts at 200, past the
        // end, and gives 0.
        const float top = static_cast<float>(value_) * itemPixels;
        scroll.setVerticalNormalizedPosition(1.0f - std::min(1.0f, top / (wanted - height)));
    }
}

void Dropdown::addItem(Node& content, std::size_t i, float itemPixels, float scale,
                       float fontSize) {
    Scene& s = scene();
    Node& item = s.createNode("Item " + std::to_string(i), &content);
    auto& itemRect = item.addComponent<RectTransform>();
    itemRect.anchorMin = glm::vec2(0.0f, 1.0f);
    itemRect.anchorMax = glm::vec2(1.0f, 1.0f);
    itemRect.pivot = glm::vec2(0.5f, 1.0f);
    // Rows hang down from the top edge of the content: row 3 at 40 pixels and scale 2 sits at -60
    // units.
    itemRect.anchoredPosition = glm::vec2(0.0f, -static_cast<float>(i) * itemPixels / scale);
    itemRect.sizeDelta = glm::vec2(0.0f, itemPixels / scale);
    auto& itemImage = item.addComponent<Image>();
    itemImage.color = static_cast<int>(i) == value_ ? selectedItemColor : glm::vec4(0.0f);
    itemImage.sprite = options[i].sprite;
    item.addComponent<DropdownItem>(*this, static_cast<int>(i));

    // The label has no pointer target of its own, so a click that lands on it is passed up to the
    // item.
    Node& label = s.createNode("Label", &item);
    label.addComponent<RectTransform>().stretch(10.0f);
    auto& text = label.addComponent<Text>();
    text.text = options[i].text;
    text.fontSize = fontSize;
    text.color = itemTextColor;
    text.alignment = TextAnchor::MiddleLeft;
    text.wordWrap = false;
}

void Dropdown::hide() {
    discard(list_);
    discard(blocker_);
}

void Dropdown::chooseFromList(int index) {
    // Choosing the current entry again notifies nobody but still closes the list.
    setValue(index);
    hide();
}

void Dropdown::onDisable() {
    Selectable::onDisable();
    // The list hangs under the canvas, not under this node, so it would stay on screen when the
    // dropdown is disabled.
    hide();
}

void Dropdown::onDestroy() {
    hide();
}

}  // namespace engine
