#include "sim/game/engine/EngineHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "sim/game/Orientation.h"
#include "sim/game/VecMath.h"
#include "sim/game/arena/Spots.h"
#include "sim/game/engine/Scene.h"
#include "tests/game/arena/KickoffCars.h"

namespace {

using namespace sim::game;
using engine::engineHeapAllocate;
using engine::engineHeapAllocations;
using engine::engineHeapFree;

// Every block of a size its own: filled, none overwrites another, and freed
// blocks come back before the system heap is asked again.
TEST(EngineHeap, BlocksOfEverySizeAreTheirOwnAndComeBackOnceFreed) {
	engine::useEngineHeap();
	for (const std::size_t size : {1u, 15u, 16u, 17u, 100u, 2048u, 4095u, 4096u}) {
		std::vector<unsigned char*> blocks;
		for (int i = 0; i < 600; ++i) {
			auto* b = static_cast<unsigned char*>(engineHeapAllocate(size));
			ASSERT_NE(b, nullptr) << size;
			std::memset(b, i & 0xff, size);
			blocks.push_back(b);
		}
		for (std::size_t i = 0; i < blocks.size(); ++i) {
			for (std::size_t k = 0; k < size; ++k) {
				ASSERT_EQ(blocks[i][k], static_cast<unsigned char>(i & 0xff)) << size << " block " << i;
			}
		}
		for (unsigned char* b : blocks) {
			engineHeapFree(b);
		}
		// The same number again takes what was freed.
		const std::uint64_t before = engineHeapAllocations();
		for (unsigned char*& b : blocks) {
			b = static_cast<unsigned char*>(engineHeapAllocate(size));
		}
		EXPECT_EQ(engineHeapAllocations(), before) << size;
		for (unsigned char* b : blocks) {
			engineHeapFree(b);
		}
	}
}

TEST(EngineHeap, ALargeBlockAndOneFromBeforeGoToTheSystemHeap) {
	engine::useEngineHeap();
	const std::uint64_t before = engineHeapAllocations();
	void* large = engineHeapAllocate(4097);
	ASSERT_NE(large, nullptr);
	std::memset(large, 1, 4097);
	EXPECT_EQ(engineHeapAllocations(), before + 1);
	engineHeapFree(large);
	// As the engine frees what it took before the heap was installed: the
	// system heap takes it back (the address sanitizer tells otherwise).
	engineHeapFree(std::malloc(64));
	engineHeapFree(nullptr);
}

// Once a match has run a while, its ticks take nothing from the system heap:
// cars meeting the ball and each other reuse the blocks of earlier meetings.
TEST(EngineHeap, AMatchOfFourCarsAndTheBallTakesNothingFromTheSystemHeapOnceWarm) {
	engine::Scene scene;
	Rules rules;
	std::vector<CarState> cars = twoCarsATeamAtKickoff();
	std::vector<BallState> balls(1);
	balls[0].id = 1;
	balls[0].location = {0.0f, 0.0f, 93.0f};
	std::mt19937 random(11u);
	auto axis = [&] { return static_cast<float>(random() % 2001u) / 1000.0f - 1.0f; };
	std::uint64_t warm = 0;
	int touchesOnceWarm = 0;
	constexpr int kWarmTicks = 10 * 120;
	for (int t = 0; t < 40 * 120; ++t) {
		if (t == kWarmTicks) {
			warm = engineHeapAllocations();
		}
		for (CarState& car : cars) {
			if (t % 20 == 0) {
				// Towards the ball, so that the cars meet it and each other.
				const Vec3 to = balls[0].location - car.location;
				const float right = sim::game::dot(to, axesOf(car.orientation).left);
				car.controls.throttle = 1.0f;
				car.controls.steer = right > 0.0f ? 1.0f : -1.0f;
				car.controls.boost = random() % 2u == 0;
				car.controls.jump = random() % 6u == 0;
				car.controls.pitch = axis();
			}
			scene.prepareCar(car, rules);
		}
		std::vector<int> before;
		for (const CarState& car : cars) {
			before.push_back(car.memory.ticksSinceBallTouch);
		}
		scene.step(cars, balls, rules);
		for (std::size_t i = 0; i < cars.size(); ++i) {
			touchesOnceWarm += t >= kWarmTicks && cars[i].memory.ticksSinceBallTouch < before[i] ? 1 : 0;
		}
	}
	EXPECT_EQ(engineHeapAllocations(), warm);
	EXPECT_GE(touchesOnceWarm, 3);
}

} // namespace
