#include "src/ui/ValueTooltip.h"

#include <imgui.h>

#include <cstdio>

#include "src/ui/SpeedUnits.h"

namespace {

// The longest prefix is under 40 characters and "%f" of the largest float
// about 46; the buffer holds both with room to spare, and snprintf cuts
// rather than overruns if a prefix ever grows.
constexpr int kTooltipCapacity = 160;

void showText(const char* text) {
	// The composed text goes out as it is, never as a format.
	ImGui::SetTooltip("%s", text);
}

} // namespace

void ValueTooltip::show(int value) const {
	char text[kTooltipCapacity];
	if (form == ValueForm::Speed) {
		std::snprintf(text, sizeof text, "%s%f km/h", prefix, static_cast<double>(speedInKmh(value)));
	} else {
		std::snprintf(text, sizeof text, "%s%d", prefix, value);
	}
	showText(text);
}

void ValueTooltip::show(float value) const {
	char text[kTooltipCapacity];
	std::snprintf(text, sizeof text, "%s%.*f", prefix, decimals, static_cast<double>(value));
	showText(text);
}
