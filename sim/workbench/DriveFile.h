#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/game/GameState.h"

namespace sim::workbench {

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

struct Drive {
	std::vector<DriveRow> rows;
	// What was left out, as FILE:LINE: why (a last row cut short); empty when nothing.
	std::string leftOut;
};

inline constexpr std::array<const char*, 8> kInputColumns = {"throttle", "steer", "pitch", "yaw", "roll", "boost",
	"jump", "handbrake"};

// A drive is a file of 120 rows a second of about 250 bytes each: this is
// over two hours of driving, and still a file that fits in memory whole.
inline constexpr std::uintmax_t kMaxDriveFileSize = 256u << 20;

// Checks a row's inputs as the driver's input is checked where it is set
// (NAME VALUE pairs, in kInputColumns order); throws Refused for a bad one.
using InputCheck = std::function<void(const std::vector<std::string>& namesAndValues)>;

// Reads and checks the whole file. Throws Refused naming FILE:LINE for a
// file that cannot be read, a missing header or input column, a column named
// twice, a row of the wrong width, a row without the car, a bad value or an
// unknown key; nothing of a bad file is returned. shownName is the file's
// name in messages.
Drive readDrive(const std::filesystem::path& file, const std::string& shownName, const InputCheck& checkInputs);

} // namespace sim::workbench
