#pragma once

class GameWrapper;
struct SettingsMirror;

// An offline game is running: a game state exists, the player is in a game
// and the game is not online. Needs no car.
bool gameStateUsable(GameWrapper& gameWrapper);

// Removes every ball of an offline game, whatever the settings say.
void destroyAllBalls(GameWrapper& gameWrapper);

// Removes every ball when the plug-in is on and balls are to be removed always.
void ballRemovalCheck(GameWrapper& gameWrapper, const SettingsMirror& settings);
