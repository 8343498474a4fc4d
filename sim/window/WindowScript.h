#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "sim/text/Refused.h"

namespace sim::render {

// Drives a window as a person would, for tests under a virtual display: the
// file named by BRANTEL_WINDOW_SCRIPT, one step a line ('#' starts a comment):
//   key NAME down|up   a key event (SDL key name: W, Space, Left Shift, E)
//   tap NAME           the key pressed and released within one frame, as a
//                      quick typist or a key-sending tool does
//   wait N             let N game ticks pass
//   frames N           let N frames pass
//   console LINE       a host console line, on the game thread
//   screenshot FILE    the window as shown
//   print              "car X Y Z SPEED yaw YAW boost BOOST" of the local car, then "ball X Y Z
//                      SPEED" of the first ball, on standard output
//   type TEXT          TEXT typed as characters into whatever has the keyboard
//   mouse X Y          the mouse pointer moved to X Y (pixels, from the top left)
//   click [X Y]        a left click, where the pointer is or at X Y
//   button down|up|tap the left mouse button pressed or released where the
//                      pointer is (a click held as long as the steps between),
//                      or both within one frame
//   wheel N            the mouse wheel turned N notches (negative: towards you)
//   camera car|ball|arena  the camera that fills the frame
//   quit               close the window
// Mouse steps and typing let a few frames pass before the next step, so the
// windows have seen them.
struct WindowStep {
	enum class Kind { Key, Tap, Wait, Frames, Console, Screenshot, Print, Type, MouseMove, MouseButton, MouseTap, Wheel, Camera, Quit };
	Kind kind = Kind::Quit;
	std::string text; // key name, console line, file, typed text or camera
	bool down = false; // key, mouse button
	long count = 0; // wait, frames, wheel notches
	int x = 0, y = 0; // mouse
	int line = 0;
};

// The steps of the file; Refused with the reason (FILE:LINE) it cannot be read.
std::vector<WindowStep> readWindowScript(const std::filesystem::path& file);

} // namespace sim::render
