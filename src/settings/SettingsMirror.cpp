#include "src/settings/SettingsMirror.h"

#include <charconv>
#include <cstring>

#include "src/settings/SettingsTable.h"

SettingsMirror settingsMirror;

namespace {

template <class T>
T parsedDefault(const char* text) {
	T value{};
	std::from_chars(text, text + std::strlen(text), value);
	return value;
}

} // namespace

// Between library load and the first change handler everything reads as the
// settings' default texts say.
SettingsMirror::SettingsMirror() {
	for (const Setting& setting : kSettings) {
		switch (setting.type) {
		case SettingType::Bool:
			storeRelaxed(this->*setting.boolField, parsedDefault<int>(setting.defaultText) != 0);
			break;
		case SettingType::Int:
			storeRelaxed(intSlot(*this, setting), parsedDefault<int>(setting.defaultText));
			break;
		case SettingType::Float:
			storeRelaxed(this->*setting.floatField, parsedDefault<float>(setting.defaultText));
			break;
		case SettingType::Text:
			break;
		}
	}
}
