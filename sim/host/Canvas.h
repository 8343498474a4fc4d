#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/host/wrappers/WrapperStructs.h"

namespace sim {

// A decoded picture, shared by the image that loaded it and every canvas
// command that drew it.
struct Picture {
	std::string path;
	int width = 0;
	int height = 0;
	std::vector<unsigned char> rgba; // width * height * 4 bytes, rows top to bottom
};

struct CanvasColor {
	unsigned char r = 255, g = 255, b = 255, a = 255;
};

// One drawing call a plug-in made on the canvas, with the state it was made in.
struct CanvasCommand {
	enum class Kind { Texture, Text, Line };
	Kind kind = Kind::Line;
	CanvasColor color;
	Vector2 position; // texture and text: top-left corner; line: start
	Vector2 end; // line only
	float scale = 1.0f; // texture
	float xScale = 1.0f, yScale = 1.0f; // text
	std::string text;
	std::shared_ptr<const Picture> picture; // null when the image had not loaded
};

struct CanvasFrame {
	Vector2 size;
	std::vector<CanvasCommand> commands;
};

// The state a CanvasWrapper draws with during one drawable's call.
struct CanvasState {
	CanvasFrame* frame = nullptr;
	CanvasColor color;
	Vector2 position;
};

} // namespace sim
