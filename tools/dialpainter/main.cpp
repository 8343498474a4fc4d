// Paints the speedometer dial and writes it as a PNG.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>
#include <stb_image_write.h>

#include "tools/dialpainter/DialPicture.h"

// Reads an output path and an optional width and height (each 16 to 4096, default 256), paints the
// dial at that size and writes it as a four-channel PNG whose rows are width × 4 bytes apart; a
// failed write prints a message and exits 1.
int main(int argc, char** argv) {
	CLI::App app{"Paints the speedometer dial picture."};
	std::string output;
	int width = 256;
	int height = 256;
	app.add_option("output", output, "PNG file to write")->required();
	app.add_option("--width", width, "width in pixels")->check(CLI::Range(16, 4096));
	app.add_option("--height", height, "height in pixels")->check(CLI::Range(16, 4096));
	CLI11_PARSE(app, argc, argv);

	const dialpainter::Picture dial = dialpainter::paintDial(width, height);
	if (stbi_write_png(output.c_str(), dial.width, dial.height, 4, dial.rgba.data(), dial.width * 4) == 0) {
		std::fprintf(stderr, "dialpainter: cannot write %s\n", output.c_str());
		return 1;
	}
	return 0;
}
