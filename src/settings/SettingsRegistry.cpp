/*
 * Connects the settings table to the host: each row becomes a console variable with its range and
 * a change handler. Each handler's first step copies the variable's value into the mirror field of
 * the row's type.
 */
#include "src/settings/SettingsRegistry.h"

#include "src/host/pluginsdk.h"

namespace {

constexpr bool kSaveToConfig = true;

} // namespace

void registerSettings(CVarManagerWrapper& console, const std::function<SettingHandler(const Setting&)>& handlerFor) {
	for (const Setting& setting : kSettings) {
		CVarWrapper variable = console.registerCvar(setting.name, setting.defaultText, setting.description,
			setting.searchable, setting.min.present, setting.min.value, setting.max.present, setting.max.value,
			kSaveToConfig);
		variable.addOnValueChanged(handlerFor(setting));
		if (setting.followUp == FollowUp::KeyBinding) {
			// Notifying runs the just-added handler once, so each key row resolves its key at load
			// without any value change.
			console.getCvar(setting.name).notify();
		}
	}
}

void storeInMirror(const Setting& setting, const CVarWrapper& variable, SettingsMirror& mirror) {
	switch (setting.type) {
	case SettingType::Bool:
		storeRelaxed(mirror.*setting.boolField, variable.getBoolValue());
		break;
	case SettingType::Int:
		storeRelaxed(intSlot(mirror, setting), variable.getIntValue());
		break;
	case SettingType::Float:
		storeRelaxed(mirror.*setting.floatField, variable.getFloatValue());
		break;
	case SettingType::Text:
		break;
	}
}
