// Ticks per second of the simulated game with one car, physics only: the
// figure the plug-in's per-tick cost is added to. items_per_second is ticks/s.
#include <benchmark/benchmark.h>

#include "sim/game/Arena.h"

using sim::game::Arena;
using sim::game::CarState;

namespace {

void runTicks(benchmark::State& state, Arena& arena, std::uint32_t carId) {
	CarState* car = arena.car(carId);
	for (auto _ : state) {
		arena.stepCar(*car);
		arena.stepBalls();
		benchmark::DoNotOptimize(car->location);
	}
	state.SetItemsProcessed(state.iterations());
}

// Full throttle and half steer: the car drives circles on the floor for ever.
void BM_GroundTick(benchmark::State& state) {
	Arena arena;
	CarState& car = arena.addCar({0.0f, 0.0f, 17.0f});
	car.controls.throttle = 1.0f;
	car.controls.steer = 0.5f;
	runTicks(state, arena, car.id);
}
BENCHMARK(BM_GroundTick);

// Without gravity the car stays up, tumbling under pitch and roll input.
void BM_AirTick(benchmark::State& state) {
	Arena arena;
	arena.rules.gravity = 0.0f;
	CarState& car = arena.addCar({0.0f, 0.0f, 1000.0f});
	car.onGround = false;
	car.controls.pitch = 0.7f;
	car.controls.roll = -0.4f;
	car.controls.boost = true;
	runTicks(state, arena, car.id);
}
BENCHMARK(BM_AirTick);

// The car driving and one ball bouncing and rolling.
void BM_TickWithBall(benchmark::State& state) {
	Arena arena;
	CarState& car = arena.addCar({0.0f, 0.0f, 17.0f});
	car.controls.throttle = 1.0f;
	car.controls.steer = 0.5f;
	arena.addBall({0.0f, 0.0f, 1500.0f}).velocity = {700.0f, 300.0f, 0.0f};
	runTicks(state, arena, car.id);
}
BENCHMARK(BM_TickWithBall);

} // namespace

BENCHMARK_MAIN();
