#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "sim/app/ScriptCommands.h"
#include "sim/game/VecMath.h"
#include "sim/host/Host.h"
#include "tests/support/CaseName.h"

using sim::app::ScriptContext;
using sim::app::ScriptError;

namespace {

const std::string kMinimalTrack = std::string(BRANTEL_SOURCE_DIR) + "/tests/game/track/minimal.obj";

// An offline game with the local car, and sim_arena, sim_autopilot and
// sim_expect to drive it with, in a root of its own.
class TrackCommands : public ::testing::Test {
protected:
	void SetUp() override {
		std::random_device rd;
		root = std::filesystem::temp_directory_path() / ("brantel-tracks-" + std::to_string(rd()));
		for (const char* folder : {"plugins", "data", "cfg", "tracks"})
			std::filesystem::create_directories(root / folder);
		std::filesystem::copy_file(kMinimalTrack, root / "tracks" / "minimal.obj");
		host.reset(root);
		host.setPlace(sim::Place::Freeplay);
		host.spawnLocalCar({100.0f, -200.0f, 17.0f});
		sim::app::addTrackCommands(table);
		sim::app::addExpectCommand(table);
	}
	void TearDown() override {
		host.reset(root);
		std::error_code ec;
		std::filesystem::remove_all(root, ec);
	}

	void run(const std::string& command, const std::vector<std::string>& args) {
		ScriptContext ctx{host, "test.sim", 1, [](std::function<void()> f) { f(); },
			[](std::function<void()> f) { f(); }, [this](const std::string& p) { return (root / p).string(); }};
		(*table.find(command))(ctx, args);
	}
	// The message of the script error it throws, or "" when it runs.
	std::string refusal(const std::string& command, const std::vector<std::string>& args) {
		try {
			run(command, args);
		} catch (const ScriptError& e) {
			return e.what();
		}
		return "";
	}
	std::string write(const std::string& name, const std::string& text) {
		std::ofstream(root / name, std::ios::binary) << text;
		return (root / name).string();
	}
	sim::game::CarState car() {
		sim::game::CarState seen;
		host.withLocalCar([&](const sim::game::CarState& c) { seen = c; });
		return seen;
	}

	sim::Host& host = sim::Host::get();
	std::filesystem::path root;
	sim::app::CommandTable table;
};

TEST_F(TrackCommands, ATrackOfTheRootReplacesTheArenaAndTheCarStandsAtItsSpawn) {
	ASSERT_EQ(refusal("sim_arena", {"minimal"}), "");
	const sim::game::LapState laps = host.lapState();
	EXPECT_TRUE(laps.onTrack);
	EXPECT_EQ(laps.track, "minimal");
	EXPECT_EQ(laps.gates, 2);
	const sim::game::CarState c = car();
	EXPECT_EQ(c.location.x, -1500.0f);
	EXPECT_EQ(c.location.y, -250.0f);
	EXPECT_EQ(c.location.z, 17.0f);
	EXPECT_EQ(c.yaw, 0.0f);
	// A track has no goals: the game's ball is gone, and comes back with the arena.
	host.withWorld([](const sim::game::Arena& arena) {
		EXPECT_TRUE(arena.balls().empty());
		EXPECT_FALSE(arena.standardLayout());
	});
	// The road is 4000 long and the car stands on it, 17 over it.
	host.tick(120);
	EXPECT_NEAR(car().location.z, 17.0f, 1.0f);
	// A new game on the track has no ball; a car spawned without a place
	// stands at the spawn.
	host.setPlace(sim::Place::Online);
	host.withWorld([](const sim::game::Arena& arena) { EXPECT_TRUE(arena.balls().empty()); });
	sim::app::addFieldCommands(table);
	ASSERT_EQ(refusal("sim_car", {"spawn"}), "");
	EXPECT_EQ(car().location.x, -1500.0f);
	EXPECT_EQ(car().location.y, -250.0f);
	ASSERT_EQ(refusal("sim_arena", {"standard"}), "");
	EXPECT_FALSE(host.lapState().onTrack);
	host.withWorld([](const sim::game::Arena& arena) {
		EXPECT_EQ(arena.balls().size(), 1u);
		EXPECT_TRUE(arena.standardLayout());
	});
}

struct BadTrack {
	const char* what;
	std::string text; // none: the file is missing
	std::string message; // FILE stands for the file's path
};

void PrintTo(const BadTrack& bad, std::ostream* out) {
	*out << bad.what;
}

const std::string kRoad = "o road\nv 0 0 0\nv 100 0 0\nv 100 100 0\nf 1 2 3\n";

class BadTrackFiles : public TrackCommands, public ::testing::WithParamInterface<BadTrack> {};

TEST_P(BadTrackFiles, AreAScriptErrorNamingTheLineAndTheArenaStaysAsItWas) {
	ASSERT_EQ(refusal("sim_arena", {"minimal"}), "");
	host.withLocalCar([](sim::game::CarState& c) { c.location = {0.0f, 0.0f, 17.0f}; });
	const BadTrack& bad = GetParam();
	const std::string file = bad.text.empty() ? (root / "missing.obj").string() : write("bad.obj", bad.text);
	const std::string shown = bad.text.empty() ? "missing.obj" : "bad.obj";
	std::string message = bad.message;
	message.replace(message.find("FILE"), 4, file);
	EXPECT_EQ(refusal("sim_arena", {shown}), "sim_arena: " + message);
	EXPECT_EQ(host.lapState().track, "minimal");
	EXPECT_EQ(car().location.x, 0.0f); // not put at any spawn
}

INSTANTIATE_TEST_SUITE_P(Table, BadTrackFiles,
	::testing::Values(BadTrack{"missing", "", "cannot open FILE: No such file or directory"},
		BadTrack{"not OBJ", "solid road\n", "FILE:1: not an OBJ line: \"solid road\""},
		BadTrack{"no faces", "o spawn\nv 0 0 0\nv 1 0 0\n",
			"FILE:3: no faces: a track needs a surface, faces of objects other than spawn, gate_N and line"},
		BadTrack{"a bad number", kRoad + "v 1 2.0.1 0\n", "FILE:6: bad number \"2.0.1\""},
		BadTrack{"a gate that is no quad", kRoad + "o gate_0\nf 1 2 3\n",
			"FILE:7: gate_0 is not a quad: its face has 3 corners"}),
	[](const auto& row) { return test_names::caseName(row.param.what); });

TEST_F(TrackCommands, ANameIsATrackOfTheRootsFolderAndNothingElse) {
	for (const std::string& name : std::vector<std::string>{"../cfg/config", "a/b", "", "x y"}) {
		EXPECT_NE(refusal("sim_arena", {name}).find("neither a track of the root's tracks/ folder"), std::string::npos)
			<< name;
	}
	EXPECT_NE(refusal("sim_arena", {"nosuch"}).find("nosuch.obj: "), std::string::npos);
	EXPECT_FALSE(host.lapState().onTrack);
}

TEST_F(TrackCommands, TheAutopilotAndLapsNeedATrack) {
	EXPECT_EQ(refusal("sim_autopilot", {"on"}),
		"sim_autopilot: the autopilot follows a track's racing line: sim_arena NAME first");
	EXPECT_EQ(refusal("sim_expect", {"lap", "0"}),
		"sim_expect lap: the game is on the standard arena, which has no laps (sim_arena NAME first)");
	EXPECT_EQ(refusal("sim_expect", {"lap_time", "<", "10"}),
		"sim_expect lap_time: the game is on the standard arena, which has no laps (sim_arena NAME first)");
	ASSERT_EQ(refusal("sim_arena", {"minimal"}), "");
	EXPECT_EQ(refusal("sim_expect", {"lap", "0"}), "");
	EXPECT_EQ(refusal("sim_expect", {"lap_time", "<", "10"}), "sim_expect lap_time: no lap is finished yet");
	for (const std::vector<std::string>& args :
		{std::vector<std::string>{}, {"on", "-5"}, {"on", "fast"}, {"on", "100", "boost", "boost"}, {"off", "1"}}) {
		EXPECT_NE(refusal("sim_autopilot", args), "");
	}
}

// The smallest track's line has four points and 90° corners, 500 apart
// across a 1000-wide road: the corners are taken at what the arc between
// them allows, not as if the line were a densely sampled curve, so the car
// stays on the road lap after lap.
TEST_F(TrackCommands, TheAutopilotLapsTheSmallestTrack) {
	ASSERT_EQ(refusal("sim_arena", {"minimal"}), "");
	ASSERT_EQ(refusal("sim_autopilot", {"on"}), "");
	float lowest = 17.0f;
	for (int tick = 0; tick < 120 * 90 && host.lapState().laps < 3; ++tick) {
		host.tick(1);
		lowest = std::fmin(lowest, car().location.z);
	}
	EXPECT_EQ(host.lapState().laps, 3);
	EXPECT_TRUE(host.lapState().autopilot) << "the autopilot gave up";
	EXPECT_GT(lowest, 0.0f) << "the car left the road";
}

// The car goes round the minimal track's racing line at 1000 uu/s, moved
// between ticks with the physics off: the loop is 7000 uu, gate_0 and
// gate_1 are 2000 apart along it.
TEST_F(TrackCommands, ACarAtAKnownSpeedThroughTheGatesGivesItsLapAndSectorTimes) {
	ASSERT_EQ(refusal("sim_arena", {"minimal"}), "");
	host.setPhysicsEnabled(false);
	const std::vector<sim::game::Vec3> loop{{-1500, -250, 17}, {1500, -250, 17}, {1500, 250, 17}, {-1500, 250, 17},
		{-1500, -250, 17}};
	constexpr double kSpeed = 1000.0;
	double along = 0.0;
	const auto at = [&](double s) {
		s = std::fmod(s, 7000.0);
		for (std::size_t i = 1; i < loop.size(); ++i) {
			const double run = i % 2 == 1 ? 3000.0 : 500.0;
			if (s <= run) {
				const auto t = static_cast<float>(s / run);
				return loop[i - 1] + (loop[i] - loop[i - 1]) * t;
			}
			s -= run;
		}
		return loop.back();
	};
	// Two laps and a little: gate_0 is 500 from the start.
	for (int tick = 0; tick < 120 * 15; ++tick) {
		along += kSpeed / 120.0;
		const sim::game::Vec3 next = at(along);
		host.withLocalCar([&](sim::game::CarState& c) { c.location = next; });
		host.tick(1);
	}
	const sim::game::LapState laps = host.lapState();
	EXPECT_EQ(laps.laps, 2);
	ASSERT_TRUE(laps.lastLap && laps.bestLap);
	EXPECT_NEAR(*laps.lastLap, 7.0, 1e-6);
	ASSERT_EQ(laps.lastLapSectors.size(), 2u);
	EXPECT_NEAR(laps.lastLapSectors[0], 2.0, 1e-6);
	EXPECT_NEAR(laps.lastLapSectors[1], 5.0, 1e-6);
	EXPECT_EQ(refusal("sim_expect", {"lap", "2"}), "");
	EXPECT_EQ(refusal("sim_expect", {"lap_time", "~", "7", "0.000001"}), "");
	// The lap under way started at the second crossing of gate_0, 14.5 s in
	// (the first was at 0.5 s), and runs to the last tick's end.
	ASSERT_TRUE(laps.currentLap);
	EXPECT_NEAR(*laps.currentLap, 15.0 - 14.5, 1e-6);
}

} // namespace
