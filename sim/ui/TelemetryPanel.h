#pragma once
#include <deque>

namespace sim {
class Host;
}

namespace sim::ui {

// A live look at the local car: speed, height and the game's gravity over
// the last 10 s of game time, as plots with the current values. Shown with F4.
class TelemetryPanel {
public:
	explicit TelemetryPanel(Host& host) : host_(host) {}

	bool shown() const { return shown_; }
	void setShown(bool shown) { shown_ = shown; }

	// Render thread: takes a sample of the game as it is now, then draws.
	void draw();

	static constexpr double kSpanSeconds = 10.0;

	struct Sample {
		long tick = 0;
		bool hasCar = false;
		float speed = 0.0f; // uu/s
		float height = 0.0f; // uu, location z
		float gravity = 0.0f; // uu/s²
	};
	// One sample a game tick at most; samples older than the span are dropped.
	void addSample(const Sample& sample);
	const std::deque<Sample>& samples() const { return samples_; }

private:
	Host& host_;
	bool shown_ = false;
	std::deque<Sample> samples_;
};

} // namespace sim::ui
