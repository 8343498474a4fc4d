/*
 * Checks ball removal by counting the balls in the host world and the DestroyBalls calls in the
 * captured trace. Freeplay already holds one ball, so one spawn makes two. Automatic removal needs
 * the plug-in on, destroy-always on and freeplay. A direct destroyAllBalls call also works with
 * the plug-in off.
 */
#include "tests/support/PluginFixture.h"
#include "src/balls/BallRemoval.h"
#include "src/settings/SettingsMirror.h"

namespace {

class BallRemoval : public PluginFixture {
protected:
	std::size_t balls() {
		return host.withWorld([&](auto& arena) {
			return arena.balls().size();
		});
	}
	// Takes the captured calls, so each count starts from the last take.
	std::size_t removals() { return argsOf(takeCalls(), "DestroyBalls").size(); }
};

TEST_F(BallRemoval, AddedBallsStayWhileThePluginIsOff) {
	console("brantel_destroy_balls_always 1");
	host.setPlace(sim::Place::Freeplay);
	host.spawnBall();
	host.tick();
	EXPECT_EQ(removals(), 0u);
	EXPECT_EQ(balls(), 2u);
}

TEST_F(BallRemoval, EveryAddedBallIsRemovedWhileOnAndSwitchingOnClearsTheField) {
	host.setPlace(sim::Place::Freeplay);
	host.spawnBall();
	console("brantel_plugin_enabled 1");
	host.tick();
	takeCalls();
	ASSERT_EQ(balls(), 2u);
	console("brantel_destroy_balls_always 1");
	host.tick();
	// Switching destroy-always on clears both balls in one call. After that, each spawned ball
	// gets its own call.
	EXPECT_EQ(removals(), 1u);
	EXPECT_EQ(balls(), 0u);
	// No local car needed.
	host.spawnBall();
	host.spawnBall();
	host.tick();
	EXPECT_EQ(removals(), 2u);
	EXPECT_EQ(balls(), 0u);
}

TEST_F(BallRemoval, SwitchingItOffRemovesNothing) {
	host.setPlace(sim::Place::Freeplay);
	storeRelaxed(settingsMirror.pluginEnabled, true);
	console("brantel_destroy_balls_always 0");
	host.tick();
	EXPECT_EQ(removals(), 0u);
	EXPECT_EQ(balls(), 1u);
}

TEST_F(BallRemoval, NoRemovalOnlineOrInTheMenu) {
	storeRelaxed(settingsMirror.pluginEnabled, true);
	storeRelaxed(settingsMirror.destroyBallsAlways, true);
	host.setPlace(sim::Place::Online);
	host.spawnBall();
	host.tick();
	// A direct call is refused online as well.
	destroyAllBalls(*plugin().gameWrapper);
	EXPECT_EQ(removals(), 0u);
	EXPECT_EQ(balls(), 2u);

	host.setPlace(sim::Place::Menu);
	host.raiseEvent(sim::kEventAddGameBall);
	host.tick();
	destroyAllBalls(*plugin().gameWrapper);
	EXPECT_EQ(removals(), 0u);
	// In the menu the game state reads as not usable.
	EXPECT_FALSE(gameStateUsable(*plugin().gameWrapper));
}

TEST_F(BallRemoval, ButtonOperationRemovesBallsEvenWithThePluginOff) {
	host.setPlace(sim::Place::Freeplay);
	host.spawnBall();
	EXPECT_TRUE(gameStateUsable(*plugin().gameWrapper));
	takeCalls();
	destroyAllBalls(*plugin().gameWrapper);
	EXPECT_EQ(removals(), 1u);
	EXPECT_EQ(balls(), 0u);
}

} // namespace
