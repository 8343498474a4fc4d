#include "sim/text/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <string>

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

} // namespace sim
