/*
 * Exercises the simulator's script commands for car input, physics on and off, CSV recording, the
 * ghost, extra cars and the ball, each run against a live host. The PhysicsCommands fixture puts
 * the host in freeplay with a local car and registers the physics, field and expect commands in
 * its table. Each test issues commands through run(), advances the game with host.tick, then reads
 * state through host.withWorld, withLocalCar or the console history. The bad-input cases are
 * parameterised, with a readable name built from each case's arguments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sim/app/GhostSource.h"
#include "sim/app/ScriptCommands.h"
#include "sim/host/Host.h"
#include "sim/trace/Trace.h"
#include "tests/game/CommandFixture.h"
#include "tests/support/CaseName.h"

using sim::app::CommandTable;
using sim::app::ScriptError;

namespace {

// A host with an offline game and the local car, no plug-in, and the physics
// commands, run the way the script runner runs them.
class PhysicsCommands : public CommandFixture {
protected:
	void SetUp() override {
		CommandFixture::SetUp();
		host.setPlace(sim::Place::Freeplay);
		host.spawnLocalCar({0.0f, 0.0f, 17.0f});
		sim::app::addPhysicsCommands(table);
		sim::app::addFieldCommands(table);
		sim::app::addExpectCommand(table);
	}
	void TearDown() override {
		// Recording is stopped on every teardown, even when a test never started one, so
		// sim_record stop must be accepted in that case too.
		run("sim_record", {"stop"});
		CommandFixture::TearDown();
	}
	sim::game::CarControls controls() {
		// Copies the controls out of the world. localCar() is dereferenced unchecked, so call this
		// only while the local car exists.
		return host.withWorld([&](auto&) { return host.localCar()->controls; });
	}
};

TEST_F(PhysicsCommands, InputChangesOnlyTheNamedFields) {
	// The second call sets only steer and jump. Throttle, boost and roll keep the first call's
	// values, and pitch and handbrake, never named, keep their defaults.
	run("sim_input", {"throttle", "0.5", "boost", "1", "roll", "-1"});
	run("sim_input", {"steer", "-0.25", "jump", "1"});
	const sim::game::CarControls c = controls();
	EXPECT_EQ(c.throttle, 0.5f);
	EXPECT_EQ(c.steer, -0.25f);
	EXPECT_EQ(c.roll, -1.0f);
	EXPECT_EQ(c.pitch, 0.0f);
	EXPECT_TRUE(c.boost);
	EXPECT_TRUE(c.jump);
	EXPECT_FALSE(c.handbrake);
}

// Numbers below a float's normal range are numbers, taken exactly as
// written; a number beyond the largest float is not.
TEST_F(PhysicsCommands, SubnormalNumbersAreTakenExactly) {
	// 1e-45 is the smallest positive subnormal float. It must round-trip exactly, not be flushed
	// to zero.
	run("sim_input", {"throttle", "1e-45", "steer", "-1.0831762e-38"});
	EXPECT_EQ(controls().throttle, 1e-45f);
	EXPECT_EQ(controls().steer, -1.0831762e-38f);
	run("sim_physics", {"off"});
	run("sim_car_set", {"velocity", "1e-40", "0", "0"});
	host.withLocalCar([&](auto& car) {
		EXPECT_EQ(car.velocity.x, 1e-40f);
	});
	// 1e39 is above the largest float (about 3.4e38), so parsing it is an error, not infinity.
	EXPECT_THROW(run("sim_car_set", {"velocity", "1e39", "0", "0"}), ScriptError);
}

struct BadInput {
	std::vector<std::string> args;
	const char* messagePart;
};

// Builds the command line for a case and writes an empty argument as "" so it stays visible.
std::string words(const BadInput& input) {
	std::string line = "sim_input";
	for (const std::string& arg : input.args) {
		line += arg.empty() ? " \"\"" : " " + arg;
	}
	return line;
}

// Lets gtest print a failing case as that command line rather than raw bytes.
void PrintTo(const BadInput& input, std::ostream* out) {
	*out << words(input);
}

class PhysicsCommandsBadInput : public PhysicsCommands, public ::testing::WithParamInterface<BadInput> {};

TEST_P(PhysicsCommandsBadInput, IsAScriptErrorAndChangesNothing) {
	// Sets a known state first, so the check after the refused call can show that nothing moved.
	run("sim_input", {"throttle", "0.75", "handbrake", "1"});
	try {
		run("sim_input", GetParam().args);
		// Reached only when the bad line is accepted. Any exception other than ScriptError escapes
		// and fails the test.
		FAIL() << "no error";
	} catch (const ScriptError& e) {
		EXPECT_NE(std::string(e.what()).find(GetParam().messagePart), std::string::npos) << e.what();
	}
	// Not even the sound fields before the bad one were taken.
	const sim::game::CarControls c = controls();
	EXPECT_EQ(c.throttle, 0.75f);
	EXPECT_EQ(c.steer, 0.0f);
	EXPECT_TRUE(c.handbrake);
}

// Every case starts with a valid steer 0.5 ahead of the bad field, which tests that the line is
// taken whole or not at all.
INSTANTIATE_TEST_SUITE_P(Lines, PhysicsCommandsBadInput,
	::testing::Values(BadInput{{"steer", "0.5", "throttle", "1.01"}, "outside"},
		BadInput{{"steer", "0.5", "pitch", "-2"}, "outside"},
		BadInput{{"steer", "0.5", "yaw", "nan"}, "not a finite number"},
		BadInput{{"steer", "0.5", "roll", "inf"}, "not a finite number"},
		BadInput{{"steer", "0.5", "throttle", "fast"}, "not a finite number"},
		BadInput{{"steer", "0.5", "throttle", ""}, "not a finite number"},
		BadInput{{"steer", "0.5", "boost", "2"}, "0 or 1"},
		BadInput{{"steer", "0.5", "jump", "true"}, "0 or 1"},
		BadInput{{"steer", "0.5", "handbrake"}, "usage"},
		BadInput{{"steer", "0.5", "nitro", "1"}, "unknown field"}),
	[](const auto& test) {
		// Joins the arguments with spaces and names an empty one "empty". For example, steer 0.5
		// throttle "" becomes "steer 0.5 throttle empty" before caseName turns it into a test
		// name.
		std::string name;
		for (const std::string& arg : test.param.args) {
			name += (name.empty() ? "" : " ") + (arg.empty() ? std::string("empty") : arg);
		}
		return test_names::caseName(name);
	});

TEST_F(PhysicsCommands, InputWithoutACarIsAScriptError) {
	host.despawnLocalCar();
	EXPECT_THROW(run("sim_input", {"throttle", "1"}), ScriptError);
}

// Throttle is held throughout. Ten ticks with physics off leave the velocity at zero, and ten with
// it on give more than 100 uu/s. Only "on" and "off" are accepted, and the argument is required.
TEST_F(PhysicsCommands, PhysicsOffStopsTheGame) {
	run("sim_input", {"throttle", "1"});
	run("sim_physics", {"off"});
	host.tick(10);
	host.withLocalCar([&](auto& car) { EXPECT_EQ(car.velocity.x, 0.0f); });
	run("sim_physics", {"on"});
	host.tick(10);
	host.withLocalCar([&](auto& car) { EXPECT_GT(car.velocity.x, 100.0f); });
	EXPECT_THROW(run("sim_physics", {"maybe"}), ScriptError);
	EXPECT_THROW(run("sim_physics", {}), ScriptError);
}

// Five recorded ticks give a header plus five rows, so six lines. The five ticks after stop add
// nothing.
TEST_F(PhysicsCommands, RecordWritesARowPerTickUntilStopped) {
	run("sim_input", {"throttle", "1"});
	run("sim_record", {"drive.csv"});
	host.tick(5);
	run("sim_record", {"stop"});
	host.tick(5);

	std::ifstream in(root / "drive.csv");
	std::vector<std::string> lines;
	for (std::string line; std::getline(in, line);)
		lines.push_back(line);
	ASSERT_EQ(lines.size(), 6u);
	EXPECT_EQ(lines[0].rfind("time,x,y,z,", 0), 0u);
	// The first row is the first tick after the start, the car already moving.
	EXPECT_EQ(lines[1].rfind("0.008333,", 0), 0u) << lines[1];
	EXPECT_EQ(lines[5].rfind("0.041667,", 0), 0u) << lines[5];
	EXPECT_NE(lines[1].find(",1,1,0,"), std::string::npos) << lines[1]; // on ground, throttle 1, steer 0

	EXPECT_THROW(run("sim_record", {"no/such/folder/x.csv"}), ScriptError);
	EXPECT_THROW(run("sim_record", {}), ScriptError);
}

// sim_ghost shows the drive in the run's own ghost, which the run's frames
// draw: the drive's row N N ticks after the command; no other run's frames
// see it, and sim_ghost off takes it away.
TEST_F(PhysicsCommands, TheGhostIsTheRunsOwnAndFollowsItsDrive) {
	sim::app::addReplayCommands(table);
	run("sim_input", {"throttle", "1"});
	run("sim_record", {"drive.csv"});
	host.tick(30);
	run("sim_record", {"stop"});
	std::ifstream in(root / "drive.csv");
	std::vector<std::string> rows;
	for (std::string line; std::getline(in, line);)
		rows.push_back(line);
	// Thirty ticks give thirty rows plus the header.
	ASSERT_EQ(rows.size(), 31u);

	// The seven idle ticks before sim_ghost show that the ghost's rows count from the sim_ghost
	// command, not from the recording.
	host.tick(7);
	run("sim_ghost", {"drive.csv"});
	host.tick(12);
	// Asks the ghost source built from a ShownGhost what it draws at the current tick.
	const auto drawn = [&](const sim::workbench::ShownGhost& shown) {
		std::vector<sim::render::GameViewSnapshot::Ghost> ghosts;
		sim::app::ghostSourceOf(shown)(host.tickCount(), ghosts);
		return ghosts;
	};
	const auto ghosts = drawn(ghost);
	ASSERT_EQ(ghosts.size(), 1u);
	const std::string& row12 = rows[1 + 12]; // time,x,...
	// The x column follows the first comma, and stof stops at the next comma.
	const std::size_t x = row12.find(',') + 1;
	EXPECT_EQ(ghosts[0].location.x, std::stof(row12.substr(x))) << row12;
	EXPECT_EQ(ghosts[0].trail.back().x, ghosts[0].location.x);

	// A default ShownGhost stands for another run's frames, which must draw nothing.
	EXPECT_TRUE(drawn(sim::workbench::ShownGhost()).empty());
	run("sim_ghost", {"off"});
	EXPECT_TRUE(drawn(ghost).empty());
}

TEST_F(PhysicsCommands, TheVehicleInputEventComesOnceForEachCarEveryTick) {
	int raised = 0;
	host.addHook({0, sim::kEventSetVehicleInput, [&raised](std::string) { ++raised; }});
	run("sim_car", {"add", "500", "1000", "17"});
	run("sim_car", {"add"});
	host.tick(3);
	// Two added cars plus the local car make three, and 3 ticks × 3 cars = 9 events.
	EXPECT_EQ(raised, 9);
	std::uint32_t added = 0;
	host.changeWorld([&](auto& arena) {
		ASSERT_EQ(arena.cars().size(), 3u);
		sim::game::CarState& car = arena.cars()[1];
		added = car.id;
		EXPECT_NEAR(car.location.x, 500.0f, 0.5f);
		// Nobody drives it, but the game moves it.
		car.velocity = {600.0f, 0.0f, 0.0f};
	});
	// Twelve ticks are 0.1 s, so 600 uu/s carries the car about 60 uu past x 500, beyond 550.
	host.tick(12);
	host.withWorld([&](auto& arena) {
		const sim::game::CarState& car = *arena.car(added);
		EXPECT_GT(car.location.x, 550.0f);
		EXPECT_EQ(car.controls.throttle, 0.0f);
	});
	raised = 0;
	run("sim_car", {"remove", std::to_string(added)});
	host.tick();
	// After the removal two cars are left, so one tick raises two events. Removing the same id
	// again is an error.
	EXPECT_EQ(raised, 2);
	EXPECT_THROW(run("sim_car", {"remove", std::to_string(added)}), ScriptError);
	// The hook captures the local counter by reference, so it is removed before that counter goes
	// out of scope.
	host.removeHooks(0, sim::kEventSetVehicleInput);
}

TEST_F(PhysicsCommands, AGoalIsMarkedInTheTraceAndTheBallComesBack) {
	const auto file = root / "trace.jsonl";
	auto& trace = sim::trace::Trace::get();
	ASSERT_NO_THROW(trace.open(file, false));
	// The ball sits near the -y back wall and moves further towards -y. At 3000 uu/s over 60 ticks
	// (0.5 s) it travels about 1500 uu and scores once.
	run("sim_ball_set", {"location", "0", "-4800", "92.75"});
	run("sim_ball_set", {"velocity", "0", "-3000", "0"});
	host.tick(60);
	trace.close();
	std::ifstream in(file);
	std::string line;
	std::vector<std::string> goals;
	while (std::getline(in, line))
		if (line.find("\"goal\"") != std::string::npos)
			goals.push_back(line.substr(line.find("\"host\"")));
	EXPECT_EQ(goals, std::vector<std::string>{"\"host\":\"goal\",\"team\":1}"});
	host.withWorld([&](auto& arena) {
		EXPECT_EQ(arena.score()[1], 1);
		EXPECT_EQ(arena.score()[0], 0);
	});
}

TEST_F(PhysicsCommands, BallSetNeedsABall) {
	// With no ball, both setting the ball and expecting its fields must throw.
	host.clearBalls();
	EXPECT_THROW(run("sim_ball_set", {"location", "0", "0", "100"}), ScriptError);
	EXPECT_THROW(run("sim_ball_set", {"spin", "0", "0", "100"}), ScriptError);
	EXPECT_THROW(run("sim_expect", {"ball.speed", "0"}), sim::app::ScriptError);
	EXPECT_THROW(run("sim_expect", {"ball.spin", "0"}), ScriptError);
}

} // namespace

namespace {

bool saidOnTheConsole(const std::vector<sim::ConsoleMessage>& lines, const std::string& line) {
	// Needs an exact match of the whole message text.
	return std::any_of(lines.begin(), lines.end(), [&](const sim::ConsoleMessage& m) { return m.text == line; });
}

} // namespace

// Two moving cars meet in a script: a car added by sim_car add is set by the
// id it printed, and its demolishing the local car, and the local car's
// return, are told on the console.
TEST_F(PhysicsCommands, AnAddedCarIsSetByItsIdAndADemolitionIsTold) {
	// The added car starts 600 uu behind the local car on x.
	run("sim_car", {"add", "-600", "0", "17", "0", "0", "0"});
	// The added car is taken as the last car in the arena, right after the add.
	const auto [local, added] = host.withWorld(
		[&](auto& arena) { return std::pair{host.localCarId(), arena.cars().back().id}; });
	ASSERT_NE(local, added);
	host.tick(60);
	// After 60 settling ticks the added car is sent at 2300 uu/s towards the local car, which is
	// nearly still.
	run("sim_car_set", {std::to_string(added), "velocity", "2300", "0", "0"});
	host.withWorld([&](auto& arena) {
		EXPECT_EQ(arena.car(added)->velocity.x, 2300.0f);
		EXPECT_LT(std::fabs(arena.car(local)->velocity.x), 1.0f);
	});
	// Sixty ticks cover about 1150 uu, more than the 600 uu gap.
	host.tick(60);
	const auto afterHit = host.consoleHistory();
	EXPECT_TRUE(saidOnTheConsole(afterHit,
		"car " + std::to_string(local) + " is demolished by car " + std::to_string(added)));
	// The console is checked again 360 ticks (3 s) later, when it must report the local car back
	// on the field.
	host.tick(3 * 120);
	const auto later = host.consoleHistory();
	const bool back = std::any_of(later.begin(), later.end(), [&](const sim::ConsoleMessage& m) {
		return m.text.starts_with("car " + std::to_string(local) + " is back on the field at (");
	});
	EXPECT_TRUE(back);
	host.withWorld([&](auto& arena) { EXPECT_FALSE(arena.car(local)->demolished); });
	// An unknown id and a line with no field are both errors.
	EXPECT_THROW(run("sim_car_set", {"999", "velocity", "0", "0", "0"}), ScriptError);
	EXPECT_THROW(run("sim_car_set", {std::to_string(added)}), ScriptError);
}
