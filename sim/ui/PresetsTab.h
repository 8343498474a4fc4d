#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sim {
class Host;
}

namespace sim::ui {

// The "Presets" tab of the settings UI: the saved presets and the built-in
// defaults, with Load, Delete, and Save as under a typed name. Each button
// hands the preset command to the game thread, as the console does; what it
// answered, errors included, shows in the tab once it has run.
class PresetsTab {
public:
	explicit PresetsTab(Host& host);

	// Render thread, inside the settings window's tab bar; hidden() in the
	// frames where the tab is not in view.
	void draw();
	void hidden() { wasShown_ = false; }

	void load(const std::string& name);
	void remove(const std::string& name);
	void saveAs(const std::string& name);
	// Reads the preset folder again.
	void refresh();

	struct Status {
		std::string text;
		bool error = false;
		bool pending = false; // handed over, not run yet
	};
	Status status() const;
	// The presets listed, the built-in one last.
	const std::vector<std::string>& names() const { return names_; }

private:
	void run(const std::string& command, const std::string& name, const std::string& done);

	Host& host_;
	std::vector<std::string> names_;
	std::string selected_;
	char typedName_[80] = {};
	// Written by the game thread when a command has run.
	struct Outcome {
		std::mutex mutex;
		Status status;
		bool ran = false;
	};
	std::shared_ptr<Outcome> outcome_;
	bool wasShown_ = false;
};

} // namespace sim::ui
