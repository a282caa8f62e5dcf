# Settings of the web build (the web preset: emscripten's compiler), included by the top
# CMakeLists.txt before anything is defined. The libraries come from build/web-deps/prefix,
# made once by tools/web-deps.sh (make web runs it).
set(BUILD_SHARED_LIBS OFF)
set(SAURHUNT_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "The web libraries built by tools/web-deps.sh")
if(NOT EXISTS "${SAURHUNT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in ${SAURHUNT_WEB_PREFIX}: run tools/web-deps.sh (make web does)")
endif()
include_directories(SYSTEM "${SAURHUNT_WEB_PREFIX}/include")
link_directories("${SAURHUNT_WEB_PREFIX}/lib")

# Exceptions as wasm instructions (Chrome 95+, Safari 15.2+) and tail calls (Chrome 112+,
# Firefox 121+, Safari 18.2+), which a sequence handing over to another needs. No threads:
# a page with them needs cross-origin isolation.
add_compile_options(-fwasm-exceptions -mtail-call
                    $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fwasm-exceptions -mtail-call)

# The header-only libraries the desktop build finds as packages.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(glm::glm INTERFACE IMPORTED)
add_library(SDL2::SDL2 INTERFACE IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${SAURHUNT_WEB_PREFIX}/include/SDL2"
  INTERFACE_LINK_LIBRARIES "${SAURHUNT_WEB_PREFIX}/lib/libSDL2.a")
