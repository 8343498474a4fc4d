#pragma once
#include <SDL.h>

#include <set>
#include <string>

#include "sim/game/GameState.h"
#include "sim/window/KeyTable.h"

namespace sim::render {

// What the person at the window holds: keys and game pad, turned into the
// local car's controls and into the host's key names.
class DriverInput {
public:
	// Updates the held state; returns the host key name the event presses
	// or releases (empty when the game has no name for it) and whether held.
	struct KeyChange {
		std::string hostName;
		bool held = false;
	};
	KeyChange handle(const SDL_Event& event);

	game::CarControls controls() const;
	// Whether a key or the pad's button of the action is held.
	bool held(KeyAction action) const;

private:
	std::set<SDL_Keycode> heldKeys_;
	std::set<int> heldButtons_;
	float leftStickX_ = 0.0f;
	float leftStickY_ = 0.0f;
	float leftTrigger_ = 0.0f;
	float rightTrigger_ = 0.0f;
};

// The action the key table gives a pressed key or pad button, if any: how
// the window finds that F1 or Escape was pressed.
const KeyRow* pressedAction(const SDL_Event& event);

// Off the ground, the handbrake turns steering into roll (air roll), as it
// does in the game; on the ground the controls stay as they are.
game::CarControls withAirRoll(game::CarControls controls, bool onGround);

// The game's name for a keyboard key; empty when it has none.
std::string hostKeyName(SDL_Keycode key);
// The game's name for a game-pad button; empty when it has none.
std::string hostButtonName(int button);

} // namespace sim::render
