/*
 * Checks the page layout table kPageItems without drawing it. Each item is turned into a short
 * description: its setting name, section, help block with its text count, speed graph, ball button
 * or gear block. Same-line and spacing flags are added to the description. The descriptions are
 * compared with the page's known row order. A second test cuts each help text to its title and
 * checks the titles come in section and row order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/ui/PageLayout.h"

namespace {

const char* sectionName(PageSection section) {
	switch (section) {
	case PageSection::Top:
		return "Top";
	case PageSection::Basic:
		return "Basic";
	case PageSection::Advanced:
		return "Advanced";
	case PageSection::Misc:
		return "Misc";
	}
	// This is reached only by a value outside the four named sections.
	return "?";
}

// An item as a reader of the page names it, with what follows it.
std::string describe(const PageItem& item) {
	std::string text;
	switch (item.kind) {
	case PageItemKind::Setting:
		// An item drawn as the gear-slider widget is described as "gear block" rather than by its
		// setting name.
		text = item.setting->page.widget == PageWidget::GearSlider ? "gear block" : item.setting->name;
		break;
	case PageItemKind::Section:
		text = std::string("section ") + sectionName(item.section);
		break;
	case PageItemKind::HelpBlock:
		// A help block is named by its section and how many texts it holds, e.g. "help Basic: 4"
		// for four texts.
		text = std::string("help ") + sectionName(item.section) + ": " + std::to_string(helpTextsOf(item).size());
		break;
	case PageItemKind::SpeedGraph:
		text = "speed graph";
		break;
	case PageItemKind::BallButton:
		text = "ball button";
		break;
	}
	// The flags are appended in a fixed order, same line before spacing, and that is how the
	// expected rows spell them.
	if (item.sameLine) {
		text += ", same line";
	}
	if (item.spacingAfter) {
		text += ", spacing";
	}
	return text;
}

// The page as players know it, row by row, made from the settings table.
TEST(PageLayout, DrawsEveryRowInThePagesOrder) {
	const std::vector<std::string> expected = {
		"brantel_plugin_enabled",
		"section Basic",
		"brantel_max_speed, same line",
		"brantel_infinite_speed_enabled",
		"brantel_boost_acceleration",
		"brantel_gravity, same line",
		"brantel_gravity_inverted_enabled, same line",
		"brantel_gravity_dynamic_enabled",
		"brantel_dynamic_gravity_multiplier",
		"help Basic: 4",
		"section Advanced",
		"brantel_torque_addition",
		"brantel_torque_progression_limit",
		"brantel_max_angular_speed",
		"brantel_base_speed_multiplier",
		"brantel_base_speed_limit, same line",
		"brantel_infinite_base_speed_limit_enabled",
		"brantel_braking_force_multiplier",
		"help Advanced: 6",
		"section Misc",
		"brantel_car_scale",
		"brantel_auto_acceleration, same line",
		"brantel_auto_acceleration_fly_mode_enabled, same line",
		"brantel_auto_acceleration_keyboard_mouse_enabled",
		"brantel_auto_acceleration_addition_subtraction",
		"speed graph, spacing",
		"gear block, spacing",
		"brantel_speedgui_enable",
		"brantel_speedgui_horizontal",
		"brantel_speedgui_vertical",
		"brantel_speedgui_scale, spacing",
		"ball button, same line",
		"brantel_destroy_balls_always",
		"help Misc: 7",
	};
	std::vector<std::string> drawn;
	// The items are taken in table order, which the expected list treats as the drawing order.
	for (const PageItem& item : kPageItems) {
		drawn.push_back(describe(item));
	}
	EXPECT_EQ(drawn, expected);
}

// Each help block shows its section's texts in the order of their rows.
TEST(PageLayout, HelpBlocksShowTheirSectionsTextsInRowOrder) {
	const std::vector<std::string> expected = {
		"Basic - Max speed:",
		"Basic - Boost acceleration:",
		"Basic - Gravity:",
		"Basic - Dynamic gravity multiplier:",
		"Advanced - Torque:",
		"Advanced - Torque progression limit:",
		"Advanced - Max angular speed:",
		"Advanced - Base speed multiplier:",
		"Advanced - Base speed limit:",
		"Advanced - Braking force multiplier:",
		"Misc - Car scale:",
		"Misc - Auto acceleration:",
		"Misc - Auto acceleration addition and subtraction:",
		"Misc - Speed graph:",
		"Misc - Manual transmission:",
		"Misc - Speedometer GUI:",
		"Misc - Destroy all balls:",
	};
	std::vector<std::string> shown;
	for (const PageItem& item : kPageItems) {
		if (item.kind != PageItemKind::HelpBlock) {
			continue;
		}
		for (const char* text : helpTextsOf(item)) {
			const std::string help(text);
			// Each text is cut just after its first colon, so a text that begins "- Max speed:"
			// gives "Basic - Max speed:". A text with no colon gives an empty title, since npos +
			// 1 wraps to 0.
			shown.push_back(std::string(sectionName(item.section)) + " " + help.substr(0, help.find(':') + 1));
		}
	}
	EXPECT_EQ(shown, expected);
}

} // namespace
