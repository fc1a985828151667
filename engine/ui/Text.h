#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text label. Only the layout data lives here: the renderer measures and draws the
// glyphs inside the widget's rectangle.
//
// Labels do not catch the pointer unless asked: a caption over a touch zone must not
// swallow the press meant for the zone.
class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    std::string text;        // UTF-8
    float fontSize = 24.0f;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;
    bool bold = false;
};

}  // namespace engine
