#pragma once
#include <functional>
#include <string>

#include "src/host/wrappers/CVarWrapper.h"
#include "src/settings/SettingsTable.h"

class CVarManagerWrapper;

using SettingHandler = std::function<void(std::string, CVarWrapper)>;

// Registers every setting of the table with the host, in table order, each
// with the change handler that handlerFor makes for its row. Each key setting
// is notified right after its registration, so that its key is resolved
// before this returns.
void registerSettings(CVarManagerWrapper& console, const std::function<SettingHandler(const Setting&)>& handlerFor);

// The first step of every handler: the variable's value, read with the
// getter of the row's type, into the row's mirror variable. Key settings
// have none.
void storeInMirror(const Setting& setting, const CVarWrapper& variable, SettingsMirror& mirror);
