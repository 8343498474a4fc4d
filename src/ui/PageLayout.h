#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "src/settings/SettingsTable.h"
#include "src/ui/SpeedGraph.h"

// The settings page's drawing order, made from the settings table: the rows
// above the sections, then each section's header, its settings' rows in
// table order and its help block, which shows the help texts of those rows
// in the same order. A row that is no setting's, or a setting's row drawn out
// of table order, names the setting it stands before.

// What the page draws besides the settings' own rows.
enum class PageItemKind : std::uint8_t { Setting, Section, HelpBlock, SpeedGraph, BallButton };

struct PageItem {
	PageItemKind kind = PageItemKind::Setting;
	PageSection section = PageSection::Top;
	// The setting drawn; for the gear block, the first gear.
	const Setting* setting = nullptr;
	// Its place in the table, -1 for a row that is no setting's. The layout
	// is worked out by places: the sanitizer's checks make a comparison of
	// two addresses no constant expression.
	int settingAt = -1;
	const char* help = nullptr;
	// A help block's texts: where they start in kPageHelpTexts, and how many.
	std::size_t firstHelp = 0;
	std::size_t helpCount = 0;
	bool sameLine = false;
	bool spacingAfter = false;
};

namespace page_layout {

// A row of the page that is no setting's.
struct OwnRow {
	PageItemKind kind;
	// The setting whose row this one stands before, in that setting's section.
	const char* before;
	const char* help;
	bool sameLine = false;
	bool spacingAfter = false;
};

// clang-format off
inline constexpr std::array kOwnRows{
	OwnRow{PageItemKind::SpeedGraph, "brantel_manual_transmission_0",
		"- Speed graph: a graphical interface where you can see, in addition to the speed reached over time, the "
		"average and maximum speed. If you put the mouse over the graph line, you can see the speed you had in that "
		"moment. Disable the plugin to stop the movement of the graph.",
		false, true},
	OwnRow{PageItemKind::BallButton, "brantel_destroy_balls_always",
		"- Destroy all balls: As the name suggests, this button will destroy all the balls in the map. Use this "
		"when using manual transmission. If you want to destroy the balls every time it spawns automatically, check "
		"the box 'Destroy always'.",
		true, false},
};
// clang-format on

// The sections below the top rows, in drawing order.
inline constexpr std::array kSections{PageSection::Basic, PageSection::Advanced, PageSection::Misc};

// Reached while the layout is made when a row names a place that is on no
// page row, or the layout comes out the wrong size: it is no constant
// expression, so the build stops there.
inline void badLayout() {}

// A setting with a row on the page; the eight gears are one row, drawn for
// the first of them.
constexpr bool drawnAsRow(const Setting& setting) {
	return setting.page.widget != PageWidget::None && setting.gear <= 0;
}

constexpr std::size_t settingRowCount() {
	std::size_t count = 0;
	for (const Setting& setting : kSettings) {
		count += drawnAsRow(setting) ? 1 : 0;
	}
	return count;
}

constexpr PageItem rowOf(const Setting& setting) {
	return {.kind = PageItemKind::Setting,
		.section = setting.page.section,
		.setting = &setting,
		.settingAt = settingIndex(setting.name),
		.help = setting.page.help,
		.sameLine = setting.page.sameLine,
		.spacingAfter = setting.page.spacingAfter};
}

// Every row in drawing order, without the sections' headers and help blocks.
constexpr auto rowsInOrder() {
	std::array<PageItem, settingRowCount() + kOwnRows.size()> rows{};
	std::size_t count = 0;
	const auto placeBefore = [&](const char* name, const PageItem& item) {
		const int anchor = settingIndex(name);
		std::size_t at = 0;
		while (at < count && (anchor < 0 || rows[at].settingAt != anchor)) {
			++at;
		}
		if (at == count) {
			badLayout();
		}
		for (std::size_t i = count; i > at; --i) {
			rows[i] = rows[i - 1];
		}
		rows[at] = item;
		++count;
	};
	for (const Setting& setting : kSettings) {
		if (drawnAsRow(setting) && setting.page.drawnBefore == nullptr) {
			rows[count++] = rowOf(setting);
		}
	}
	for (const Setting& setting : kSettings) {
		if (drawnAsRow(setting) && setting.page.drawnBefore != nullptr) {
			placeBefore(setting.page.drawnBefore, rowOf(setting));
		}
	}
	for (const OwnRow& own : kOwnRows) {
		const int anchor = settingIndex(own.before);
		const PageSection section =
			anchor < 0 ? PageSection::Top : kSettings[static_cast<std::size_t>(anchor)].page.section;
		placeBefore(own.before,
			PageItem{.kind = own.kind,
				.section = section,
				.help = own.help,
				.sameLine = own.sameLine,
				.spacingAfter = own.spacingAfter});
	}
	return rows;
}

} // namespace page_layout

// Every item of the page in drawing order.
inline constexpr auto kPageItems = [] {
	using namespace page_layout;
	constexpr auto rows = rowsInOrder();
	std::array<PageItem, rows.size() + 2 * kSections.size()> items{};
	std::size_t count = 0;
	for (const PageItem& row : rows) {
		if (row.section == PageSection::Top) {
			// Above the sections there is no help block to show a help text.
			if (row.help != nullptr) {
				badLayout();
			}
			items[count++] = row;
		}
	}
	std::size_t helpTexts = 0;
	for (const PageSection section : kSections) {
		items[count++] = PageItem{.kind = PageItemKind::Section, .section = section};
		const std::size_t first = helpTexts;
		for (const PageItem& row : rows) {
			if (row.section == section) {
				items[count++] = row;
				helpTexts += row.help != nullptr ? 1 : 0;
			}
		}
		items[count++] = PageItem{.kind = PageItemKind::HelpBlock,
			.section = section,
			.firstHelp = first,
			.helpCount = helpTexts - first};
	}
	if (count != items.size()) {
		badLayout();
	}
	return items;
}();

// The help texts of the page in the order the help blocks show them.
inline constexpr auto kPageHelpTexts = [] {
	constexpr std::size_t count = [] {
		std::size_t texts = 0;
		for (const PageItem& item : kPageItems) {
			texts += item.kind != PageItemKind::HelpBlock && item.help != nullptr ? 1 : 0;
		}
		return texts;
	}();
	std::array<const char*, count> texts{};
	std::size_t next = 0;
	for (const PageItem& item : kPageItems) {
		if (item.kind != PageItemKind::HelpBlock && item.help != nullptr) {
			texts[next++] = item.help;
		}
	}
	return texts;
}();

constexpr std::span<const char* const> helpTextsOf(const PageItem& block) {
	return std::span<const char* const>(kPageHelpTexts).subspan(block.firstHelp, block.helpCount);
}

// Page scripts name a "Reset" button by its id, and two buttons under one id
// would be one button to Dear ImGui.
constexpr bool resetIdsAreDistinct() {
	std::array<int, kSettings.size() + 1> ids{};
	std::size_t count = 0;
	ids[count++] = kSpeedGraphResetId;
	for (const Setting& setting : kSettings) {
		const PageWidget widget = setting.page.widget;
		if (page_layout::drawnAsRow(setting) && (widget == PageWidget::ResetDrag || widget == PageWidget::GearSlider)) {
			ids[count++] = setting.page.resetId;
		}
	}
	for (std::size_t i = 0; i < count; ++i) {
		for (std::size_t j = 0; j < i; ++j) {
			if (ids[i] == ids[j]) {
				return false;
			}
		}
	}
	return true;
}
static_assert(resetIdsAreDistinct(), "two \"Reset\" buttons of the page share an id");
