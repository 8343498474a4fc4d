#include <utility>

#include "Brantel.h"

// The setting's value names the key; the entry is chosen by that value, not
// by the setting's own name.
void Brantel::onKeySettingChanged(const CVarWrapper& variable) {
	const std::string keyName = variable.getStringValue();
	const int nameIndex = gameWrapper->GetFNameIndexByString(keyName);
	std::string entryName = variable.getStringValue();
	if (onGameThread()) {
		storeKeyIndex(entryName, nameIndex);
		return;
	}
	// Another thread set the key: the tick may be walking keyBindings right
	// now, so the store waits for the game thread.
	gameWrapper->Execute([this, entryName = std::move(entryName), nameIndex](GameWrapper*) {
		storeKeyIndex(entryName, nameIndex);
	});
}

void Brantel::storeKeyIndex(const std::string& keyName, int nameIndex) {
	const auto [entry, added] = keyBindings.try_emplace(keyName, KeyBinding{nameIndex, false, ""});
	if (!added) {
		entry->second.nameIndex = nameIndex;
	}
}
