/*
 * Turns a window script file into a flat list of WindowStep values, one source line at a time, for
 * the window to run in order. Text after a '#' is dropped and blank lines are skipped; the first
 * word of a line picks the step kind and the trimmed rest is its argument. Steps whose effect
 * takes time to reach the window (button, type, mouse, click, wheel) are followed by an added
 * Frames step that waits one or a few frames. A malformed line throws Refused naming the file and
 * line.
 */
#include "sim/window/WindowScript.h"

#include <charconv>
#include <optional>
#include <sstream>

#include "sim/platform/WholeFile.h"
#include "sim/render/ViewCamera.h"
#include "sim/text/Trim.h"

namespace sim::render {
namespace {

// Needs a whole non-negative number filling the word: "12" passes, while "12x", "-3" and "" fail;
// count may be changed even when false is returned.
bool parseCount(const std::string& word, long& count) {
	const auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), count);
	return failure == std::errc() && end == word.data() + word.size() && count >= 0;
}

// Like parseCount but signed, so "-5" passes; used for wheel notches and pixel coordinates.
bool parseNumber(const std::string& word, long& value) {
	const auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), value);
	return failure == std::errc() && end == word.data() + word.size();
}

// "X Y" as two whole pixel numbers inside a sane range.
bool parsePoint(const std::string& text, int& x, int& y) {
	std::istringstream words(text);
	std::string a, b, extra;
	words >> a >> b;
	// Exactly two words are allowed: a third fails here, and a missing one leaves an empty word
	// that parseNumber rejects.
	if (words >> extra) {
		return false;
	}
	long lx = 0, ly = 0;
	// Each coordinate must lie between 0 and 100000, which keeps the casts to int below from
	// overflowing.
	if (!parseNumber(a, lx) || !parseNumber(b, ly) || lx < 0 || ly < 0 || lx > 100000 || ly > 100000) {
		return false;
	}
	x = static_cast<int>(lx);
	y = static_cast<int>(ly);
	return true;
}

// A pause of `frames` frames after a step, so its effect lands first.
WindowStep settle(long frames, int line) {
	WindowStep step;
	step.kind = WindowStep::Kind::Frames;
	step.count = frames;
	step.line = line;
	return step;
}

// X needs a round trip or two before a warped pointer shows in the window.
constexpr long kMouseSettleFrames = 3;

// A window script may come with Windows line ends.
constexpr std::string_view kBlanks = " \t\r";

} // namespace

std::vector<WindowStep> readWindowScript(const std::filesystem::path& file) {
	std::vector<WindowStep> steps;
	std::istringstream in(readWholeFile(file, kMaxLineFileSize).text);
	std::string raw;
	int lineNumber = 0;
	while (std::getline(in, raw)) {
		++lineNumber;
		// A '#' anywhere starts a comment, even inside a console or type argument.
		const std::string line = trimmed(raw.substr(0, raw.find('#')), kBlanks);
		if (line.empty()) {
			continue;
		}
		std::istringstream words(line);
		std::string command;
		words >> command;
		// The line is already trimmed, so the command word starts at offset 0; cutting off its
		// length leaves the argument with its inner spacing kept.
		const std::string rest = trimmed(line.substr(command.size()), kBlanks);
		WindowStep step;
		step.line = lineNumber;
		const auto refused = [&](const std::string& why) {
			return Refused(file.string() + ":" + std::to_string(lineNumber) + ": " + why);
		};
		if (command == "key") {
			// The state is the last space-separated word, so a key name may hold spaces: "key Left
			// Shift down" names "Left Shift"; "key down" has no space and is refused.
			const auto space = rest.find_last_of(' ');
			const std::string state = space == std::string::npos ? "" : rest.substr(space + 1);
			if (state != "down" && state != "up") {
				throw refused("usage: key NAME down|up");
			}
			step.kind = WindowStep::Kind::Key;
			step.text = trimmed(rest.substr(0, space), kBlanks);
			step.down = state == "down";
		} else if (command == "tap") {
			if (rest.empty()) {
				throw refused("usage: tap NAME");
			}
			step.kind = WindowStep::Kind::Tap;
			step.text = rest;
		} else if (command == "button") {
			if (rest != "down" && rest != "up" && rest != "tap") {
				throw refused("usage: button down|up|tap");
			}
			// "tap" becomes one MouseTap step, and down is true only for "down", so "up" gives a
			// release.
			step.kind = rest == "tap" ? WindowStep::Kind::MouseTap : WindowStep::Kind::MouseButton;
			step.down = rest == "down";
			steps.push_back(step);
			steps.push_back(settle(1, lineNumber));
			continue;
		} else if (command == "wait" || command == "frames") {
			if (!parseCount(rest, step.count)) {
				throw refused("usage: " + command + " N");
			}
			// wait counts game ticks and frames counts drawn frames; both need N of at least 0.
			step.kind = command == "wait" ? WindowStep::Kind::Wait : WindowStep::Kind::Frames;
		} else if (command == "console") {
			if (rest.empty()) {
				throw refused("usage: console LINE");
			}
			step.kind = WindowStep::Kind::Console;
			step.text = rest;
		} else if (command == "camera") {
			// The camera name is only checked here, and the window looks it up again when it runs
			// the step.
			if (!render::cameraModeNamed(rest)) {
				throw refused("usage: camera car|ball|arena");
			}
			step.kind = WindowStep::Kind::Camera;
			step.text = rest;
		} else if (command == "screenshot") {
			if (rest.empty()) {
				throw refused("usage: screenshot FILE");
			}
			step.kind = WindowStep::Kind::Screenshot;
			step.text = rest;
		} else if (command == "type") {
			if (rest.empty()) {
				throw refused("usage: type TEXT");
			}
			step.kind = WindowStep::Kind::Type;
			step.text = rest;
			steps.push_back(step);
			steps.push_back(settle(1, lineNumber));
			continue;
		} else if (command == "mouse") {
			if (!parsePoint(rest, step.x, step.y)) {
				throw refused("usage: mouse X Y (whole pixels from the top left)");
			}
			step.kind = WindowStep::Kind::MouseMove;
			steps.push_back(step);
			steps.push_back(settle(kMouseSettleFrames, lineNumber));
			continue;
		} else if (command == "click") {
			if (!rest.empty()) {
				WindowStep move = step;
				if (!parsePoint(rest, move.x, move.y)) {
					throw refused("usage: click [X Y]");
				}
				move.kind = WindowStep::Kind::MouseMove;
				steps.push_back(move);
				steps.push_back(settle(kMouseSettleFrames, lineNumber));
			}
			// Pressed for one frame, released in the next, as a quick click is.
			step.kind = WindowStep::Kind::MouseButton;
			// A click becomes an optional move with its settle, then a press, one frame, a release
			// and one frame: up to six steps from one line.
			step.down = true;
			steps.push_back(step);
			steps.push_back(settle(1, lineNumber));
			step.down = false;
			steps.push_back(step);
			steps.push_back(settle(1, lineNumber));
			continue;
		} else if (command == "wheel") {
			// Signed notches from -100 to 100 with zero refused, so "wheel -3" gives a count of
			// -3.
			if (!parseNumber(rest, step.count) || step.count == 0 || step.count < -100 || step.count > 100) {
				throw refused("usage: wheel N (notches, -100 … 100, not 0)");
			}
			step.kind = WindowStep::Kind::Wheel;
			steps.push_back(step);
			steps.push_back(settle(1, lineNumber));
			continue;
		} else if (command == "print" && rest.empty()) {
			step.kind = WindowStep::Kind::Print;
		} else if (command == "quit" && rest.empty()) {
			step.kind = WindowStep::Kind::Quit;
		} else {
			throw refused("unknown step \"" + line + "\"");
		}
		steps.push_back(std::move(step));
	}
	return steps;
}

} // namespace sim::render
