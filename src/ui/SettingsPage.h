#pragma once
#include <functional>

class CVarManagerWrapper;
class GameWrapper;
struct PageState;

// The plug-in's page in the host's settings UI, drawn once per frame on the
// render thread while the page is shown. It keeps no copy of any setting:
// each row shows what the host holds and writes a change straight back,
// followed by one call of saveConfig.
void drawSettingsPage(CVarManagerWrapper& console, GameWrapper& game, PageState& state,
	const std::function<void()>& saveConfig);
