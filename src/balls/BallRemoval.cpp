/*
 * Removes every ball of an offline game: ballRemovalCheck tests two settings, destroyAllBalls
 * tests gameStateUsable, then the game state destroys its balls.
 */
#include "src/balls/BallRemoval.h"

#include "src/host/pluginsdk.h"
#include "src/settings/SettingsMirror.h"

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
	// The state is fetched again here, not kept from the test.
	gameWrapper.GetCurrentGameState().DestroyBalls();
}

void ballRemovalCheck(GameWrapper& gameWrapper, const SettingsMirror& settings) {
	if (!loadRelaxed(settings.pluginEnabled) || !loadRelaxed(settings.destroyBallsAlways)) {
		return;
	}
	destroyAllBalls(gameWrapper);
}
