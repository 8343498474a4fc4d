#pragma once
#include "src/carcontrol/CarControlState.h"
#include "src/host/wrappers/CanvasWrapper.h"
#include "src/settings/SettingsMirror.h"

class GameWrapper;
class ImageWrapper;

// The speedometer over the game view: the dial, the current gear and a needle
// for the forward speed, while the plug-in and the overlay are on and the
// local car is usable. Render thread.
void drawSpeedometer(CanvasWrapper canvas, GameWrapper& game, const SettingsMirror& settings,
	const CarControlState& carControl, ImageWrapper* speedometerImage);
