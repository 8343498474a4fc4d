/*
 * Echoes a line on the host's console, makes it the tab's status and queues it for the runner;
 * when headless, only the status changes.
 */
#include "sim/ui/TabCommands.h"

#include "sim/host/Host.h"

namespace sim::ui {

void TabCommands::run(Host& host, const std::string& line, const std::string& withoutWindow, std::string& status) const {
	if (!runner_) {
		status = withoutWindow + " (" + line + ")";
		return;
	}
	status = line;
	host.print("> " + line);
	host.execute({0, [runner = runner_, line] { runner(line); }});
}

} // namespace sim::ui
