/*
 * Sends hand-made SDL events through an InputMapper and checks what the engine Input then reports
 * for mouse, touch, keys, wheel and text. The fixture holds one Input and one mapper writing to
 * it, with a window whose pixels are twice as dense as its units. Time passes only when a test
 * calls endFrame, so everything between two calls counts as one frame. Much of the checking is
 * about that boundary: presses last one frame, and a release in the same frame as its press shows
 * up on the next.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/InputMapper.h"
#include "engine/input/Input.h"

namespace {

using engine::Key;
using engine::TouchPhase;

class InputMapperTest : public ::testing::Test {
  protected:
    InputMapperTest() {
        // A high-DPI window: 640×360 window units, 1280×720 pixels.
        mapper.setWindowMetrics({640, 360}, {1280, 720});
    }
    // Positions are in window units counted from the top left, as SDL reports them, not in the
    // pixels the input works with.
    SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y running down.
    SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, float pressure = 0.5f) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = pressure;
        return e;
    }
    SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // The input closes its frame before the mapper begins the next. In the other order, whatever
    // the mapper passes on in beginFrame would fall into the frame being closed.
    void endFrame() {
        input.endFrame();
        mapper.beginFrame();
    }

    // Must stay above mapper, which is built from it: members are constructed in the order of
    // their declaration.
    engine::Input input;
    app::InputMapper mapper{input};
};

TEST_F(InputMapperTest, MouseIsThePrimaryButtonInPixelsFromTheBottomLeft) {
    EXPECT_EQ(input.screenWidth(), 1280);
    EXPECT_EQ(input.screenHeight(), 720);
    // The y axis is turned over and the units doubled: 360 - 350 = 10 units from the bottom, so
    // (10, 350) becomes pixel (20, 20).
    mapper.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 350));
    EXPECT_TRUE(input.mouseButtonDown());
    EXPECT_TRUE(input.mouseButton());
    EXPECT_EQ(input.mousePosition(), glm::vec2(20.0f, 20.0f));
    endFrame();
    // The left button is still held from the frame before; a press of the right one must not count
    // as a new primary press.
    mapper.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    EXPECT_FALSE(input.mouseButtonDown());
    mapper.handle(mouseButton(SDL_MOUSEBUTTONUP, 320, 180));
    EXPECT_TRUE(input.mouseButtonUp());
    EXPECT_FALSE(input.mouseButton());
    EXPECT_EQ(input.mousePosition(), glm::vec2(640.0f, 360.0f));
}

TEST_F(InputMapperTest, FingersBecomeTouchesWithPhasesAndPressure) {
    // SDL's id 77 becomes the small id 0. The position is 0.25 * 1280 = 320 across and (1 - 0.25)
    // * 720 = 540 up from the bottom.
    mapper.handle(finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f, 0.4f));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_TRUE(input.touchSupported());
    EXPECT_EQ(input.touches()[0].fingerId, 0);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.touches()[0].position, glm::vec2(320.0f, 540.0f));
    EXPECT_FLOAT_EQ(input.touches()[0].pressure, 0.4f);

    endFrame();
    mapper.handle(finger(SDL_FINGERDOWN, 91, 0.5f, 0.5f));
    // Moving from 0.25 to 0.3 of the width is 0.05 * 1280 = 64 pixels. The pressure is updated
    // along with the position.
    mapper.handle(finger(SDL_FINGERMOTION, 77, 0.3f, 0.25f, 0.9f));
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(64.0f, 0.0f));
    EXPECT_FLOAT_EQ(input.touches()[0].pressure, 0.9f);
    EXPECT_EQ(input.touches()[1].fingerId, 1);

    endFrame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    // A lifted finger stays in the list as Ended for the rest of this frame, so the game can react
    // to it, and is gone after the next boundary.
    mapper.handle(finger(SDL_FINGERUP, 77, 0.3f, 0.25f));
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    endFrame();
    ASSERT_EQ(input.touchCount(), 1);
    // The freed id is handed to the next finger.
    mapper.handle(finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
    // Finger 91 still holds id 1, so 0 is the lowest id free. The new touch is looked up at the
    // back, behind the one that was already there.
    EXPECT_EQ(input.touches().back().fingerId, 0);
}

// The end is held back for one frame, since a game that looks once per frame would otherwise miss
// the tap. The touch is Began in the first frame, Ended in the second and gone in the third.
TEST_F(InputMapperTest, ATapWithinOneFrameIsSeenBeganThenEnded) {
    mapper.handle(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    mapper.handle(finger(SDL_FINGERUP, 3, 0.5f, 0.5f));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    endFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    endFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

// A quick key tap or click arrives as press and release in one frame: the game sees the
// press for that frame and the release on the next, as for a press held a frame long.
TEST_F(InputMapperTest, KeysAndClicksLetGoWithinOneFrameAreReleasedTheNext) {
    mapper.handle(key(SDL_KEYDOWN, SDLK_j));
    mapper.handle(key(SDL_KEYUP, SDLK_j));
    mapper.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    mapper.handle(mouseButton(SDL_MOUSEBUTTONUP, 10, 10));
    EXPECT_TRUE(input.keyDown(Key::J));
    EXPECT_FALSE(input.keyUp(Key::J));
    EXPECT_TRUE(input.mouseButtonDown());
    EXPECT_FALSE(input.mouseButtonUp());
    endFrame();
    EXPECT_TRUE(input.keyUp(Key::J));
    EXPECT_FALSE(input.key(Key::J));
    EXPECT_TRUE(input.mouseButtonUp());
    EXPECT_FALSE(input.mouseButton());
    endFrame();
    EXPECT_FALSE(input.keyUp(Key::J));
    EXPECT_FALSE(input.mouseButtonUp());
    // Pressed, let go and pressed again within the frame: one press that goes on.
    mapper.handle(key(SDL_KEYDOWN, SDLK_j));
    // The press that follows cancels this release: the key is still down in the next frame and no
    // keyUp is reported.
    mapper.handle(key(SDL_KEYUP, SDLK_j));
    mapper.handle(key(SDL_KEYDOWN, SDLK_j));
    endFrame();
    EXPECT_TRUE(input.key(Key::J));
    EXPECT_FALSE(input.keyUp(Key::J));
}

TEST_F(InputMapperTest, KeysMapAndRepeatsAreNotNewPresses) {
    struct Case {
        SDL_Keycode sym;
        Key key;
    };
    const Case cases[] = {
        {SDLK_a, Key::A},           {SDLK_z, Key::Z},           {SDLK_SPACE, Key::Space},
        {SDLK_ESCAPE, Key::Escape}, {SDLK_RETURN, Key::Return}, {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_LEFT, Key::Left},     {SDLK_RIGHT, Key::Right},   {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},     {SDLK_F11, Key::F11}};
    for (const Case& c : cases) {
        mapper.handle(key(SDL_KEYDOWN, c.sym));
        EXPECT_TRUE(input.keyDown(c.key)) << c.sym;
        endFrame();
        // A held key makes the system send further key-down events marked as repeats. They must
        // leave the key held without reporting a new press.
        mapper.handle(key(SDL_KEYDOWN, c.sym, true));
        EXPECT_FALSE(input.keyDown(c.key)) << c.sym;
        EXPECT_TRUE(input.key(c.key)) << c.sym;
        mapper.handle(key(SDL_KEYUP, c.sym));
        EXPECT_TRUE(input.keyUp(c.key)) << c.sym;
        endFrame();
    }
    // Keys the game has no use for map to an empty optional rather than to some default key.
    EXPECT_FALSE(app::InputMapper::mapKey(SDLK_F1).has_value());
}

TEST_F(InputMapperTest, LosingFocusLetsGoOfEverything) {
    mapper.handle(key(SDL_KEYDOWN, SDLK_SPACE));
    mapper.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1));
    // Takes effect at once, even though both presses came in this same frame; an ordinary release
    // would wait for the next one.
    mapper.releaseAll();
    EXPECT_FALSE(input.key(Key::Space));
    EXPECT_FALSE(input.mouseButton());
}

TEST_F(InputMapperTest, TheWheelScrollsInNotches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    mapper.handle(e);
    // A flipped wheel reports its direction reversed, so its 1 counts as -1. Both events fall in
    // one frame and add up: 2 - 1 = 1.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    e.wheel.y = 1;
    mapper.handle(e);
    EXPECT_EQ(input.mouseScrollDelta(), glm::vec2(0.0f, 1.0f));
}

TEST_F(InputMapperTest, TypedTextReachesTheInput) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The text is "h" and a two-byte UTF-8 character, which must arrive byte for byte. SDL keeps
    // it in a fixed array inside the event, so it is copied in with the size as a bound.
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", "h\xC3\xA9");
    mapper.handle(e);
    EXPECT_EQ(input.textInput(), "h\xC3\xA9");
}

}  // namespace
