#include "src/ui/SettingsPage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "src/ui/HelpTexts.h"
#include "src/ui/SettingsPagePass.h"

namespace {

// What the page draws besides the settings' own rows.
enum class PageItemKind : std::uint8_t { Setting, Section, HelpBlock, SpeedGraph, BallButton };

struct PageItem {
	int row;
	PageItemKind kind;
	PageSection section;
	const Setting* setting = nullptr;
	bool sameLine = false;
	bool spacingAfter = false;
};

constexpr std::array kFixedItems{
	PageItem{2, PageItemKind::Section, PageSection::Basic},
	PageItem{10, PageItemKind::HelpBlock, PageSection::Basic},
	PageItem{11, PageItemKind::Section, PageSection::Advanced},
	PageItem{19, PageItemKind::HelpBlock, PageSection::Advanced},
	PageItem{20, PageItemKind::Section, PageSection::Misc},
	PageItem{26, PageItemKind::SpeedGraph, PageSection::Misc, nullptr, false, true},
	PageItem{32, PageItemKind::BallButton, PageSection::Misc, nullptr, true},
	PageItem{34, PageItemKind::HelpBlock, PageSection::Misc},
};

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

// Every item in drawing order: by row number, settings before fixed items
// on the same number, settings among themselves in table order.
constexpr auto kPageItems = [] {
	std::array<PageItem, settingRowCount() + kFixedItems.size()> items{};
	std::size_t count = 0;
	for (const Setting& setting : kSettings) {
		if (drawnAsRow(setting)) {
			items[count++] = PageItem{setting.page.row, PageItemKind::Setting, setting.page.section, &setting,
				setting.page.sameLine, setting.page.spacingAfter};
		}
	}
	for (const PageItem& item : kFixedItems) {
		items[count++] = item;
	}
	// Insertion sort keeps equal rows in the order above.
	for (std::size_t i = 1; i < items.size(); ++i) {
		const PageItem moving = items[i];
		std::size_t j = i;
		for (; j > 0 && items[j - 1].row > moving.row; --j) {
			items[j] = items[j - 1];
		}
		items[j] = moving;
	}
	return items;
}();

const char* sectionLabel(PageSection section) {
	switch (section) {
	case PageSection::Basic:
		return "Basic";
	case PageSection::Advanced:
		return "Advanced";
	case PageSection::Misc:
		return "Misc";
	case PageSection::Top:
		break;
	}
	return "";
}

std::span<const char* const> helpTexts(PageSection section) {
	switch (section) {
	case PageSection::Basic:
		return kBasicHelpTexts;
	case PageSection::Advanced:
		return kAdvancedHelpTexts;
	case PageSection::Misc:
		return kMiscHelpTexts;
	case PageSection::Top:
		break;
	}
	return {};
}

// The value of the "Enable plugin" box drawn in this pass goes on to the
// speed graph.
bool drawSetting(SettingsPagePass& page, const Setting& setting) {
	switch (setting.page.widget) {
	case PageWidget::Checkbox:
		return page.checkbox(setting);
	case PageWidget::Drag:
	case PageWidget::ResetDrag:
		page.dragRow(setting);
		break;
	case PageWidget::GearSlider:
		page.gearSliders();
		break;
	case PageWidget::None:
		break;
	}
	return false;
}

} // namespace

void drawSettingsPage(CVarManagerWrapper& console, GameWrapper& game, PageState& state,
	const std::function<void()>& saveConfig) {
	SettingsPagePass page(console, game, state, saveConfig);
	bool pluginOn = false;
	bool sectionOpen = true;
	for (const PageItem& item : kPageItems) {
		if (item.kind == PageItemKind::Section) {
			sectionOpen = page.section(sectionLabel(item.section));
			continue;
		}
		if (item.section != PageSection::Top && !sectionOpen) {
			continue;
		}
		switch (item.kind) {
		case PageItemKind::Setting:
			if (drawSetting(page, *item.setting) && item.setting->followUp == FollowUp::Enable) {
				pluginOn = true;
			}
			break;
		case PageItemKind::HelpBlock:
			page.helpBlock(helpTexts(item.section));
			break;
		case PageItemKind::SpeedGraph:
			page.speedGraph(pluginOn);
			break;
		case PageItemKind::BallButton:
			page.ballRemovalButton();
			break;
		case PageItemKind::Section:
			break;
		}
		if (item.sameLine) {
			page.sameLine();
		}
		if (item.spacingAfter) {
			page.spacing();
		}
	}
}
