#include <gtest/gtest.h>

#include "sim/host/Host.h"
#include "sim/ui/TelemetryPanel.h"

using sim::ui::TelemetryPanel;

namespace {

TelemetryPanel::Sample at(long tick, float speed) {
	TelemetryPanel::Sample s;
	s.tick = tick;
	s.hasCar = true;
	s.speed = speed;
	return s;
}

TEST(TelemetryPanel, KeepsTheLastTenSecondsOfGameTime) {
	TelemetryPanel panel(sim::Host::get());
	for (long tick = 1; tick <= 1500; ++tick) panel.addSample(at(tick, static_cast<float>(tick)));
	// 10 s at 120 ticks a second, both ends included.
	ASSERT_EQ(panel.samples().size(), 1201u);
	EXPECT_EQ(panel.samples().front().tick, 300);
	EXPECT_EQ(panel.samples().back().speed, 1500.0f);
}

TEST(TelemetryPanel, OneSampleATickAndANewGameStartsOver) {
	TelemetryPanel panel(sim::Host::get());
	panel.addSample(at(10, 1.0f));
	panel.addSample(at(10, 2.0f)); // two frames in one tick
	panel.addSample(at(11, 3.0f));
	ASSERT_EQ(panel.samples().size(), 2u);
	EXPECT_EQ(panel.samples().front().speed, 1.0f);
	panel.addSample(at(2, 4.0f)); // the tick count went back: another run
	ASSERT_EQ(panel.samples().size(), 1u);
	EXPECT_EQ(panel.samples().front().speed, 4.0f);
}

} // namespace
