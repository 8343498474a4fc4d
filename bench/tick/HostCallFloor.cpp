/*
 * Replays the host calls of the vehicle-input tick and nothing else. Each floor function fetches
 * the local car through usableCar and makes the tick's reads in its order, wrapping every result
 * in DoNotOptimize so the compiler keeps the call, then the tick's writes. The ground floor reads
 * the velocity once, adds a fixed torque and sets that velocity back three times. The air floor
 * ends with one console command.
 */
#include "bench/tick/HostCallFloor.h"

#include <benchmark/benchmark.h>

namespace {

void pollKeys(GameWrapper& game, const int keyIndices[4]) {
	for (int i = 0; i < 4; ++i) {
		// Exactly four keys: the caller fills all four indices before any floor runs.
		benchmark::DoNotOptimize(game.IsKeyPressed(keyIndices[i]));
	}
}

template <class T>
T kept(T value) {
	benchmark::DoNotOptimize(value);
	return value;
}

// The local-car test, keeping its handle as the tick does.
CarWrapper usableCar(GameWrapper& game) {
	CarWrapper car = game.GetLocalCar();
	benchmark::DoNotOptimize(car.IsNull());
	benchmark::DoNotOptimize(game.IsInGame());
	benchmark::DoNotOptimize(game.IsInOnlineGame());
	return car;
}

} // namespace

void floorTickOnGround(GameWrapper& game, const int keyIndices[4]) {
	CarWrapper car = usableCar(game);
	// Turning torque.
	kept(car.IsOnGround());
	Vector velocity = kept(car.GetVelocity());
	kept(car.GetInput());
	const Vector torque{0.0f, 0.0f, 100.0f};
	car.AddTorque(torque, 0);
	// Base speed, then auto acceleration on the velocity it left.
	kept(car.GetForwardSpeed());
	car.SetVelocity(velocity);
	car.SetVelocity(velocity);
	// Braking force.
	kept(car.GetForwardSpeed());
	// Manual transmission.
	pollKeys(game, keyIndices);
	car.SetVelocity(velocity);
	kept(car.GetForwardSpeed());
}

void floorTickInTheAir(GameWrapper& game, CVarManagerWrapper& console, const int keyIndices[4],
	const std::string& gravityCommand) {
	CarWrapper car = usableCar(game);
	kept(car.IsOnGround());
	kept(car.GetInput());
	kept(car.GetForwardSpeed());
	pollKeys(game, keyIndices);
	console.executeCommand(gravityCommand, false);
}
