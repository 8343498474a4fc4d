#pragma once
#include "src/settings/SettingsTable.h"

// The tooltip of a drag field or slider: a fixed prefix and the current value
// in one of three forms. Composed only while its widget is hovered, so a
// page pass that nobody hovers formats nothing.
struct ValueTooltip {
	ValueForm form;
	const char* prefix;
	int decimals = 0;

	static constexpr ValueTooltip of(const PageEntry& page) { return {page.form, page.tooltip, page.decimals}; }

	// Shows the tooltip for an integer or a float value.
	void show(int value) const;
	void show(float value) const;
};
