/*
 * Records car and rule state into a CSV file through Telemetry, one row per record() call between
 * start() and stop(), and reads the file back. A header of 39 columns comes first, and each row
 * has the same 39 columns. A missing car, angles set by hand without an orientation, and an arena
 * without laps leave the matching fields empty, so the fixed column positions still hold. A course
 * passed to record() fills the lap and gate columns, and start() on a folder that does not exist
 * throws sim::Refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "sim/game/Arena.h"
#include "sim/workbench/Telemetry.h"

using namespace sim::game;

namespace {

std::vector<std::string> splitCsv(const std::string& line) {
	std::vector<std::string> fields;
	std::stringstream in(line);
	std::string field;
	// getline drops the empty field after a trailing comma, so it is added back; "a,," then gives
	// three fields. An empty line gives none.
	while (std::getline(in, field, ','))
		fields.push_back(field);
	if (!line.empty() && line.back() == ',')
		fields.emplace_back();
	return fields;
}

std::vector<std::string> readLines(const std::filesystem::path& file) {
	std::ifstream in(file);
	std::vector<std::string> lines;
	for (std::string line; std::getline(in, line);)
		lines.push_back(line);
	return lines;
}

class TelemetryFile : public ::testing::Test {
protected:
	// The test's random seed goes into the file name, so runs with different seeds do not share a
	// file; TearDown removes it.
	std::filesystem::path file = std::filesystem::temp_directory_path()
		/ ("brantel-telemetry-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".csv");
	void TearDown() override { std::filesystem::remove(file); }
};

TEST_F(TelemetryFile, OneRowPerTickWithEveryColumn) {
	Arena arena;
	CarState& car = arena.addCar({0.0f, 0.0f, 17.0f});
	car.controls.throttle = 1.0f;
	car.controls.steer = -0.25f;
	car.controls.jump = true;
	car.controls.roll = 0.5f;
	car.yaw = 16384.0f; // a quarter turn, facing +y
	car.boost = 50.0f;
	// An infinite maximum speed prints as "inf" in column 19.
	arena.rules.maxSpeed = std::numeric_limits<float>::infinity();

	Telemetry telemetry;
	ASSERT_NO_THROW(telemetry.start(file));
	for (int tick = 1; tick <= 3; ++tick) {
		arena.stepCar(arena.cars().front());
		arena.stepBalls();
		// Only the third row gets keys; the others leave the last column empty.
		telemetry.record(tick / 120.0, &arena.cars().front(), arena.rules, tick == 3 ? "E+XboxTypeS_DPad_Up" : "");
	}
	// A record without a car still writes a row, with the car's fields empty and the rules' fields
	// filled.
	telemetry.record(4 / 120.0, nullptr, arena.rules, "Q");
	telemetry.stop();
	const CarState& after = arena.cars().front();
	// Records after stop() write nothing: the file keeps the header and 4 rows, and rows() counts
	// 4.
	telemetry.record(5.0, &after, arena.rules); // after stop: ignored

	const std::vector<std::string> lines = readLines(file);
	ASSERT_EQ(lines.size(), 5u);
	const std::vector<std::string> header = splitCsv(lines[0]);
	const std::vector<std::string> expected = {"time", "x", "y", "z", "vx", "vy", "vz", "speed", "forward_speed",
		"on_ground", "throttle", "steer", "pitch", "yaw", "roll", "boost", "jump", "handbrake", "gravity", "max_speed",
		"car_pitch", "car_yaw", "car_roll", "ang_vel_x", "ang_vel_y", "ang_vel_z", "boost_amount", "wheels",
		"supersonic", "roof_x", "roof_y", "roof_z", "quat_w", "quat_x", "quat_y", "quat_z", "lap", "gate", "keys"};
	EXPECT_EQ(header, expected);
	for (std::size_t i = 1; i < lines.size(); ++i)
		EXPECT_EQ(splitCsv(lines[i]).size(), 39u) << lines[i];

	// lines[3] is the third tick's row, with the car's final state.
	const std::vector<std::string> last = splitCsv(lines[3]);
	EXPECT_NEAR(std::stod(last[0]), 3.0 / 120.0, 1e-6);
	// Values read back exactly.
	EXPECT_EQ(std::stof(last[1]), after.location.x);
	EXPECT_EQ(std::stof(last[6]), after.velocity.z);
	EXPECT_GT(after.velocity.z, 200.0f); // the jump
	EXPECT_EQ(last[9], after.onGround ? "1" : "0");
	EXPECT_EQ(last[10], "1");
	EXPECT_EQ(last[11], "-0.25");
	EXPECT_EQ(last[16], "1");
	// Gravity is written as -650 in every row, the carless one too.
	EXPECT_EQ(last[18], "-650");
	EXPECT_EQ(last[19], "inf");
	// The driver's roll input and the car's rotation are apart.
	EXPECT_EQ(last[14], "0.5");
	EXPECT_EQ(std::stof(last[21]), after.yaw);
	EXPECT_EQ(std::stof(last[20]), after.pitch);
	EXPECT_EQ(std::stof(last[25]), after.angularVelocity.z);
	EXPECT_EQ(std::stof(last[26]), after.boost);
	EXPECT_EQ(last[27], std::to_string(after.wheelsTouching));
	// The column after wheels, supersonic, is "0" here.
	EXPECT_EQ(last[28], "0");
	// The z part of the roof vector, column 31, is close to 1 while the car is upright.
	EXPECT_NEAR(std::stof(last[31]), 1.0f, 1e-3f); // the roof up
	EXPECT_EQ(std::stof(last[32]), after.orientation.w);
	EXPECT_EQ(std::stof(last[35]), after.orientation.z);
	EXPECT_EQ(last[38], "E+XboxTypeS_DPad_Up");
	// No laps on the standard arena.
	EXPECT_EQ(last[36], "");
	EXPECT_EQ(last[37], "");
	// Ticks without keys leave column 38 empty.
	EXPECT_EQ(splitCsv(lines[2])[38], "");

	const std::vector<std::string> carless = splitCsv(lines[4]);
	EXPECT_EQ(carless[1], "");
	EXPECT_EQ(carless[18], "-650");
	EXPECT_EQ(carless[21], "");
	EXPECT_EQ(carless[32], "");
	EXPECT_EQ(carless[38], "Q");
	EXPECT_EQ(telemetry.rows(), 4);
}

TEST_F(TelemetryFile, AnglesSetByHandHaveNoOrientationBesideThem) {
	Arena arena;
	// The car is built from pitch, yaw and roll only, here a yaw of 8192.
	CarState& car = arena.addCar({0.0f, 0.0f, 17.0f}, 0.0f, 8192.0f, 0.0f);
	Telemetry telemetry;
	ASSERT_NO_THROW(telemetry.start(file));
	telemetry.record(0.0, &car, arena.rules);
	telemetry.stop();
	const std::vector<std::string> row = splitCsv(readLines(file)[1]);
	EXPECT_EQ(row[21], "8192");
	// With no orientation, the quaternion columns 32 to 35 stay empty.
	EXPECT_EQ(row[32], "");
	EXPECT_EQ(row[35], "");
	// The roof is the angles' all the same.
	EXPECT_EQ(row[31], "1");
}

// A gate across x = at, facing +x: its corners anticlockwise seen from +x.
TrackGate gateAt(float at) {
	// Four corners at x = at, 1000 wide and 400 high, from z = -100 to 300.
	return {{Vec3{at, -500.0f, -100.0f}, Vec3{at, 500.0f, -100.0f}, Vec3{at, 500.0f, 300.0f}, Vec3{at, -500.0f, 300.0f}}};
}

TEST_F(TelemetryFile, OnATrackTheLapUnderWayAndTheGateDueAreKept) {
	Track track;
	track.surface.vertices = {{-5000, -1000, 0}, {5000, -1000, 0}, {5000, 1000, 0}, {-5000, 1000, 0}};
	track.surface.indices = {0, 1, 2, 0, 2, 3};
	track.gates = {gateAt(0.0f), gateAt(100.0f)};
	Arena arena;
	arena.setTrack(std::make_unique<Course>("straight", track));
	// With physics off, the car moves only by the 40 units added by hand, to x = -50, -10, 30, 70,
	// 110 and 150 in ticks 1 to 6.
	arena.physicsEnabled = false;
	CarState& added = arena.addCar({-50.0f, 0.0f, 17.0f});
	// Laps are counted for this car only.
	arena.lapCar = added.id;

	Telemetry telemetry;
	ASSERT_NO_THROW(telemetry.start(file));
	// From -50, 40 uu a tick from the second: through gate_0 in the third
	// tick, gate_1 in the fifth.
	for (int tick = 1; tick <= 6; ++tick) {
		CarState& car = arena.cars().front();
		if (tick > 1) {
			car.location.x += 40.0f;
		}
		arena.stepCar(car);
		arena.stepBalls();
		telemetry.record(tick / 120.0, &car, arena.rules, "", arena.course());
	}
	ASSERT_NO_THROW(telemetry.stop());
	const std::vector<std::string> lines = readLines(file);
	ASSERT_EQ(lines.size(), 7u);
	// Pairs of (lap, gate due): crossing gate_0 in tick 3 starts lap 1 with gate 1 due, and
	// crossing gate_1 in tick 5 sets the gate due back to 0 while the lap stays 1.
	const std::vector<std::pair<std::string, std::string>> expected = {
		{"0", "0"}, {"0", "0"}, {"1", "1"}, {"1", "1"}, {"1", "0"}, {"1", "0"}};
	for (std::size_t i = 0; i < expected.size(); ++i) {
		const std::vector<std::string> row = splitCsv(lines[i + 1]);
		ASSERT_EQ(row.size(), 39u);
		EXPECT_EQ(std::make_pair(row[36], row[37]), expected[i]) << "row " << i + 1 << ": x " << row[1];
	}
}

TEST_F(TelemetryFile, AFolderThatDoesNotExistIsReported) {
	Telemetry telemetry;
	try {
		// The parent of the new path is the .csv file, which does not exist, so start() cannot
		// create the file.
		telemetry.start(file / "no" / "such.csv");
		ADD_FAILURE() << "started on a folder that does not exist";
	} catch (const sim::Refused& e) {
		EXPECT_NE(std::string(e.what()).find("cannot write"), std::string::npos) << e.what();
	}
	// A refused start leaves the telemetry not recording.
	EXPECT_FALSE(telemetry.recording());
}

} // namespace
