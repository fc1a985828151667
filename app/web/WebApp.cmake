# The browser build of the executable: jugglestage.js + .wasm + .data (the assets and the
# font, packed), loaded by web/index.html. The desktop's SDL, epoxy, FreeType, window and
# command-line runners stay out; app/web/ holds the browser's platform layer instead.
set(desktop_only "main|App|Window|PlatformShell|InputMapper|GamepadMapper|ServeCommand|HeadlessRunner|Screenshot|OffscreenRenderer|ReplayCommand|GifAnimation")
js_sources(APP_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX ".*/app/(${desktop_only})\\.cpp$")
list(FILTER APP_SOURCES EXCLUDE REGEX ".*/(render/FreeTypeRasterizer|web/WebMain)\\.cpp$")
add_library(app_core STATIC ${APP_SOURCES})
js_include_roots(app_core app)
target_link_libraries(app_core PUBLIC scene)
target_compile_definitions(app_core PUBLIC JS_FONT_PATH="/fonts/DejaVuSans.ttf")

set(font "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
add_executable(jugglestage ${CMAKE_CURRENT_SOURCE_DIR}/web/WebMain.cpp)
target_link_libraries(jugglestage PRIVATE app_core)
set_target_properties(jugglestage PROPERTIES SUFFIX ".js")
target_link_options(jugglestage PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=[callMain,FS,IDBFS,addRunDependency,removeRunDependency]
  -sINVOKE_RUN=0
  -lopenal -lidbfs.js
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  "--preload-file=${font}@/fonts/DejaVuSans.ttf")
set_property(TARGET jugglestage APPEND PROPERTY LINK_DEPENDS ${font})
