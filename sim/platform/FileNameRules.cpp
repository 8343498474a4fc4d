/*
 * Tells Windows device names apart by comparing the part of a name before its first dot with each
 * reserved name, ignoring ASCII case.
 */
#include "sim/platform/FileNameRules.h"

#include <array>

namespace sim {

namespace {
// Only ASCII a to z are raised; every other byte, including UTF-8, stays as it is.
char upper(char c) {
	return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameLetters(std::string_view a, std::string_view b) {
	if (a.size() != b.size()) {
		return false;
	}
	for (std::size_t i = 0; i < a.size(); ++i) {
		if (upper(a[i]) != upper(b[i])) {
			return false;
		}
	}
	return true;
}
} // namespace

bool isWindowsDeviceName(std::string_view name) {
	// The device is the part before the first dot.
	const std::string_view stem = name.substr(0, name.find('.'));
	constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
	for (std::string_view device : kDevices) {
		if (sameLetters(stem, device)) {
			return true;
		}
	}
	// "lpt7.log" matches; "COM10" has a five-letter stem and does not.
	const bool numbered = stem.size() == 4 && stem[3] >= '0' && stem[3] <= '9';
	return numbered && (sameLetters(stem.substr(0, 3), "COM") || sameLetters(stem.substr(0, 3), "LPT"));
}

} // namespace sim
