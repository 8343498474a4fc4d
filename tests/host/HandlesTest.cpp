#include "tests/support/HostFixture.h"
#include "src/host/wrappers/GameWrapper.h"

namespace {

using Handles = HostFixture;

Vector velocityOf(sim::Host& host, std::uint32_t carId) {
	return host.withWorld([&](auto& arena) {
		const auto& v = arena.car(carId)->velocity;
		return Vector{v.x, v.y, v.z};
	});
}

// A respawn puts a new car where the old one was: a handle of the old car
// must not reach the new one.
TEST_F(Handles, AHandleOfAGoneCarIsRefusedThoughAnotherCarHoldsItsPlace) {
	host.setPlace(sim::Place::Freeplay);
	host.spawnLocalCar({0, 0, 17});
	GameWrapper game(0);
	CarWrapper gone = game.GetLocalCar();
	ASSERT_FALSE(gone.IsNull());
	const std::uint32_t newCar = host.spawnLocalCar({100, 0, 17});

	EXPECT_TRUE(gone.IsNull());
	gone.SetVelocity(Vector{500, 0, 0});
	EXPECT_EQ(velocityOf(host, newCar).X, 0.0f);
	EXPECT_EQ(gone.GetVelocity().X, 0.0f);
	EXPECT_FALSE(game.GetLocalCar().IsNull());
}

// Another car leaving moves the local car within the game's list; the
// handle still finds it.
TEST_F(Handles, AHandleFollowsItsCarWhenTheCarsBeforeItGo) {
	host.setPlace(sim::Place::Freeplay);
	std::uint32_t other = 0;
	host.changeWorld([&](auto& arena) {
		other = arena.addCar({500, 0, 17}).id;
	});
	const std::uint32_t local = host.spawnLocalCar({0, 0, 17});
	GameWrapper game(0);
	CarWrapper car = game.GetLocalCar();
	host.changeWorld([&](auto& arena) {
		arena.removeCar(other);
	});
	ASSERT_FALSE(car.IsNull());
	car.SetVelocity(Vector{250, 0, 0});
	EXPECT_EQ(velocityOf(host, local).X, 250.0f);
	EXPECT_EQ(car.GetVelocity().X, 250.0f);
}

} // namespace
