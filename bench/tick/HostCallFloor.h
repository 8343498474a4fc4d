#pragma once
#include <string>

#include "src/host/pluginsdk.h"

// The host calls one vehicle-input tick makes, in the same order and on the
// same handles, with none of the plug-in's own work in between: the cost no
// implementation of the tick can avoid.
void floorTickOnGround(GameWrapper& game, const int keyIndices[4]);
void floorTickInTheAir(GameWrapper& game, CVarManagerWrapper& console, const int keyIndices[4],
	const std::string& gravityCommand);
