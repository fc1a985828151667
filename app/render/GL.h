#pragma once

// OpenGL for the renderer: through libepoxy on the desktop, WebGL 2 (OpenGL ES 3.0) in the
// browser. Everything the renderer calls exists in both.
#ifdef JS_WEB
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
