/*
 * Samples the local car and the game's gravity once a render frame while the host's world is held,
 * keeps the samples within a span of game ticks, and plots them when the panel is shown. draw
 * takes the sample before it checks shown_, so the history keeps filling while the panel is hidden
 * and is already full when F4 opens it. A sample without a car still carries gravity, so the
 * gravity plot can hold more points than the speed and height plots.
 */
#include "sim/ui/TelemetryPanel.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include "sim/game/Arena.h"
#include "sim/game/VecMath.h"
#include "sim/host/Host.h"

namespace sim::ui {

void TelemetryPanel::addSample(const Sample& sample) {
	// An equal tick comes from several frames drawn within one game tick, and only the first
	// frame's sample is kept.
	if (!samples_.empty() && sample.tick <= samples_.back().tick) {
		// The game started over (a new host): the old samples belong to another run.
		if (sample.tick < samples_.back().tick) {
			samples_.clear();
		} else {
			return;
		}
	}
	samples_.push_back(sample);
	// The span is in ticks: kSpanSeconds times the tick rate, truncated by the cast. Ticks only
	// grow between clears, so the oldest samples are at the front and are popped until none is
	// more than span behind the newest.
	const long span = static_cast<long>(kSpanSeconds * game::Arena::kTicksPerSecond);
	while (!samples_.empty() && samples_.front().tick < sample.tick - span) {
		samples_.pop_front();
	}
}

namespace {

void plot(const char* label, const char* unit, const std::vector<float>& values) {
	char current[64];
	if (values.empty()) {
		std::snprintf(current, sizeof current, "no car");
	} else {
		std::snprintf(current, sizeof current, "%.1f %s", static_cast<double>(values.back()), unit);
	}
	float low = 0.0f, high = 0.0f;
	if (!values.empty()) {
		const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
		// The range always includes zero and is at least 1 wide, so a flat line does not fill the
		// plot. Values all 5.0 give 0 to 5, and values from 0.2 to 0.4 give 0 to 1.
		low = std::min(*lo, 0.0f);
		high = std::max(*hi, 0.0f);
		if (high - low < 1.0f) {
			high = low + 1.0f;
		}
	}
	ImGui::Text("%s: %s", label, current);
	// The ## prefix gives the plot a distinct ID and no visible label, because the label and
	// current value are drawn above it by Text.
	ImGui::PlotLines((std::string("##") + label).c_str(), values.empty() ? nullptr : values.data(),
		static_cast<int>(values.size()), 0, nullptr, low, high, ImVec2(360.0f, 70.0f));
}

} // namespace

void TelemetryPanel::draw() {
	Sample sample;
	host_.withWorld([&](const game::Arena& arena) {
		sample.tick = host_.tickCount();
		sample.gravity = arena.rules.gravity;
		if (const game::CarState* car = host_.localCar()) {
			sample.hasCar = true;
			sample.speed = game::length(car->velocity);
			sample.height = car->location.z;
		}
	});
	addSample(sample);
	if (!shown_) {
		return;
	}

	std::vector<float> speed, height, gravity;
	for (const Sample& s : samples_) {
		gravity.push_back(s.gravity);
		if (!s.hasCar) {
			continue;
		}
		speed.push_back(s.speed);
		height.push_back(s.height);
	}
	// At the right, under the score: the settings window has the left, the
	// console the bottom.
	const ImVec2 display = ImGui::GetIO().DisplaySize;
	ImGui::SetNextWindowPos(ImVec2(display.x - 20.0f, 110.0f), ImGuiCond_FirstUseEver, ImVec2(1.0f, 0.0f));
	ImGui::SetNextWindowBgAlpha(1.0f);
	if (ImGui::Begin("Telemetry", &shown_, ImGuiWindowFlags_AlwaysAutoResize)) {
		ImGui::TextUnformatted("The last 10 s of game time (F4 hides)");
		plot("Speed", "uu/s", speed);
		plot("Height", "uu", height);
		plot("Gravity", "uu/s\xc2\xb2", gravity);
	}
	ImGui::End();
}

} // namespace sim::ui
