/*
 * Tests how settings become game rules. applyGameRules(selector) turns mirror values into console
 * commands, seen as executeCommand calls, and into SetCarScale and SetMaxAngularSpeed2 calls on
 * the car. The fixture places a car, runs the rules its spawn scheduled, then clears the capture.
 * Changing a rule setting through the console only schedules an Execute, and its commands appear
 * on the next tick; switching dynamic gravity on sends gravity at once. With the plug-in off the
 * built-in values go out instead of the settings, and car scale is left alone.
 */
#include <climits>
#include <string>
#include <vector>

#include "tests/support/PluginFixture.h"
#include "src/settings/GameRules.h"
#include "src/settings/SettingsMirror.h"

namespace {

class GameRules : public PluginFixture {
protected:
	void SetUp() override {
		PluginFixture::SetUp();
		placeCar({});
		// The spawn's player-data event has scheduled the rules: run that now.
		tick();
		// Clears the spawn's rule calls so each test sees only its own.
		takeCalls();
	}
};

// One row of the selector table. Fields default to the built-in rules: 2300, boost 1, gravity 650
// inverted to -650, angular speed 5.5 and scale 1. An empty expected list means no such call may
// appear.
struct RulesCase {
	const char* what;
	int selector;
	bool enabled = true;
	bool infinite = false;
	int topSpeed = 2300;
	float boost = 1.0f;
	int gravityMagnitude = 650;
	bool inverted = true;
	bool dynamic = false;
	float scale = 1.0f;
	float angularSpeed = 5.5f;
	std::vector<std::string> commands = {};
	std::vector<float> carScales = {};
	std::vector<float> angularSpeeds = {};
};

TEST_F(GameRules, EachSelectorSendsItsCommandsInOrder) {
	// Read off the rows: infinite top speed sends inf only while the plug-in is on, and boost is
	// written with six decimals. Dynamic gravity drops the gravity command whether the plug-in is
	// on or off. Scale is sent only by kAllRules with the plug-in on.
	const std::vector<RulesCase> cases = {
		{.what = "defaults, all but scale", .selector = kAllRulesButCarScale,
			.commands = {"sv_freeplay_maxspeed 2300", "sv_soccar_boostmodifier 1.000000", "sv_soccar_gravity -650"},
			.angularSpeeds = {5.5f}},
		{.what = "infinite top speed", .selector = kTopSpeedRule, .infinite = true, .topSpeed = 5000,
			.commands = {"sv_freeplay_maxspeed inf"}},
		{.what = "infinite ignored while off", .selector = kTopSpeedRule, .enabled = false, .infinite = true,
			.topSpeed = 5000, .commands = {"sv_freeplay_maxspeed 2300"}},
		{.what = "top speed", .selector = kTopSpeedRule, .topSpeed = 5000, .commands = {"sv_freeplay_maxspeed 5000"}},
		{.what = "boost", .selector = kBoostRule, .boost = 1.5f, .commands = {"sv_soccar_boostmodifier 1.500000"}},
		{.what = "smallest boost", .selector = kBoostRule, .boost = 0.1f,
			.commands = {"sv_soccar_boostmodifier 0.100000"}},
		{.what = "boost while off", .selector = kBoostRule, .enabled = false, .boost = 1.5f,
			.commands = {"sv_soccar_boostmodifier 1.000000"}},
		{.what = "inverted gravity", .selector = kGravityRule, .gravityMagnitude = 800,
			.commands = {"sv_soccar_gravity -800"}},
		{.what = "upright gravity", .selector = kGravityRule, .gravityMagnitude = 800, .inverted = false,
			.commands = {"sv_soccar_gravity 800"}},
		{.what = "gravity while off", .selector = kGravityRule, .enabled = false, .gravityMagnitude = 800,
			.inverted = false, .commands = {"sv_soccar_gravity -650"}},
		{.what = "dynamic gravity owns gravity", .selector = kGravityRule, .gravityMagnitude = 800, .dynamic = true},
		{.what = "dynamic gravity, plug-in off", .selector = kGravityRule, .enabled = false, .gravityMagnitude = 800,
			.dynamic = true},
		{.what = "dynamic gravity, all but scale", .selector = kAllRulesButCarScale, .gravityMagnitude = 800,
			.dynamic = true, .commands = {"sv_freeplay_maxspeed 2300", "sv_soccar_boostmodifier 1.000000"},
			.angularSpeeds = {5.5f}},
		{.what = "angular speed", .selector = kAngularSpeedRule, .angularSpeed = 3.25f, .angularSpeeds = {3.25f}},
		{.what = "angular speed while off", .selector = kAngularSpeedRule, .enabled = false, .angularSpeed = 3.25f,
			.angularSpeeds = {5.5f}},
		{.what = "everything", .selector = kAllRules, .topSpeed = 4000, .boost = 2.5f, .gravityMagnitude = 900,
			.scale = 2.0f, .angularSpeed = 8.0f,
			.commands = {"sv_freeplay_maxspeed 4000", "sv_soccar_boostmodifier 2.500000", "sv_soccar_gravity -900"},
			.carScales = {2.0f}, .angularSpeeds = {8.0f}},
		{.what = "everything while off: built-in values, scale untouched", .selector = kAllRules, .enabled = false,
			.topSpeed = 4000, .boost = 2.5f, .gravityMagnitude = 900, .scale = 2.0f, .angularSpeed = 8.0f,
			.commands = {"sv_freeplay_maxspeed 2300", "sv_soccar_boostmodifier 1.000000", "sv_soccar_gravity -650"},
			.angularSpeeds = {5.5f}},
	};
	// Every mirror field is written for each row, so no row inherits the previous row's values.
	for (const auto& c : cases) {
		SCOPED_TRACE(c.what);
		storeRelaxed(settingsMirror.pluginEnabled, c.enabled);
		storeRelaxed(settingsMirror.infiniteSpeedEnabled, c.infinite);
		storeRelaxed(settingsMirror.maxSpeed, c.topSpeed);
		storeRelaxed(settingsMirror.boostAcceleration, c.boost);
		storeRelaxed(settingsMirror.gravity, c.gravityMagnitude);
		storeRelaxed(settingsMirror.gravityInvertedEnabled, c.inverted);
		storeRelaxed(settingsMirror.gravityDynamicEnabled, c.dynamic);
		storeRelaxed(settingsMirror.carScale, c.scale);
		storeRelaxed(settingsMirror.maxAngularSpeed, c.angularSpeed);

		// Called directly, so its calls are captured without a tick.
		plugin().applyGameRules(c.selector);
		const auto calls = takeCalls();
		EXPECT_EQ(commandsOf(calls), c.commands);
		std::vector<float> scales;
		for (const auto& args : argsOf(calls, "SetCarScale")) {
			scales.push_back(traced(args[0]));
		}
		EXPECT_EQ(scales, c.carScales);
		std::vector<float> angular;
		for (const auto& args : argsOf(calls, "SetMaxAngularSpeed2")) {
			angular.push_back(traced(args[0]));
		}
		EXPECT_EQ(angular, c.angularSpeeds);
		// Only the top-speed command carries the flag.
		for (const auto& args : argsOf(calls, "executeCommand")) {
			EXPECT_EQ(args[1], args[0].get<std::string>().starts_with("sv_freeplay_maxspeed ")) << args[0];
		}
	}
}

TEST_F(GameRules, NothingIsAppliedOnlineInTheMenuOrWithoutACar) {
	storeRelaxed(settingsMirror.pluginEnabled, true);
	// Ticks and clears first, so work scheduled by the place change or the spawn is not counted as
	// applied.
	const auto appliedNothing = [this](int selector) {
		tick();
		takeCalls();
		plugin().applyGameRules(selector);
		return takeCalls().empty();
	};
	host.setPlace(sim::Place::Online);
	host.spawnLocalCar({0, 0, 17});
	EXPECT_TRUE(appliedNothing(kAllRules));

	host.setPlace(sim::Place::Freeplay);
	EXPECT_TRUE(appliedNothing(kAllRules));

	host.setPlace(sim::Place::Menu);
	EXPECT_TRUE(appliedNothing(kAllRulesButCarScale));
}

// Gravity is inverted here. INT_MIN negated does not fit in an int and is held at 2147483647,
// while INT_MAX negates to -2147483647.
TEST_F(GameRules, GravityPastTheIntegerRangeIsHeldAtItsEnd) {
	storeRelaxed(settingsMirror.pluginEnabled, true);
	storeRelaxed(settingsMirror.gravity, INT_MIN);
	plugin().applyGameRules(kGravityRule);
	EXPECT_EQ(commandsOf(takeCalls()), std::vector<std::string>{"sv_soccar_gravity 2147483647"});
	storeRelaxed(settingsMirror.gravity, INT_MAX);
	plugin().applyGameRules(kGravityRule);
	EXPECT_EQ(commandsOf(takeCalls()), std::vector<std::string>{"sv_soccar_gravity -2147483647"});
}

TEST_F(GameRules, LargestBoostIsWrittenInFull) {
	storeRelaxed(settingsMirror.pluginEnabled, true);
	// The largest float written in fixed notation gives all 39 integer digits plus six decimals,
	// with no exponent.
	storeRelaxed(settingsMirror.boostAcceleration, 3.4028235e38f);
	plugin().applyGameRules(kBoostRule);
	EXPECT_EQ(commandsOf(takeCalls()),
		std::vector<std::string>{"sv_soccar_boostmodifier 340282346638528859811704183484516925440.000000"});
}

TEST_F(GameRules, SwitchingThePluginOnOrOffResetsAScaledCarEitherWay) {
	console("brantel_car_scale 2");
	// Switching on and switching off each send the three rule commands, one respawn in place and a
	// SetCarScale of 1.0, despite the stored scale of 2.
	for (const char* enabled : {"1", "0"}) {
		SCOPED_TRACE(enabled);
		// Tick and clear so that only the switch's own calls are counted.
		tick();
		takeCalls();
		console(std::string("brantel_plugin_enabled ") + enabled);
		tick();
		const auto calls = takeCalls();
		EXPECT_EQ(commandsOf(calls).size(), 3u);
		EXPECT_EQ(argsOf(calls, "RespawnInPlace").size(), 1u);
		const auto scales = argsOf(calls, "SetCarScale");
		ASSERT_EQ(scales.size(), 1u);
		EXPECT_EQ(traced(scales[0][0]), 1.0f);
	}
}

TEST_F(GameRules, SwitchingThePluginWithAnUnscaledCarMakesNoRespawn) {
	console("brantel_plugin_enabled 1");
	tick();
	const auto calls = takeCalls();
	// The plug-in is on but the settings hold built-in values, so the commands match the built-in
	// ones.
	EXPECT_EQ(commandsOf(calls),
		(std::vector<std::string>{"sv_freeplay_maxspeed 2300", "sv_soccar_boostmodifier 1.000000",
			"sv_soccar_gravity -650"}));
	EXPECT_TRUE(argsOf(calls, "RespawnInPlace").empty());
	EXPECT_TRUE(argsOf(calls, "SetCarScale").empty());
}

// While the plug-in is off the scale only reaches the mirror. While it is on, a change respawns
// the car once in that tick without a SetCarScale call.
TEST_F(GameRules, CarScaleChangeRespawnsOnlyWhileThePluginIsOn) {
	console("brantel_car_scale 1.5");
	tick();
	EXPECT_TRUE(argsOf(takeCalls(), "RespawnInPlace").empty());
	EXPECT_EQ(loadRelaxed(settingsMirror.carScale), 1.5f);

	storeRelaxed(settingsMirror.pluginEnabled, true);
	console("brantel_car_scale 2");
	tick();
	const auto calls = takeCalls();
	EXPECT_EQ(argsOf(calls, "RespawnInPlace").size(), 1u);
	EXPECT_TRUE(argsOf(calls, "SetCarScale").empty());
}

TEST_F(GameRules, ChangedRuleSettingsScheduleTheirSelectorEvenWhileOff) {
	// Rows run in order on one fixture with the plug-in off. Each console line schedules a single
	// Execute with no commands, and the next tick sends the built-in value; angular speed sends no
	// console command at all.
	const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
		{"brantel_max_speed 5000", {"sv_freeplay_maxspeed 2300"}},
		{"brantel_infinite_speed_enabled 1", {"sv_freeplay_maxspeed 2300"}},
		{"brantel_boost_acceleration 2", {"sv_soccar_boostmodifier 1.000000"}},
		{"brantel_gravity 700", {"sv_soccar_gravity -650"}},
		{"brantel_gravity_inverted_enabled 0", {"sv_soccar_gravity -650"}},
		{"brantel_max_angular_speed 4", {}},
	};
	for (const auto& [line, commands] : cases) {
		SCOPED_TRACE(line);
		console(line);
		const auto scheduled = takeCalls();
		EXPECT_EQ(argsOf(scheduled, "Execute").size(), 1u);
		EXPECT_TRUE(commandsOf(scheduled).empty());
		tick();
		EXPECT_EQ(commandsOf(takeCalls()), commands);
	}
	// The mirror still holds every setting even though none of them reached the game.
	EXPECT_EQ(loadRelaxed(settingsMirror.maxSpeed), 5000);
	EXPECT_TRUE(loadRelaxed(settingsMirror.infiniteSpeedEnabled));
	EXPECT_EQ(loadRelaxed(settingsMirror.boostAcceleration), 2.0f);
	EXPECT_EQ(loadRelaxed(settingsMirror.gravity), 700);
	EXPECT_FALSE(loadRelaxed(settingsMirror.gravityInvertedEnabled));
	EXPECT_EQ(loadRelaxed(settingsMirror.maxAngularSpeed), 4.0f);
}

TEST_F(GameRules, DynamicGravitySendsItsBaseAtOnceAndGivesTheFixedGravityBackWhenOff) {
	// Even online and with the plug-in off: the switch itself sends it.
	host.setPlace(sim::Place::Online);
	console("brantel_gravity 900");
	tick();
	takeCalls();
	// The base sent is 650 with the inverted sign, not the stored 900, and it goes out without a
	// tick.
	console("brantel_gravity_dynamic_enabled 1");
	EXPECT_EQ(commandsOf(takeCalls()), std::vector<std::string>{"sv_soccar_gravity -650"});
	console("brantel_gravity_inverted_enabled 0");
	tick();
	takeCalls();
	console("brantel_gravity_dynamic_enabled 0");
	console("brantel_gravity_dynamic_enabled 1");
	// With inverted off, the base goes out upright as 650.
	EXPECT_EQ(commandsOf(takeCalls()), std::vector<std::string>{"sv_soccar_gravity 650"});

	host.setPlace(sim::Place::Freeplay);
	host.spawnLocalCar({0, 0, 17});
	storeRelaxed(settingsMirror.pluginEnabled, true);
	tick();
	takeCalls();
	// Switching dynamic gravity off schedules the fixed gravity: 900, upright because inverted was
	// turned off above.
	console("brantel_gravity_dynamic_enabled 0");
	const auto scheduled = takeCalls();
	EXPECT_TRUE(commandsOf(scheduled).empty());
	EXPECT_EQ(argsOf(scheduled, "Execute").size(), 1u);
	tick();
	EXPECT_EQ(commandsOf(takeCalls()), std::vector<std::string>{"sv_soccar_gravity 900"});
}

TEST_F(GameRules, PlayerDataReappliesEveryRule) {
	storeRelaxed(settingsMirror.pluginEnabled, true);
	storeRelaxed(settingsMirror.carScale, 1.25f);
	// The player-data event only schedules. The tick then reapplies every rule: three commands,
	// the scale of 1.25 and the angular speed.
	host.raiseEvent(sim::kEventSetPlayerData);
	EXPECT_TRUE(commandsOf(takeCalls()).empty());
	tick();
	const auto calls = takeCalls();
	EXPECT_EQ(commandsOf(calls).size(), 3u);
	const auto scales = argsOf(calls, "SetCarScale");
	ASSERT_EQ(scales.size(), 1u);
	EXPECT_EQ(traced(scales[0][0]), 1.25f);
	EXPECT_EQ(argsOf(calls, "SetMaxAngularSpeed2").size(), 1u);
}

} // namespace
