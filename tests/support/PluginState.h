#pragma once
#include <memory>

#include "src/carcontrol/CarControlState.h"
#include "src/settings/SettingsMirror.h"
#include "src/ui/PageState.h"

// The plug-in's state outside the plug-in object: the settings mirror, the
// car control's runtime state and the settings page's state, each one
// process-wide object that lives as long as the library. Nothing in the
// plug-in renews them; a test that wants each case to start as from a fresh
// library load does.
template <class State>
void renew(State& state) {
	std::destroy_at(&state);
	std::construct_at(&state);
}

inline void renewPluginState() {
	renew(settingsMirror);
	renew(carControlState);
	renew(pageState);
}
