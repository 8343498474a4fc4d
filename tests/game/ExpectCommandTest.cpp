/*
 * Tests the sim_expect and sim_measure script commands against an offline game. The fixture places
 * a local car and the ball so that each subject reads a distinct value, then registers sim_expect
 * in the command table. The tests run commands by name and check either that a comparison holds or
 * the exact message of the error it throws. ExpectationFailed means a comparison that did not
 * hold; ScriptError means a request the command refuses.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sim/app/ScriptCommands.h"
#include "sim/host/Host.h"
#include "tests/game/CommandFixture.h"

using sim::app::ExpectationFailed;
using sim::app::ScriptError;

namespace {

// An offline game with a local car and the ball, each put where every
// subject reads a value of its own.
class ExpectCommand : public CommandFixture {
protected:
	void SetUp() override {
		CommandFixture::SetUp();
		host.setPlace(sim::Place::Freeplay);
		// The yaw of 16384 is what the "yaw" case reads back.
		host.spawnLocalCar({100.0f, -200.0f, 17.0f}, 0.0f, 16384.0f, 0.0f);
		// A 3-4-0 velocity makes "speed" read exactly 5. The ball's 0-6-8 velocity likewise gives
		// "ball.speed" 10.
		host.withLocalCar([](sim::game::CarState& car) { car.velocity = {3.0f, 4.0f, 0.0f}; });
		host.withBall([](sim::game::BallState& ball) {
			ball.location = {10.0f, 20.0f, 93.0f};
			ball.velocity = {0.0f, 6.0f, 8.0f};
		});
		sim::app::addExpectCommand(table);
	}
	void expect(const std::vector<std::string>& args) { run("sim_expect", args); }
	// The message of what expect throws, or "" when it holds.
	template <class Error>
	std::string failure(const std::vector<std::string>& args) {
		// Only Error is caught. A thrown exception of any other type leaves failure() and fails
		// the test as uncaught.
		try {
			expect(args);
		} catch (const Error& e) {
			return e.what();
		}
		return "";
	}
};

TEST_F(ExpectCommand, EachSubjectReadsItsOwnValue) {
	const struct {
		const char* subject;
		const char* value;
	} cases[] = {
		{"speed", "5"},
		{"velocity.x", "3"},
		{"velocity.y", "4"},
		{"location.x", "100"},
		{"location.y", "-200"},
		{"yaw", "16384"},
		{"car", "1"},
		{"cars", "1"},
		{"balls", "1"},
		{"gravity", "-650"},
		{"maxspeed", "2300"},
		{"boostmodifier", "1"},
		{"score.0", "0"},
		{"ball.speed", "10"},
		{"ball.location.x", "10"},
		{"ball.location.y", "20"},
		{"ball.location.z", "93"},
		{"ball.velocity.y", "6"},
		{"ball.velocity.z", "8"},
	};
	// Each subject must pass the bare comparison and fail "!=" with the same value. A subject that
	// ignored its value could not do both.
	for (const auto& c : cases) {
		EXPECT_EQ(failure<ExpectationFailed>({c.subject, c.value}), "") << c.subject;
		EXPECT_NE(failure<ExpectationFailed>({c.subject, "!=", c.value}), "") << c.subject;
	}
}

TEST_F(ExpectCommand, AFailureShowsTheSubjectsUnit) {
	// The message has the form "expected SUBJECT OP VALUE UNIT, got ACTUAL UNIT". "~" takes a
	// tolerance as its fourth argument, and counts such as "cars" carry no unit and print "==".
	EXPECT_EQ(failure<ExpectationFailed>({"speed", ">", "10"}), "expected speed > 10 uu/s, got 5 uu/s");
	EXPECT_EQ(failure<ExpectationFailed>({"ball.location.z", "~", "80", "2"}),
		"expected ball.location.z ~ 80 uu (+/- 2 uu), got 93 uu");
	EXPECT_EQ(failure<ExpectationFailed>({"cars", "2"}), "expected cars == 2, got 1");
}

TEST_F(ExpectCommand, AnUnknownSubjectIsAScriptErrorNamingTheKnownOnes) {
	const std::string message = failure<ScriptError>({"ball.spin", "0"});
	EXPECT_NE(message.find("unknown subject \"ball.spin\""), std::string::npos) << message;
	EXPECT_NE(message.find("ball.speed"), std::string::npos) << message;
	EXPECT_NE(message.find("forward_speed"), std::string::npos) << message;
}

// A subject of the car or the ball cannot be measured without it; one of the
// game still can.
TEST_F(ExpectCommand, WhatASubjectNeedsMustBeThere) {
	host.despawnLocalCar();
	host.clearBalls();
	// With neither car nor ball present, their subjects refuse. The count subjects "car" and
	// "balls" still measure 0.
	EXPECT_EQ(failure<ScriptError>({"speed", "0"}), "sim_expect speed: there is no local car to measure");
	EXPECT_EQ(failure<ScriptError>({"ball.location.x", "0"}),
		"sim_expect ball.location.x: there is no ball to measure");
	EXPECT_EQ(failure<ExpectationFailed>({"car", "0"}), "");
	EXPECT_EQ(failure<ExpectationFailed>({"balls", "0"}), "");
}

// sim_measure prints what sim_expect would compare, under the script's own
// name for it, and refuses what sim_expect refuses.
TEST_F(ExpectCommand, AMeasureIsPrintedUnderItsName) {
	testing::internal::CaptureStdout();
	run("sim_measure", {"car_speed", "speed"});
	run("sim_measure", {"apex", "ball.location.z"});
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "measure car_speed: 5\nmeasure apex: 93\n");
	const struct {
		std::vector<std::string> args;
		const char* message;
	} refused[] = {
		{{"car speed", "speed"}, "\"car speed\" is not a measure's name"},
		{{"x;quit", "speed"}, "is not a measure's name"},
		{{"spin", "ball.spin"}, "unknown subject \"ball.spin\" (known: balls,"},
		{{"lap", "lap_time"}, "sim_measure lap_time: the game is on the standard arena"},
		{{"speed"}, "usage: sim_measure NAME SUBJECT"},
	};
	// ADD_FAILURE is reached only when run returns instead of throwing. Messages are matched as
	// substrings.
	for (const auto& c : refused) {
		try {
			run("sim_measure", c.args);
			ADD_FAILURE() << c.message;
		} catch (const ScriptError& e) {
			EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
		}
	}
}

} // namespace
