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
// defaults, each with what it is for (wrapped, shown whole), the one loaded
// last marked (and whether a value changed since); Load, Delete (asked once
// more before the file goes), which stay put whatever is selected, and Save
// as under a typed name with what it is for. Each command goes to the game
// thread, as the console's do; what it answered, errors included, shows in
// the tab once it has run.
class PresetsTab {
public:
	explicit PresetsTab(Host& host);

	// Render thread, inside the settings window's tab bar; hidden() in the
	// frames where the tab is not in view.
	void draw();
	void hidden() { wasShown_ = false; }

	// What a click on a preset in the list does.
	void select(const std::string& name);
	const std::string& selected() const { return selected_; }
	void load(const std::string& name);
	void remove(const std::string& name);
	// Under the name, with what it is for (empty: as the file said before).
	void saveAs(const std::string& name, const std::string& description = {});
	// What the Delete button does: asks whether to delete, and nothing more
	// until the question is answered (confirmRemoval) or let go.
	void askToRemove(const std::string& name);
	void confirmRemoval();
	void cancelRemoval();
	// The preset asked about; empty when no question is open.
	const std::string& removalAsked() const { return removalAsked_; }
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
	// What each listed preset is for, in the order of names().
	const std::vector<std::string>& descriptions() const { return descriptions_; }
	// How the list marks a preset: "(loaded last)", "(loaded last, changed
	// since)", or nothing for any other.
	std::string markOf(const std::string& name) const;

	// Where the last frame drew the tab's parts, in pixels of the screen:
	// the top of the Load button, the right edge of the list and the right
	// end of the widest description.
	struct Layout {
		float buttonsTop = 0.0f;
		float listRight = 0.0f;
		float descriptionsRight = 0.0f;
	};
	const Layout& layout() const { return layout_; }

private:
	// words: what follows the command when more than the name.
	void run(const std::string& command, const std::string& name, const std::string& done,
		const std::string& words = {});

	Host& host_;
	std::vector<std::string> names_;
	std::vector<std::string> descriptions_;
	std::string folderProblem_; // why the folder could not be listed
	std::string selected_;
	std::string removalAsked_;
	char typedName_[80] = {};
	char typedDescription_[201] = {};
	// Written by the game thread when a command has run.
	struct Outcome {
		std::mutex mutex;
		Status status;
		bool ran = false;
	};
	std::shared_ptr<Outcome> outcome_;
	bool wasShown_ = false;
	Layout layout_;
};

} // namespace sim::ui
