#include "HostCallFloor.h"

#include <benchmark/benchmark.h>

namespace {

void localCarTest(GameWrapper& game) {
	benchmark::DoNotOptimize(game.GetLocalCar().IsNull());
	benchmark::DoNotOptimize(game.IsInGame());
	benchmark::DoNotOptimize(game.IsInOnlineGame());
}

void pollKeys(GameWrapper& game, const int keyIndices[4]) {
	for (int i = 0; i < 4; ++i) {
		benchmark::DoNotOptimize(game.IsKeyPressed(keyIndices[i]));
	}
}

template <class T>
T kept(T value) {
	benchmark::DoNotOptimize(value);
	return value;
}

} // namespace

void floorTickOnGround(GameWrapper& game, const int keyIndices[4]) {
	localCarTest(game);
	// Turning torque.
	kept(game.GetLocalCar().IsOnGround());
	kept(game.GetLocalCar().GetVelocity());
	kept(game.GetLocalCar().GetInput());
	const Vector torque{0.0f, 0.0f, 100.0f};
	game.GetLocalCar().AddTorque(torque, 0);
	// Base speed.
	kept(game.GetLocalCar().GetInput());
	kept(game.GetLocalCar().GetForwardSpeed());
	kept(game.GetLocalCar().IsOnGround());
	kept(game.GetLocalCar().GetVelocity());
	Vector velocity = kept(game.GetLocalCar().GetVelocity());
	game.GetLocalCar().SetVelocity(velocity);
	// Auto acceleration.
	kept(game.GetLocalCar().GetInput());
	kept(game.GetLocalCar().IsOnGround());
	kept(game.GetLocalCar().GetVelocity());
	velocity = kept(game.GetLocalCar().GetVelocity());
	game.GetLocalCar().SetVelocity(velocity);
	// Braking force.
	kept(game.GetLocalCar().GetInput());
	kept(game.GetLocalCar().GetForwardSpeed());
	// Manual transmission.
	pollKeys(game, keyIndices);
	kept(game.GetLocalCar().IsOnGround());
	kept(game.GetLocalCar().GetInput());
	kept(game.GetLocalCar().GetForwardSpeed());
	kept(game.GetLocalCar().GetVelocity());
	kept(game.GetLocalCar().GetInput());
	velocity = kept(game.GetLocalCar().GetVelocity());
	game.GetLocalCar().SetVelocity(velocity);
	kept(game.GetLocalCar().GetInput());
	kept(game.GetLocalCar().GetForwardSpeed());
	// Dynamic gravity.
	kept(game.GetLocalCar().IsOnGround());
}

void floorTickInTheAir(GameWrapper& game, CVarManagerWrapper& console, const int keyIndices[4],
	const std::string& gravityCommand) {
	localCarTest(game);
	kept(game.GetLocalCar().IsOnGround());
	kept(game.GetLocalCar().GetInput());
	kept(game.GetLocalCar().GetForwardSpeed());
	kept(game.GetLocalCar().IsOnGround());
	kept(game.GetLocalCar().GetInput());
	kept(game.GetLocalCar().IsOnGround());
	kept(game.GetLocalCar().GetInput());
	kept(game.GetLocalCar().GetForwardSpeed());
	pollKeys(game, keyIndices);
	kept(game.GetLocalCar().IsOnGround());
	kept(game.GetLocalCar().IsOnGround());
	console.executeCommand(gravityCommand, false);
}
