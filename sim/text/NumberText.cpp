#include "sim/text/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sim/text/Refused.h"
#include "sim/text/TextEscape.h"

namespace sim {

namespace {

// A whole number of at most seven digits, with or without a sign, is exactly
// a float: what strtof would give, without its cost. The game's rules get
// one every tick in the air.
bool readSmallInteger(std::string_view text, float& value) {
	const bool negative = text.front() == '-';
	const std::size_t first = text.front() == '-' || text.front() == '+' ? 1 : 0;
	if (text.size() == first || text.size() - first > 7) {
		return false;
	}
	std::int32_t n = 0;
	for (std::size_t i = first; i < text.size(); ++i) {
		const char c = text[i];
		if (c < '0' || c > '9') {
			return false;
		}
		n = n * 10 + (c - '0');
	}
	// Negated as a float, so that "-0" is minus zero as strtof has it.
	value = negative ? -static_cast<float>(n) : static_cast<float>(n);
	return true;
}

} // namespace

std::optional<float> readFloat(std::string_view text) {
	if (text.empty()) {
		return std::nullopt;
	}
	if (float value = 0.0f; readSmallInteger(text, value)) {
		return value;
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
