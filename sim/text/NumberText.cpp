#include "sim/text/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "sim/text/Refused.h"
#include "sim/text/TextEscape.h"

namespace sim {

std::optional<float> readFloat(std::string_view text) {
	if (text.empty()) {
		return std::nullopt;
	}
	const std::string terminated(text);
	char* end = nullptr;
	// strtof reports a range error both for a number too large (it returns
	// infinity) and for one that rounds into the subnormal range or to zero
	// (it returns that value): only the first is not a float.
	const float f = std::strtof(terminated.c_str(), &end);
	if (end != terminated.c_str() + terminated.size() || !std::isfinite(f)) {
		return std::nullopt;
	}
	return f;
}

float readFloatField(std::string_view text, std::string_view what) {
	const std::optional<float> f = readFloat(text);
	if (!f) {
		throw Refused(std::string(what) + ": " + shownArg(text) + " is not a finite number");
	}
	return *f;
}

bool readBoolField(std::string_view text, std::string_view what) {
	if (text == "1" || text == "0") {
		return text == "1";
	}
	throw Refused(std::string(what) + ": " + shownArg(text) + " must be 0 or 1");
}

} // namespace sim
