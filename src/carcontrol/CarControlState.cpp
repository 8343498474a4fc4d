#include "src/carcontrol/CarControlState.h"

CarControlState carControlState;

CarControlState::CarControlState() {
	// Room for the prefix and any 32-bit value, so no tick allocates.
	gravityCommand.reserve(32);
}
