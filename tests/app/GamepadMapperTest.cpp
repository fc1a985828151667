/*
 * Feeds hand-made SDL controller events to a GamepadMapper and reads the effect from the engine
 * Input it was built on, so no controller has to be connected. The button and axis helpers fill in
 * just the event fields the tests need. Presses and flicks belong to a single frame, which is why
 * the tests call endFrame between steps.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/GamepadMapper.h"
#include "engine/input/Input.h"

namespace {

using engine::Key;

SDL_Event button(Uint32 type, Uint8 which) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = which;
    return e;
}

// Takes a deflection from -1 to 1 and scales it to SDL's 16-bit range. The cast drops the
// fraction: 0.5 gives 16383, slightly under half, so the tilt is compared with a tolerance.
SDL_Event axis(Uint8 which, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = which;
    e.caxis.value = static_cast<Sint16>(value * 32767.0f);
    return e;
}

// The face buttons and shoulders are the six throws' keys, Start the back key.
TEST(GamepadMapper, ButtonsPressTheThrowKeys) {
    const struct {
        Uint8 button;
        Key key;
    } cases[] = {{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::D},
                 {SDL_CONTROLLER_BUTTON_X, Key::A},
                 {SDL_CONTROLLER_BUTTON_A, Key::S},
                 {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::J},
                 {SDL_CONTROLLER_BUTTON_B, Key::L},
                 {SDL_CONTROLLER_BUTTON_Y, Key::K},
                 {SDL_CONTROLLER_BUTTON_START, Key::Escape}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        // A new input and mapper for each button, so no key held by one case can satisfy the next.
        engine::Input in;
        app::GamepadMapper pad(in);
        EXPECT_TRUE(pad.handle(button(SDL_CONTROLLERBUTTONDOWN, c.button)));
        EXPECT_TRUE(in.keyDown(c.key));
        EXPECT_TRUE(in.key(c.key));
        in.endFrame();
        pad.handle(button(SDL_CONTROLLERBUTTONUP, c.button));
        EXPECT_FALSE(in.key(c.key));
    }
}

// The left stick tilts; the right stick flicks once per trip out and back.
TEST(GamepadMapper, SticksTiltAndFlick) {
    engine::Input in;
    app::GamepadMapper pad(in);
    pad.handle(axis(SDL_CONTROLLER_AXIS_LEFTX, 0.5f));
    EXPECT_NEAR(in.gamepadStick().x, 0.5f, 1e-3f);
    // The result must be exactly zero, not merely small, or a stick at rest would keep tilting.
    pad.handle(axis(SDL_CONTROLLER_AXIS_LEFTX, 0.05f));
    EXPECT_EQ(in.gamepadStick().x, 0.0f) << "inside the dead zone";

    pad.handle(axis(SDL_CONTROLLER_AXIS_RIGHTY, 0.95f));  // SDL's y runs down
    EXPECT_EQ(in.gamepadFlick(), glm::ivec2(0, -1));
    in.endFrame();
    pad.handle(axis(SDL_CONTROLLER_AXIS_RIGHTY, 1.0f));
    EXPECT_EQ(in.gamepadFlick(), glm::ivec2(0)) << "held out is one flick";
    // Coming back to the centre arms the stick again; without this step the push to the left would
    // still belong to the first trip.
    pad.handle(axis(SDL_CONTROLLER_AXIS_RIGHTY, 0.0f));
    pad.handle(axis(SDL_CONTROLLER_AXIS_RIGHTX, -0.9f));
    EXPECT_EQ(in.gamepadFlick(), glm::ivec2(-1, 0));
}

}  // namespace
