#pragma once
#include "sim/game/GameState.h"

// The car's orientation. The state keeps Euler angles in rotation units (65536
// a turn) because that is what the game reports; the air step turns them into
// the car's three axes, rotates those, and reads the angles back.
//
// Conventions, in the world's right-handed frame with z up:
//   yaw   about the world z axis, 0 along +x, growing from +x towards +y;
//   pitch nose up is positive, in -16384 … 16384;
//   roll  about the nose; positive lifts the car's left side.
// The rotation is yaw, then pitch, then roll, so the nose points along
// (cos pitch × cos yaw, cos pitch × sin yaw, sin pitch).
namespace sim::game {

struct Orientation {
	float pitch = 0.0f; // rotation units
	float yaw = 0.0f;
	float roll = 0.0f;
};

// The car's own axes in world coordinates, each of length 1.
struct CarAxes {
	Vec3 forward; // along the nose
	Vec3 left; // out of the left side
	Vec3 up; // out of the roof
};

inline constexpr float kRadiansPerUnit = 3.14159265358979f / 32768.0f;
inline constexpr float kUnitsPerRadian = 32768.0f / 3.14159265358979f;

CarAxes axesOf(Orientation o);
// Reads the angles back; yaw and roll in -32768 … 32768. Straight up or down,
// where yaw and roll mean the same turn, all of it goes to yaw.
Orientation orientationOf(const CarAxes& axes);
// Turns the axes by the rotation vector (axis × angle in radians) and keeps
// them at right angles to each other.
CarAxes rotateAxes(const CarAxes& axes, Vec3 rotation);
// Brings an angle in rotation units into -32768 … 32768.
float wrapUnits(float units);

// The axes of a rotation and back: forward, left and up are the rotation's
// x, y and z columns.
CarAxes axesOf(Quat q);
// Its forward axis alone, as axesOf has it.
Vec3 forwardOf(Quat q);
Quat quatOf(const CarAxes& axes);

// Whether the car's angles are its orientation's as a tick showed them, rather
// than set from outside since.
bool rotationShown(const CarState& car);
// A car's axes: from its orientation, or from its angles while they have been
// set from outside since a tick last showed the orientation in them.
CarAxes carAxes(const CarState& car);
// Its forward axis alone (the plug-in asks for the forward speed every tick).
Vec3 carForward(const CarState& car);
// Angles set from outside become the car's orientation.
void takeRotation(CarState& car);
// The orientation, as the engine left it, shown in the car's angles.
void showRotation(CarState& car);

} // namespace sim::game
