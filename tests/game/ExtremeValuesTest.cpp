// Whatever value the host takes, from a plug-in, a script or the console, the
// game stays finite and keeps running; a value it cannot hold is refused with
// a message and the game keeps the one it had.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/app/ScriptCommands.h"
#include "sim/game/Arena.h"
#include "sim/game/VecMath.h"
#include "sim/host/Host.h"
#include "src/host/wrappers/GameWrapper.h"
#include "tests/game/CommandFixture.h"

namespace {

class ExtremeValues : public CommandFixture {
protected:
	void SetUp() override {
		CommandFixture::SetUp();
		sim::app::addPhysicsCommands(table);
		sim::app::addFieldCommands(table);
	}
	// An offline game, its ball at the centre and the local car behind it, nose on.
	void newGame() {
		host.reset(root);
		host.setPlace(sim::Place::Freeplay);
		host.spawnLocalCar({-2000.0f, 0.0f, 17.0f});
		host.takeConsoleOutput();
	}
	std::string errors() {
		std::string out;
		for (const auto& m : host.takeConsoleOutput())
			if (m.error) out += m.text + "\n";
		return out;
	}
	sim::game::CarState car() {
		sim::game::CarState out;
		host.withLocalCar([&](const sim::game::CarState& c) { out = c; });
		return out;
	}
	sim::game::BallState ball() {
		sim::game::BallState out;
		host.withBall([&](const sim::game::BallState& b) { out = b; });
		return out;
	}
};

bool finite(sim::game::Vec3 v) {
	return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every value below reaches the engine held to what the game allows: the car
// and the ball stay finite and inside the arena, tick after tick, and keep
// moving. Only a place outside the arena is put back, and the game says so.
TEST_F(ExtremeValues, NoValueTheHostTakesBreaksTheGame) {
	const float most = 3.4028235e38f;
	const struct Case {
		const char* name;
		std::function<void()> set;
		const char* refusal; // part of the message when the value is refused, else nullptr
		std::optional<float> firstTickSpeed; // the car's speed after the first tick, at most
		bool putBack = false; // the car is put back (and told of) at the first tick
		std::function<void()> eachTick = nullptr; // as a plug-in that sets it every tick
	} cases[] = {
		{"a car scale of 1e38", [] { GameWrapper(0).GetLocalCar().SetCarScale(1e38f); },
			"not a car scale the game holds", std::nullopt},
		{"a car scale just past the largest", [] { GameWrapper(0).GetLocalCar().SetCarScale(36.5f); },
			"at most 36", std::nullopt},
		{"the largest car scale", [] { GameWrapper(0).GetLocalCar().SetCarScale(36.0f); }, nullptr, std::nullopt},
		{"a car scale of 0", [] { GameWrapper(0).GetLocalCar().SetCarScale(0.0f); }, "above 0", std::nullopt},
		{"a velocity whose square overflows", [this] { run("sim_car_set", {"velocity", "2e19", "0", "0"}); },
			nullptr, 2310.0f},
		{"a velocity of 1e20", [this] { run("sim_car_set", {"velocity", "1e20", "0", "0"}); }, nullptr, 2310.0f},
		{"a velocity longer than any float",
			[most] { GameWrapper(0).GetLocalCar().SetVelocity(Vector{most, most, most}); }, nullptr, 2310.0f},
		{"the largest velocity with no top speed",
			[this, most] {
				host.console("sv_freeplay_maxspeed inf");
				GameWrapper(0).GetLocalCar().SetVelocity(Vector{most, -most, most});
			},
			nullptr, std::nullopt},
		{"a spin of 1e20", [this] { run("sim_car_set", {"angular_velocity", "1e20", "1e20", "1e20"}); }, nullptr,
			2310.0f},
		{"a spin of 3.4e38", [this] { run("sim_car_set", {"angular_velocity", "3.4e38", "3.4e38", "3.4e38"}); },
			nullptr, 2310.0f},
		{"a top spin of 3.4e38 and a torque of 1e30 every tick",
			[] { GameWrapper(0).GetLocalCar().SetMaxAngularSpeed2(3.4e38f); }, nullptr, std::nullopt, false,
			[] { GameWrapper(0).GetLocalCar().AddTorque(Vector{1e30f, -1e30f, 1e30f}, 0); }},
		{"the largest velocity every tick, as a plug-in's acceleration at its extreme",
			[this] { host.console("sv_freeplay_maxspeed 2.3e6"); }, nullptr, std::nullopt, false,
			[most] { GameWrapper(0).GetLocalCar().SetVelocity(Vector{most, 0.0f, -most}); }},
		{"a place at 1e30", [this] { run("sim_car_set", {"location", "1e30", "0", "17"}); }, nullptr, std::nullopt,
			true},
		{"a place at -1e38 under the floor", [this] { run("sim_car_set", {"location", "0", "0", "-1e38"}); }, nullptr,
			std::nullopt, true},
		{"a boost modifier of 3.4e38", [this] { host.console("sv_soccar_boostmodifier 3.4e38"); },
			"beyond what the game holds", std::nullopt},
		{"a boost modifier of -3.4e38", [this] { host.console("sv_soccar_boostmodifier -3.4e38"); },
			"beyond what the game holds", std::nullopt},
		{"the strongest boost with no top speed",
			[this] { host.console("sv_soccar_boostmodifier 1000; sv_freeplay_maxspeed inf"); }, nullptr, std::nullopt},
		{"the strongest boost backwards", [this] { host.console("sv_soccar_boostmodifier -1000"); }, nullptr, std::nullopt},
		{"the largest gravity up", [this] { host.console("sv_soccar_gravity 3.4e38"); }, nullptr, std::nullopt},
		{"the largest gravity down", [this] { host.console("sv_soccar_gravity -3.4e38"); }, nullptr, std::nullopt},
		{"a gravity of -1e30", [this] { host.console("sv_soccar_gravity -1e30"); }, nullptr, std::nullopt},
		{"a ball thrown as fast as a float goes",
			[this, most] { run("sim_ball_set", {"velocity", std::to_string(most), "0", std::to_string(-most)}); },
			nullptr, std::nullopt},
	};
	const sim::game::Arena arena; // the standard one, for its bounds
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		newGame();
		const sim::game::Rules rulesBefore = host.rules();
		c.set();
		const std::string said = errors();
		if (c.refusal) {
			EXPECT_NE(said.find(c.refusal), std::string::npos) << said;
			EXPECT_EQ(car().scale, 1.0f);
			EXPECT_EQ(host.rules().boostModifier, rulesBefore.boostModifier);
		} else {
			EXPECT_EQ(said, "");
		}
		run("sim_input", {"throttle", "1", "steer", "0.2", "boost", "1"});
		const sim::game::Vec3 start = car().location;
		if (c.eachTick) c.eachTick();
		host.tick();
		const std::string told = [&] {
			std::string out;
			for (const auto& m : host.takeConsoleOutput()) out += m.text + "\n";
			return out;
		}();
		EXPECT_EQ(told.find("left the arena") != std::string::npos, c.putBack) << told;
		if (c.firstTickSpeed) {
			EXPECT_LE(sim::game::length(car().velocity), *c.firstTickSpeed);
		}
		if (!c.putBack) {
			// Held before the step: no farther than the fastest a car goes in a tick.
			const sim::game::Vec3 d = car().location - start;
			EXPECT_LT(sim::game::length(d), sim::game::figures::kFastestCarSpeed / 120.0f);
		}
		float travelled = 0.0f;
		int outside = 0;
		sim::game::Vec3 at = car().location;
		for (int tick = 0; tick < 240; ++tick) {
			if (c.eachTick) c.eachTick();
			host.tick();
			const sim::game::Vec3 next = car().location;
			travelled += std::hypot(next.x - at.x, next.y - at.y, next.z - at.z);
			at = next;
			outside += arena.inBounds(at) ? 0 : 1;
			outside += arena.inBounds(ball().location) ? 0 : 1;
		}
		const sim::game::CarState after = car();
		EXPECT_EQ(outside, 0) << "ticks of the car or the ball outside the arena";
		EXPECT_TRUE(finite(after.location) && finite(after.velocity) && finite(after.angularVelocity));
		EXPECT_EQ(after.unsoundSteps, 0);
		EXPECT_GT(travelled + std::hypot(at.x - start.x, at.y - start.y), 100.0f) << "the car stood still";
		EXPECT_TRUE(finite(ball().location) && finite(ball().velocity));
		EXPECT_LE(sim::game::length(ball().velocity), sim::game::figures::kBallMaxSpeed);
		EXPECT_EQ(ball().unsoundSteps, 0);
		host.takeConsoleOutput();
	}
}

} // namespace
