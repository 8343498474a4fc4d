#pragma once
#include <cstdint>

// Plain value types passed between plug-ins and the host.

struct Vector {
	float X = 0.0f;
	float Y = 0.0f;
	float Z = 0.0f;
};

// Canvas positions and picture sizes, in whole pixels.
struct Vector2 {
	int X = 0;
	int Y = 0;
};

// 65536 units per full turn.
struct Rotator {
	int Pitch = 0;
	int Yaw = 0;
	int Roll = 0;
};

// One car's controls for one tick; axes run from -1 to 1.
struct ControllerInput {
	float Throttle = 0.0f;
	float Steer = 0.0f;
	float Pitch = 0.0f;
	float Yaw = 0.0f;
	float Roll = 0.0f;
	float DodgeForward = 0.0f;
	float DodgeStrafe = 0.0f;
	bool Handbrake = false;
	bool Jump = false;
	bool ActivateBoost = false;
	bool HoldingBoost = false;
	bool Jumped = false;
};
