// screenshot_probe FILE.png R G B TOLERANCE [X0 Y0 X1 Y1]: finds the pixels
// of one colour in a screenshot (each channel within TOLERANCE), optionally
// inside a rectangle, and prints "COUNT CX CY": how many, and their centre.
// Window tests use it to see where something was drawn.
#include <stb_image.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {
bool number(const char* text, long& value) {
	const std::string_view s(text);
	const auto [end, failure] = std::from_chars(s.data(), s.data() + s.size(), value);
	return failure == std::errc() && end == s.data() + s.size();
}
} // namespace

int main(int argc, char** argv) {
	if (argc != 6 && argc != 10) {
		std::fprintf(stderr, "usage: screenshot_probe FILE.png R G B TOLERANCE [X0 Y0 X1 Y1]\n");
		return 2;
	}
	long want[4] = {};
	long box[4] = {0, 0, 1L << 30, 1L << 30};
	for (int i = 0; i < 4; ++i)
		if (!number(argv[2 + i], want[i])) {
			std::fprintf(stderr, "screenshot_probe: \"%s\" is not a whole number\n", argv[2 + i]);
			return 2;
		}
	for (int i = 0; argc == 10 && i < 4; ++i)
		if (!number(argv[6 + i], box[i])) {
			std::fprintf(stderr, "screenshot_probe: \"%s\" is not a whole number\n", argv[6 + i]);
			return 2;
		}
	int width = 0, height = 0, channels = 0;
	unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 3);
	if (pixels == nullptr) {
		std::fprintf(stderr, "screenshot_probe: cannot read %s: %s\n", argv[1], stbi_failure_reason());
		return 2;
	}
	long count = 0;
	double sumX = 0, sumY = 0;
	for (long y = std::max(box[1], 0L); y < std::min(box[3], static_cast<long>(height)); ++y) {
		for (long x = std::max(box[0], 0L); x < std::min(box[2], static_cast<long>(width)); ++x) {
			const unsigned char* p = pixels + (y * width + x) * 3;
			bool match = true;
			for (int c = 0; c < 3; ++c) match = match && std::labs(static_cast<long>(p[c]) - want[c]) <= want[3];
			if (!match) continue;
			++count;
			sumX += static_cast<double>(x);
			sumY += static_cast<double>(y);
		}
	}
	stbi_image_free(pixels);
	if (count == 0) {
		std::printf("0 -1 -1\n");
	} else {
		std::printf("%ld %.1f %.1f\n", count, sumX / static_cast<double>(count), sumY / static_cast<double>(count));
	}
	return 0;
}
