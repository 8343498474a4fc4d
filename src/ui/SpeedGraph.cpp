#include "SpeedGraph.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>

#include "Brantel.h"
#include "SpeedUnits.h"

std::array<std::atomic<float>, kSpeedSampleCount> speedSamples{};
std::atomic<int> speedSampleIndex{0};
int sampleFrameCounter = 1;
float graphScaleMax = kSpeedGraphLowestTopKmh;

namespace {

constexpr int kSpeedGraphResetId = 12;

float sampleAt(int slot) {
	return speedSamples[static_cast<std::size_t>(slot)].load(std::memory_order_relaxed);
}

// The plot reads the ring through this getter so that every entry is loaded
// as one atomic value while the game thread may be storing a sample.
float plotSample(void*, int slot) {
	return sampleAt(slot);
}

void clearSpeedSamples() {
	for (std::atomic<float>& sample : speedSamples) {
		sample.store(0.0f, std::memory_order_relaxed);
	}
}

// Counts this drawn frame and, every 80th, asks the game thread for a sample
// into the slot after the newest.
void countSampleFrame(Brantel& plugin) {
	if (sampleFrameCounter % kFramesPerSpeedSample != 0) {
		++sampleFrameCounter;
		return;
	}
	plugin.gameWrapper->Execute([&plugin](GameWrapper*) { sampleSpeed(plugin); });
	const int next = (speedSampleIndex.load(std::memory_order_relaxed) + 1) % kSpeedSampleCount;
	speedSampleIndex.store(next, std::memory_order_relaxed);
	sampleFrameCounter = 1;
}

} // namespace

SpeedStatistics speedStatistics() {
	float sum = 0.0f;
	float maximum = 0.0f;
	for (int slot = 0; slot < kSpeedSampleCount; ++slot) {
		const float sample = sampleAt(slot);
		sum += sample;
		if (sample > maximum) {
			maximum = sample;
		}
	}
	return {sum / static_cast<float>(kSpeedSampleCount), maximum};
}

float speedGraphScaleTop(float maximum) {
	const float top = maximum + kSpeedGraphHeadroomKmh;
	return top > kSpeedGraphLowestTopKmh ? top : kSpeedGraphLowestTopKmh;
}

void formatSpeedGraphOverlay(const SpeedStatistics& statistics, char* text, int capacity) {
	std::snprintf(text, static_cast<std::size_t>(capacity), "Average speed: %f km/h\nMax. speed reached: %f km/h",
		static_cast<double>(statistics.average), static_cast<double>(statistics.maximum));
}

void drawSpeedGraphRow(Brantel& plugin, bool pluginOn) {
	ImGui::PushID(kSpeedGraphResetId);
	if (ImGui::Button("Reset")) {
		// The index and the counter stay, so the next sample still lands
		// after the current newest slot.
		clearSpeedSamples();
	}
	ImGui::PopID();
	ImGui::SameLine();

	if (pluginOn) {
		countSampleFrame(plugin);
	}

	const SpeedStatistics statistics = speedStatistics();
	graphScaleMax = speedGraphScaleTop(statistics.maximum);
	char overlay[kSpeedGraphOverlayCapacity];
	formatSpeedGraphOverlay(statistics, overlay, kSpeedGraphOverlayCapacity);

	// Point k is slot (k + newest + 1) mod 500: oldest on the left.
	const int offset = speedSampleIndex.load(std::memory_order_relaxed) + 1;
	ImGui::PlotLines("Speed graph", &plotSample, nullptr, kSpeedSampleCount, offset, overlay, 0.0f, graphScaleMax,
		ImVec2(0.0f, kSpeedGraphHeight));
}

void sampleSpeed(Brantel& plugin) {
	float speed = 0.0f;
	if (plugin.localCarUsable()) {
		const Vector velocity = plugin.gameWrapper->GetLocalCar().GetVelocity();
		speed = std::sqrt((velocity.X * velocity.X + velocity.Y * velocity.Y) + velocity.Z * velocity.Z) *
		        kKmhPerUnitPerSecond;
	}
	const int slot = speedSampleIndex.load(std::memory_order_relaxed);
	speedSamples[static_cast<std::size_t>(slot)].store(speed, std::memory_order_relaxed);
}
