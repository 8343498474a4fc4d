/*
 * Draws the settings page by walking the precomputed item list and handing each item to one
 * SettingsPagePass. A section item opens or skips a tree node; items of a closed section are
 * skipped, but top items never are. The enable checkbox's value reaches the speed graph only when
 * that box is drawn earlier.
 */
#include "src/ui/SettingsPage.h"

#include "src/ui/PageLayout.h"
#include "src/ui/SettingsPagePass.h"

namespace {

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
		// A closed section pushed no tree node, and its help block pops one, so the help block is
		// skipped too.
		if (item.section != PageSection::Top && !sectionOpen) {
			continue;
		}
		switch (item.kind) {
		case PageItemKind::Setting:
			// Only a checked box whose follow-up is Enable can turn the graph on.
			if (drawSetting(page, *item.setting) && item.setting->followUp == FollowUp::Enable) {
				pluginOn = true;
			}
			break;
		case PageItemKind::HelpBlock:
			page.helpBlock(helpTextsOf(item));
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
