# What the browser build links instead of the desktop's Debian libraries. scripts/web fills
# JS_WEB_DEPS: Debian's Bullet source (the same release the desktop links) and the
# header-only libraries, which are used as they are.
set(JS_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "Sources prepared by scripts/web")
set(JS_BULLET_SOURCE "${JS_WEB_DEPS}/bullet/src")
if(NOT EXISTS "${JS_BULLET_SOURCE}/btBulletDynamicsCommon.h")
  message(FATAL_ERROR "No Bullet source in ${JS_BULLET_SOURCE}: run scripts/web")
endif()

# Only these folders of the host's /usr/include: the rest (libc above all) belongs to the
# host and must not shadow emscripten's own.
set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
foreach(dir glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} missing: run scripts/web")
  endif()
  file(MAKE_DIRECTORY "${host_headers}")
  if(NOT EXISTS "${host_headers}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${host_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()
add_library(js_host_headers INTERFACE)
target_include_directories(js_host_headers SYSTEM INTERFACE "${host_headers}")
add_library(glm::glm ALIAS js_host_headers)
add_library(nlohmann_json::nlohmann_json ALIAS js_host_headers)

# Bullet in single precision, as Debian builds the desktop's, from its three unity sources.
add_library(js_bullet STATIC
  "${JS_BULLET_SOURCE}/btLinearMathAll.cpp"
  "${JS_BULLET_SOURCE}/btBulletCollisionAll.cpp"
  "${JS_BULLET_SOURCE}/btBulletDynamicsAll.cpp")
target_include_directories(js_bullet SYSTEM PUBLIC "${JS_BULLET_SOURCE}")
target_compile_options(js_bullet PRIVATE -w)
set(BULLET_INCLUDE_DIRS "${JS_BULLET_SOURCE}")
set(BULLET_LIBRARIES js_bullet)

# C++ exceptions are caught in the game (bad files, bad input): keep them working.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
