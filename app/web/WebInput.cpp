/*
 * Turns the browser's events into engine input. The constructor registers static callbacks with
 * this object as their user data; they convert positions with toPixels() and pass fingers, mouse
 * buttons and keys to the InputEvents object, while wheel travel, typed text and tilt go straight
 * to engine::Input. Loss of focus and a hidden page also reach engine::Application. Positions
 * depend on the sizes last given to setCanvasMetrics(), so these must be set before events are
 * converted.
 */
#include "app/web/WebInput.h"

#include <cstring>
#include <optional>

#include <emscripten/html5.h>

#include "engine/core/Application.h"
#include "engine/input/Input.h"

namespace app {
namespace {

constexpr const char* CANVAS = "#canvas";
constexpr float STANDARD_GRAVITY = 9.80665f;

// Works from the key's physical position, not the letter its layout prints; keys outside the
// letters and the table give nullopt.
std::optional<engine::Key> mapKey(const EmscriptenKeyboardEvent& e) {
    using engine::Key;
    const char* code = e.code;
    // The letters of engine::Key must be consecutive: "KeyC" becomes Key::A + 2. The tests run
    // left to right, so code[4] is read only once four characters are known to be there.
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == 0)
        return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
    static const struct {
        const char* code;
        Key key;
    } named[] = {{"Space", Key::Space},
                 {"Escape", Key::Escape},
                 {"Enter", Key::Return},
                 {"NumpadEnter", Key::Return},
                 {"Backspace", Key::Backspace},
                 {"Tab", Key::Tab},
                 {"ArrowLeft", Key::Left},
                 {"ArrowRight", Key::Right},
                 {"ArrowUp", Key::Up},
                 {"ArrowDown", Key::Down},
                 {"F11", Key::F11}};
    for (const auto& n : named)
        if (std::strcmp(code, n.code) == 0) return n.key;
    return std::nullopt;
}

// One printable character in UTF-8; named keys ("Enter", "Shift") are longer words.
bool isCharacter(const char* utf8) {
    const auto lead = static_cast<unsigned char>(utf8[0]);
    if (lead < 0x20 || lead == 0x7f) return false;
    // The lead byte tells how long the character should be: "é" starts with 0xC3 and needs 2
    // bytes, which it has. "Enter" starts with a one-byte letter but is 5 long, so it is refused.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    return std::strlen(utf8) == length;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto& self = *static_cast<WebInput*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that are merely resting; without this test a second finger's
        // touch would send the first one down again.
        if (!t.isChanged) continue;
        const glm::vec2 at = self.toPixels(t.targetX, t.targetY);
        // Touch end and touch cancel both fall to the last branch, so a finger the system takes
        // away is lifted too.
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
            self.events().fingerDown(t.identifier, at, 1.0f);
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
            self.events().fingerMoved(t.identifier, at, 1.0f);
        else
            self.events().fingerUp(t.identifier, at, 1.0f);
    }
    // Taken by the game: no scrolling, zooming or emulated mouse clicks after a touch.
    return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto& self = *static_cast<WebInput*>(user);
    const glm::vec2 at = self.toPixels(e->targetX, e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        self.events().mouseMoved(at);
        return EM_FALSE;
    }
    // Button 0 is the main one; the others stay with the browser.
    if (e->button != 0) return EM_FALSE;
    self.events().mouseButton(type == EMSCRIPTEN_EVENT_MOUSEDOWN, at);
    return EM_TRUE;
}

// Browsers count downward travel as positive, so y is negated: a deltaY of 100 scrolls by -1.
EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void* user) {
    auto& self = *static_cast<WebInput*>(user);
    // A notch is about 100 CSS pixels of wheel travel in browsers.
    self.input().addMouseScroll(
        glm::vec2(static_cast<float>(e->deltaX / 100.0), static_cast<float>(-e->deltaY / 100.0)));
    return EM_TRUE;
}

// One press can give both a key event and text: "a" sends Key::A and then the character. Ctrl and
// Meta combinations add no text.
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    auto& self = *static_cast<WebInput*>(user);
    const auto key = mapKey(*e);
    if (key) self.events().key(*key, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat != 0);
    // Typed text for a focused field: the key's character, when it is one ("a", "é").
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && !e->ctrlKey && !e->metaKey && isCharacter(e->key))
        self.input().addText(e->key);
    // Keep the page from scrolling with the arrows and space; leave the browser's own keys.
    return key && *key != engine::Key::F11 ? EM_TRUE : EM_FALSE;
}

EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* e, void* user) {
    // A device may report motion without gravity, and then there is no tilt to read.
    if (!(e->supportedFields &
          EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY))
        return EM_FALSE;
    static_cast<WebInput*>(user)->tilt(e->accelerationIncludingGravityX,
                                       e->accelerationIncludingGravityY,
                                       e->accelerationIncludingGravityZ);
    return EM_FALSE;
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* user) {
    // Keys and fingers let go while the page is out of focus may send no event here, so they are
    // released now, before the application hears of the change.
    if (type == EMSCRIPTEN_EVENT_BLUR) static_cast<WebInput*>(user)->events().releaseAll();
    engine::Application::focus(type != EMSCRIPTEN_EVENT_BLUR);
    return EM_FALSE;
}

// A hidden page is a paused app: the game saves, as it does when a phone sends it away.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    if (e->hidden) static_cast<WebInput*>(user)->events().releaseAll();
    engine::Application::pause(e->hidden != 0);
    return EM_FALSE;
}

}  // namespace

// The callbacks hold this address, so the object must not move while they are registered. Keys are
// heard on the window, so the canvas needs no focus of its own.
WebInput::WebInput(engine::Input& input) : input_(input), events_(input) {
    void* self = this;
    emscripten_set_touchstart_callback(CANVAS, self, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(CANVAS, self, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(CANVAS, self, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(CANVAS, self, EM_FALSE, onTouch);
    emscripten_set_mousedown_callback(CANVAS, self, EM_FALSE, onMouse);
    emscripten_set_mousemove_callback(CANVAS, self, EM_FALSE, onMouse);
    // Let go anywhere: a press that leaves the canvas still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_FALSE, onMouse);
    emscripten_set_wheel_callback(CANVAS, self, EM_FALSE, onWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, onKey);
    emscripten_set_devicemotion_callback(self, EM_FALSE, onMotion);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, onFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, onFocus);
    emscripten_set_visibilitychange_callback(self, EM_FALSE, onVisibility);
}

WebInput::~WebInput() {
    // Removes every listener registered through Emscripten's HTML5 interface, not just the ones
    // set above.
    emscripten_html5_remove_all_event_listeners();
}

void WebInput::setCanvasMetrics(glm::vec2 cssSize, glm::ivec2 pixelSize) {
    // At least 1 in each direction, so toPixels() does not divide by zero while the canvas is
    // collapsed.
    cssSize_ = glm::max(cssSize, glm::vec2(1.0f));
    pixelSize_ = glm::max(glm::vec2(pixelSize), glm::vec2(1.0f));
    input_.setScreenSize(pixelSize.x, pixelSize.y);
}

// With a 400 by 300 canvas and an 800 by 600 buffer the scale is 2: the CSS point (100, 50)
// becomes (200, 500), since y is counted from the bottom.
glm::vec2 WebInput::toPixels(double cssX, double cssY) const {
    const glm::vec2 scale = pixelSize_ / cssSize_;
    return glm::vec2(static_cast<float>(cssX) * scale.x,
                     pixelSize_.y - static_cast<float>(cssY) * scale.y);
}

void WebInput::tilt(double x, double y, double z) {
    // Support is declared at the first reading, not at startup; the two touch capabilities are
    // passed back as they were.
    if (!input_.accelerometerSupported())
        input_.setCapabilities(input_.touchSupported(), input_.touchPressureSupported(), true);
    // The browser reports the push against gravity (+9.8 up); the game reads gravity's
    // pull in g, (0, -1, 0) for a phone held upright.
    input_.setAcceleration(
        -glm::vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) /
        STANDARD_GRAVITY);
}

}  // namespace app
