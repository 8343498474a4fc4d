#include "balls/BallRemoval.h"

#include "Brantel.h"
#include "settings/SettingsMirror.h"

bool gameStateUsable(GameWrapper& gameWrapper) {
	const ServerWrapper gameState = gameWrapper.GetCurrentGameState();
	if (gameState.IsNull()) {
		return false;
	}
	if (!gameWrapper.IsInGame()) {
		return false;
	}
	return !gameWrapper.IsInOnlineGame();
}

void destroyAllBalls(GameWrapper& gameWrapper) {
	if (!gameStateUsable(gameWrapper)) {
		return;
	}
	gameWrapper.GetCurrentGameState().DestroyBalls();
}

void ballRemovalCheck(Brantel& plugin) {
	if (!loadRelaxed(pluginEnabled) || !loadRelaxed(destroyBallsAlways)) {
		return;
	}
	destroyAllBalls(*plugin.gameWrapper);
}

void onBallAdded(Brantel& plugin) {
	// Every test waits for the check, so it sees the settings of that moment.
	plugin.gameWrapper->Execute([&plugin](GameWrapper*) { ballRemovalCheck(plugin); });
}
