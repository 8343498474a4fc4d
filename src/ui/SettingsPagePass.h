#pragma once
#include <functional>
#include <span>

#include "ValueTooltip.h"
#include "host/wrappers/CVarWrapper.h"

class Brantel;
class CVarManagerWrapper;

struct IntDrag {
	float speed;
	int min;
	int max;
};

struct FloatDrag {
	float speed;
	float min;
	float max;
	const char* format;
};

// One drawing of the settings page. Every setting is looked up by name just
// before its row; when one is missing the pass stops: the rows before it stay
// drawn, a section left open is closed, and every later call does nothing.
// That keeps the page itself a flat list of rows with no early returns.
class SettingsPagePass {
public:
	SettingsPagePass(Brantel& plugin, CVarManagerWrapper& cvarManager, std::function<void()> saveConfig);
	~SettingsPagePass();
	SettingsPagePass(const SettingsPagePass&) = delete;
	SettingsPagePass& operator=(const SettingsPagePass&) = delete;

	bool stopped() const { return stopped_; }

	// Returns the value the box holds once drawn, a click in this frame
	// included (false when the pass stopped).
	bool checkbox(const char* setting, const char* label, const char* tooltip);
	// A "Reset" button under the row's id, then the drag field on its line.
	void intResetRow(int id, const char* setting, const char* label, int resetValue, IntDrag drag,
		ValueTooltip tooltip);
	void floatResetRow(int id, const char* setting, const char* label, float resetValue, FloatDrag drag,
		ValueTooltip tooltip);
	void intField(const char* setting, const char* label, IntDrag drag, ValueTooltip tooltip);
	void floatField(const char* setting, const char* label, FloatDrag drag, ValueTooltip tooltip);

	// A collapsible section; true when open, and then closed by helpBlock.
	bool section(const char* label);
	// The section's help texts, then the section is closed.
	void helpBlock(std::span<const char* const> texts);

	void speedGraph(bool pluginOn);
	void gearSliders();
	void ballRemovalButton();

	void sameLine();
	void spacing();

private:
	// The variable, or a stop of the pass when there is none.
	CVarWrapper lookUp(const char* setting);
	void stop();
	void intDragField(CVarWrapper& variable, const char* label, IntDrag drag, ValueTooltip tooltip);
	void floatDragField(CVarWrapper& variable, const char* label, FloatDrag drag, ValueTooltip tooltip);
	void written();

	Brantel& plugin_;
	CVarManagerWrapper& cvarManager_;
	std::function<void()> saveConfig_;
	bool stopped_ = false;
	bool sectionOpen_ = false;
};
