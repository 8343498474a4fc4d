#pragma once

namespace sim::render {

// The key indices the window's backend hands Dear ImGui (SDL scancodes), for
// code that presses or reads keys whether or not SDL is part of the build.
namespace backend_keys {
inline constexpr int kA = 4;
inline constexpr int kC = 6;
inline constexpr int kEnter = 40;
inline constexpr int kF2 = 59;
inline constexpr int kF4 = 61;
inline constexpr int kF6 = 63;
inline constexpr int kMinus = 45;
inline constexpr int kEquals = 46;
inline constexpr int kKeypadMinus = 86;
inline constexpr int kKeypadPlus = 87;
} // namespace backend_keys

} // namespace sim::render
