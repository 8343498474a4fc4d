#pragma once

class Brantel;
class GameWrapper;

// An offline game is running: a game state exists, the player is in a game
// and the game is not online. Needs no car.
bool gameStateUsable(GameWrapper& gameWrapper);

// Removes every ball of an offline game, whatever the settings say.
void destroyAllBalls(GameWrapper& gameWrapper);

// Removes every ball when the plug-in is on and balls are to be removed always.
void ballRemovalCheck(Brantel& plugin);

// Hooked to the game adding a ball: schedules the removal check.
void onBallAdded(Brantel& plugin);
