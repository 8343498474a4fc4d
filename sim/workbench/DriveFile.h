#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sim/game/GameState.h"

namespace sim::app {

// A recorded drive: the telemetry CSV that sim_record and the window write,
// read back for replaying.
struct DriveRow {
	int line = 0; // in the file, the header being line 1
	// The driver inputs as written, in kInputColumns order; sim_input takes
	// them as they stand, so the replay reads them exactly as recorded.
	std::array<std::string, 8> inputs;
	std::vector<std::string> keys;
	// The car's state at the end of the row's tick.
	game::Vec3 location, velocity, angularVelocity;
	float pitch = 0.0f, yaw = 0.0f, roll = 0.0f;
	bool onGround = true;
	// The boost in the tank and the exact orientation, where the file has them
	// (older drives do not; an orientation is empty while angles were set by hand).
	std::optional<float> boost;
	std::optional<game::Quat> orientation;
};

inline constexpr std::array<const char*, 8> kInputColumns = {"throttle", "steer", "pitch", "yaw", "roll", "boost",
	"jump", "handbrake"};

// Reads and checks the whole file. Throws ScriptError naming FILE:LINE for a
// missing file, a missing header or input column, a row of the wrong width,
// a bad value or an unknown key; nothing of a bad file is returned.
std::vector<DriveRow> readDrive(const std::filesystem::path& file, const std::string& shownName);

} // namespace sim::app
