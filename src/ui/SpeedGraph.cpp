#include "src/ui/SpeedGraph.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>

#include "src/ui/SpeedUnits.h"
#include "src/carcontrol/VehicleInputTick.h"
#include "src/host/pluginsdk.h"
#include "src/ui/PageState.h"

namespace {

float sampleAt(const PageState& page, int slot) {
	return page.speedSamples[static_cast<std::size_t>(slot)].load(std::memory_order_relaxed);
}

// The plot reads the ring through this getter so that every entry is loaded
// as one atomic value while the game thread may be storing a sample.
float plotSample(void* page, int slot) {
	return sampleAt(*static_cast<const PageState*>(page), slot);
}

void clearSpeedSamples(PageState& page) {
	for (std::atomic<float>& sample : page.speedSamples) {
		sample.store(0.0f, std::memory_order_relaxed);
	}
}

// Counts this drawn frame and, every 80th, asks the game thread for a sample
// into the slot after the newest.
void countSampleFrame(PageState& page, GameWrapper& game) {
	if (page.sampleFrameCounter % kFramesPerSpeedSample != 0) {
		++page.sampleFrameCounter;
		return;
	}
	game.Execute([&page](GameWrapper* gameThread) { sampleSpeed(page, *gameThread); });
	const int next = (page.speedSampleIndex.load(std::memory_order_relaxed) + 1) % kSpeedSampleCount;
	page.speedSampleIndex.store(next, std::memory_order_relaxed);
	page.sampleFrameCounter = 1;
}

} // namespace

SpeedStatistics speedStatistics(const PageState& page) {
	float sum = 0.0f;
	float maximum = 0.0f;
	for (int slot = 0; slot < kSpeedSampleCount; ++slot) {
		const float sample = sampleAt(page, slot);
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

void drawSpeedGraphRow(PageState& page, GameWrapper& game, bool pluginOn) {
	ImGui::PushID(kSpeedGraphResetId);
	if (ImGui::Button("Reset")) {
		// The index and the counter stay, so the next sample still lands
		// after the current newest slot.
		clearSpeedSamples(page);
	}
	ImGui::PopID();
	ImGui::SameLine();

	if (pluginOn) {
		countSampleFrame(page, game);
	}

	const SpeedStatistics statistics = speedStatistics(page);
	page.graphScaleMax = speedGraphScaleTop(statistics.maximum);
	char overlay[kSpeedGraphOverlayCapacity];
	formatSpeedGraphOverlay(statistics, overlay, kSpeedGraphOverlayCapacity);

	// Point k is slot (k + newest + 1) mod 500: oldest on the left.
	const int offset = page.speedSampleIndex.load(std::memory_order_relaxed) + 1;
	ImGui::PlotLines("Speed graph", &plotSample, &page, kSpeedSampleCount, offset, overlay, 0.0f, page.graphScaleMax,
		ImVec2(0.0f, kSpeedGraphHeight));
}

void sampleSpeed(PageState& page, GameWrapper& game) {
	float speed = 0.0f;
	if (usableLocalCar(game)) {
		const Vector velocity = game.GetLocalCar().GetVelocity();
		speed = std::sqrt((velocity.X * velocity.X + velocity.Y * velocity.Y) + velocity.Z * velocity.Z) *
		        kKmhPerUnitPerSecond;
	}
	const int slot = page.speedSampleIndex.load(std::memory_order_relaxed);
	page.speedSamples[static_cast<std::size_t>(slot)].store(speed, std::memory_order_relaxed);
}
