// Where SDL is part of the build, its scancodes and ours agree.
#include "sim/render/BackendKeys.h"

#include <SDL_scancode.h>

namespace sim::render::backend_keys {
static_assert(kA == SDL_SCANCODE_A);
static_assert(kEnter == SDL_SCANCODE_RETURN);
static_assert(kF2 == SDL_SCANCODE_F2);
static_assert(kF4 == SDL_SCANCODE_F4);
static_assert(kF6 == SDL_SCANCODE_F6);
static_assert(kC == SDL_SCANCODE_C);
static_assert(kMinus == SDL_SCANCODE_MINUS);
static_assert(kEquals == SDL_SCANCODE_EQUALS);
static_assert(kKeypadMinus == SDL_SCANCODE_KP_MINUS);
static_assert(kKeypadPlus == SDL_SCANCODE_KP_PLUS);
} // namespace sim::render::backend_keys
