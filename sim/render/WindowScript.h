#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace sim::render {

// Drives a window as a person would, for tests under a virtual display: the
// file named by BRANTEL_WINDOW_SCRIPT, one step a line ('#' starts a comment):
//   key NAME down|up   a key event (SDL key name: W, Space, Left Shift, E)
//   wait N             let N game ticks pass
//   frames N           let N frames pass
//   console LINE       a host console line, on the game thread
//   screenshot FILE    the window as shown
//   print              "car X Y Z SPEED" of the local car on standard output
//   quit               close the window
struct WindowStep {
	enum class Kind { Key, Wait, Frames, Console, Screenshot, Print, Quit };
	Kind kind = Kind::Quit;
	std::string text;  // key name, console line or file
	bool down = false; // key
	long count = 0;    // wait, frames
	int line = 0;
};

// The steps of the file, or the reason (FILE:LINE) it cannot be read.
bool readWindowScript(const std::filesystem::path& file, std::vector<WindowStep>& steps, std::string& error);

} // namespace sim::render
