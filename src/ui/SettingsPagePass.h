#pragma once
#include <functional>
#include <span>

#include "src/host/wrappers/CVarWrapper.h"
#include "src/settings/SettingsTable.h"

class CVarManagerWrapper;
class GameWrapper;
struct PageState;

// One drawing of the settings page. Every setting is looked up by name just
// before its row; when one is missing the pass stops: the rows before it stay
// drawn, a section left open is closed, and every later call does nothing.
// That keeps the page itself a flat list of rows with no early returns.
class SettingsPagePass {
public:
	SettingsPagePass(CVarManagerWrapper& console, GameWrapper& game, PageState& state, std::function<void()> saveConfig);
	~SettingsPagePass();
	SettingsPagePass(const SettingsPagePass&) = delete;
	SettingsPagePass& operator=(const SettingsPagePass&) = delete;

	bool stopped() const { return stopped_; }

	// Returns the value the box holds once drawn, a click in this frame
	// included (false when the pass stopped).
	bool checkbox(const Setting& setting);
	// The drag field of an integer or float setting, after its "Reset"
	// button on the same line when the row has one.
	void dragRow(const Setting& setting);

	// A collapsible section; true when open, and then closed by helpBlock.
	bool section(const char* label);
	// The section's help texts, then the section is closed.
	void helpBlock(std::span<const char* const> texts);

	void speedGraph(bool pluginOn);
	// The eight gear settings of the table, as one row of sliders.
	void gearSliders();
	void ballRemovalButton();

	void sameLine();
	void spacing();

private:
	// The variable, or a stop of the pass when there is none.
	CVarWrapper lookUp(const Setting& setting);
	void stop();
	void written();

	CVarManagerWrapper& console_;
	GameWrapper& game_;
	PageState& state_;
	std::function<void()> saveConfig_;
	bool stopped_ = false;
	bool sectionOpen_ = false;
};
