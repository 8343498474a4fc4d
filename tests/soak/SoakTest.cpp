// Long runs of the whole host with the plug-in loaded: four cars and the ball
// under normal play, and under a random extreme value every ~500 ticks from
// every way in (console, script commands, the plug-in's calls). Counted over
// the run: values that are not finite and car-ticks outside the arena, both
// to be zero. Outside the default run (ctest -C Soak -L soak); the ticks are
// BRANTEL_SOAK_TICKS when set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "sim/app/ScriptCommands.h"
#include "sim/game/Arena.h"
#include "sim/host/Host.h"
#include "src/host/wrappers/GameWrapper.h"
#include "tests/game/CommandFixture.h"
#include "tests/support/TestRoot.h"

namespace {

long ticksFor(long full) {
	const char* asked = std::getenv("BRANTEL_SOAK_TICKS");
	return asked != nullptr ? std::atol(asked) : full;
}

bool finite(sim::game::Vec3 v) {
	return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class Soak : public CommandFixture {
protected:
	void SetUp() override {
		CommandFixture::SetUp();
		installBuiltPlugin(root);
		host.console("plugin load brantel");
		for (const char* setting : {"brantel_plugin_enabled", "brantel_gravity_dynamic_enabled",
				 "brantel_auto_acceleration_fly_mode_enabled", "brantel_auto_acceleration_keyboard_mouse_enabled",
				 "brantel_infinite_base_speed_limit_enabled"}) {
			host.console(std::string(setting) + " 1");
		}
		sim::app::addPhysicsCommands(table);
		sim::app::addFieldCommands(table);
		host.setPlace(sim::Place::Freeplay);
		host.spawnLocalCar({-2000.0f, 0.0f, 17.0f});
		for (const sim::game::Vec3 at : {sim::game::Vec3{2000, 0, 17}, {0, -3000, 17}, {0, 3000, 17}}) {
			run("sim_car", {"add", std::to_string(at.x), std::to_string(at.y), std::to_string(at.z)});
		}
		host.takeConsoleOutput();
	}
	void run(const std::string& name, const std::vector<std::string>& args) {
		try {
			CommandFixture::run(name, args);
		} catch (const sim::app::ScriptError&) {
			// A value refused is the game keeping the one it had.
		}
	}

	struct Counts {
		long ticks = 0;
		long notFinite = 0; // cars' and balls' values that are not finite, a tick each
		long carTicksOutside = 0;
		long ballTicksOutside = 0;
		long putBack = 0; // told on the console
	};
	// One tick, counted.
	void tick(Counts& counts) {
		host.tick();
		++counts.ticks;
		host.withWorld([&](const sim::game::Arena& arena) {
			for (const sim::game::CarState& car : arena.cars()) {
				if (car.demolished) continue;
				counts.notFinite += !finite(car.location) + !finite(car.velocity) + !finite(car.angularVelocity);
				counts.carTicksOutside += !arena.inBounds(car.location);
			}
			for (const sim::game::BallState& ball : arena.balls()) {
				counts.notFinite += !finite(ball.location) + !finite(ball.velocity) + !finite(ball.angularVelocity);
				counts.ballTicksOutside += !arena.inBounds(ball.location);
			}
		});
		for (const auto& m : host.takeConsoleOutput()) {
			counts.putBack += m.text.find("left the arena") != std::string::npos;
		}
	}
	static void report(const char* name, const Counts& c) {
		std::printf("%s: %ld ticks, %ld values not finite, %ld car-ticks and %ld ball-ticks outside the arena, "
					"%ld put back\n",
			name, c.ticks, c.notFinite, c.carTicksOutside, c.ballTicksOutside, c.putBack);
	}
	// The driver's input, changed every second or so as a player's.
	void drive(std::mt19937& random) {
		std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
		std::bernoulli_distribution button(0.3);
		run("sim_input", {"throttle", std::to_string(axis(random)), "steer", std::to_string(axis(random)), "pitch",
							 std::to_string(axis(random)), "yaw", std::to_string(axis(random)), "roll",
							 std::to_string(axis(random)), "boost", button(random) ? "1" : "0", "jump",
							 button(random) ? "1" : "0", "handbrake", button(random) ? "1" : "0"});
	}
};

// Normal play: three million ticks (seven hours of game time).
TEST_F(Soak, NormalPlayStaysFiniteAndInside) {
	std::mt19937 random(29);
	Counts counts;
	const long ticks = ticksFor(3'000'000);
	for (long t = 0; t < ticks; ++t) {
		if (t % 120 == 0) drive(random);
		tick(counts);
	}
	report("normal play", counts);
	EXPECT_EQ(counts.notFinite, 0);
	EXPECT_EQ(counts.carTicksOutside, 0);
	EXPECT_EQ(counts.ballTicksOutside, 0);
}

// Ten minutes of game time with a random extreme value every ~500 ticks.
TEST_F(Soak, ExtremeValuesStayFiniteAndInside) {
	std::mt19937 random(2929);
	const std::vector<std::string> numbers = {"3.4e38", "-3.4e38", "1e38", "-1e30", "1e20", "-2e19", "1e6", "-1e6",
		"5000", "0", "1e-45", "-1e-38"};
	std::uniform_int_distribution<std::size_t> pick(0, numbers.size() - 1);
	const auto n = [&] { return numbers[pick(random)]; };
	const auto f = [&] { return std::strtof(n().c_str(), nullptr); };
	const std::vector<std::function<void()>> extremes = {
		[&] { host.console("sv_soccar_gravity " + n()); },
		[&] { host.console("sv_freeplay_maxspeed " + (random() % 4 == 0 ? std::string("inf") : n())); },
		[&] { host.console("sv_soccar_boostmodifier " + n()); },
		[&] { host.console("brantel_gravity " + n()); },
		[&] { run("sim_car_set", {"velocity", n(), n(), n()}); },
		[&] { run("sim_car_set", {"angular_velocity", n(), n(), n()}); },
		[&] { run("sim_car_set", {"location", n(), n(), n()}); },
		[&] { run("sim_car_set", {"boost", n()}); },
		[&] { run("sim_ball_set", {"velocity", n(), n(), n()}); },
		[&] { run("sim_ball_set", {"angular_velocity", n(), n(), n()}); },
		[&] { run("sim_ball_set", {"location", n(), n(), n()}); },
		[&] { GameWrapper(0).GetLocalCar().SetVelocity(Vector{f(), f(), f()}); },
		[&] { GameWrapper(0).GetLocalCar().AddTorque(Vector{f(), f(), f()}, 0); },
		[&] { GameWrapper(0).GetLocalCar().SetMaxAngularSpeed2(std::fabs(f())); },
		[&] { GameWrapper(0).GetLocalCar().SetCarScale(std::fabs(f())); },
	};
	std::uniform_int_distribution<std::size_t> which(0, extremes.size() - 1);
	std::uniform_int_distribution<int> gap(250, 750);
	Counts counts;
	const long ticks = ticksFor(120L * 600);
	long next = gap(random);
	for (long t = 0; t < ticks; ++t) {
		if (t % 120 == 0) drive(random);
		if (t == next) {
			extremes[which(random)]();
			next += gap(random);
		}
		tick(counts);
	}
	report("extreme values", counts);
	EXPECT_EQ(counts.notFinite, 0);
	EXPECT_EQ(counts.carTicksOutside, 0);
	EXPECT_EQ(counts.ballTicksOutside, 0);
}

} // namespace
