#pragma once
#include <functional>
#include <string>
#include <utility>

namespace sim {
class Host;
}

namespace sim::ui {

// What a tab's buttons do: sim_ lines handed to the game thread, run as the
// console runs them, each echoed on the console as if typed there.
class TabCommands {
public:
	using Runner = std::function<void(const std::string& line)>;
	void setRunner(Runner runner) { runner_ = std::move(runner); }

	// Hands the line over and makes it the tab's status; without a runner
	// (headless) nothing runs and the status says why: withoutWindow.
	void run(Host& host, const std::string& line, const std::string& withoutWindow, std::string& status) const;

private:
	Runner runner_;
};

} // namespace sim::ui
