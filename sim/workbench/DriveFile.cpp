#include "sim/workbench/DriveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>

#include "sim/game/Figures.h"
#include "sim/host/Host.h"
#include "sim/platform/WholeFile.h"
#include "sim/platform/WholeFileRules.h"
#include "sim/text/NumberText.h"
#include "sim/text/Refused.h"
#include "sim/text/TextEscape.h"

// What a drive file may hold, as the telemetry tools read it too:
// - UTF-8 text; a byte-order mark before the header is skipped; lines end in
//   LF or CRLF.
// - A header line of column names, each named once; the columns are found by
//   name, in any order, and columns the replay does not use are ignored
//   (speed, forward_speed, gravity, max_speed are not read, so max_speed's
//   "inf" is never a problem).
// - Rows with as many fields as the header. The fields read (the inputs, the
//   car's state, on_ground, keys) hold finite numbers (subnormal ones too;
//   never inf or nan), 0 or 1 for flags, and key names joined by '+'.
// - The columns the replay does not use but sim_record writes are checked as
//   the telemetry tools check them: time a finite number later than the row
//   before's, boost_amount within the tank's 0 … 100, the orientation
//   (quat_w … quat_z) of length 1 or empty, wheels 0 to 4, supersonic 0 or
//   1, the roof finite, lap and gate whole numbers or empty.
// - No row whose car columns are empty (a tick without the car): a replay
//   drives one car from the first row to the last.
// - The last row may be cut short, with no end of line, as a recording
//   stopped while writing it leaves it: it is left out, with a message, and
//   the whole rows before it are replayed, since each of them is a tick as
//   it was recorded.

namespace sim::workbench {

namespace {

// How far from 1 a recorded orientation's length may be: the recorder's
// shortest float text rounds each part by at most half a float's last digit.
constexpr double kUnitQuatSlack = 1e-3;

std::string formatNumber(double value) {
	char text[32];
	std::snprintf(text, sizeof text, "%g", value);
	return text;
}

std::vector<std::string_view> splitFields(std::string_view line) {
	std::vector<std::string_view> fields;
	for (std::size_t start = 0;;) {
		const std::size_t comma = line.find(',', start);
		if (comma == std::string_view::npos) {
			fields.push_back(line.substr(start));
			return fields;
		}
		fields.push_back(line.substr(start, comma - start));
		start = comma + 1;
	}
}

std::vector<std::string> splitKeys(std::string_view text) {
	std::vector<std::string> keys;
	if (text.empty()) {
		return keys;
	}
	for (std::size_t start = 0;;) {
		const std::size_t plus = text.find('+', start);
		keys.emplace_back(text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start));
		if (plus == std::string_view::npos) {
			return keys;
		}
		start = plus + 1;
	}
}

// The file's lines, each without its end of line; whether the last one had one.
struct Lines {
	std::vector<std::string_view> lines;
	bool lastEnded = true;
};

Lines splitLines(std::string_view text) {
	Lines out;
	for (std::size_t start = 0; start < text.size();) {
		const std::size_t newline = text.find('\n', start);
		std::string_view line = text.substr(start, newline == std::string_view::npos ? std::string_view::npos
																					  : newline - start);
		if (!line.empty() && line.back() == '\r') {
			line.remove_suffix(1);
		}
		out.lines.push_back(line);
		out.lastEnded = newline != std::string_view::npos;
		start = newline == std::string_view::npos ? text.size() : newline + 1;
	}
	return out;
}

// The reader's message names the file as it was resolved; the script named it otherwise.
std::string renamed(std::string message, const std::filesystem::path& file, const std::string& shownName) {
	const std::string resolved = sim::shownName(file);
	if (const std::size_t at = message.find(resolved); at != std::string::npos) {
		message.replace(at, resolved.size(), shownName);
	}
	return message;
}

} // namespace

Drive readDrive(const std::filesystem::path& file, const std::string& shownName, const InputCheck& checkInputs) {
	WholeFile read;
	try {
		read = readWholeFile(file, kMaxDriveFileSize);
	} catch (const Refused& e) {
		throw Refused(renamed(e.what(), file, shownName));
	}
	std::string_view text = read.text;
	if (text.substr(0, 3) == "\xEF\xBB\xBF") {
		text.remove_prefix(3);
	}
	const Lines lines = splitLines(text);
	if (lines.lines.empty() || lines.lines.front().empty()) {
		throw Refused(shownName + ":1: no header line");
	}
	const std::vector<std::string_view> header = splitFields(lines.lines.front());
	std::map<std::string_view, std::size_t> column;
	for (std::size_t i = 0; i < header.size(); ++i) {
		const auto [it, added] = column.emplace(header[i], i);
		if (!added) {
			throw Refused(shownName + ":1: the header names the column " + shownArg(header[i]) + " twice (columns "
				+ std::to_string(it->second + 1) + " and " + std::to_string(i + 1) + ")");
		}
	}
	const auto require = [&](const char* name) {
		const auto it = column.find(name);
		if (it == column.end()) {
			throw Refused(shownName + ":1: the header has no column \"" + name + "\"");
		}
		return it->second;
	};
	const auto optional = [&](const char* name) -> std::optional<std::size_t> {
		const auto it = column.find(name);
		return it == column.end() ? std::nullopt : std::optional<std::size_t>(it->second);
	};
	std::array<std::size_t, 8> inputAt{};
	for (std::size_t i = 0; i < kInputColumns.size(); ++i) {
		inputAt[i] = require(kInputColumns[i]);
	}
	const std::array<std::size_t, 9> stateAt = {require("x"), require("y"), require("z"), require("vx"), require("vy"),
		require("vz"), require("car_pitch"), require("car_yaw"), require("car_roll")};
	const std::array<std::optional<std::size_t>, 3> spinAt = {optional("ang_vel_x"), optional("ang_vel_y"),
		optional("ang_vel_z")};
	const std::optional<std::size_t> groundAt = optional("on_ground");
	const std::optional<std::size_t> boostAt = optional("boost_amount");
	const std::array<std::optional<std::size_t>, 4> quatAt = {optional("quat_w"), optional("quat_x"),
		optional("quat_y"), optional("quat_z")};
	const std::optional<std::size_t> keysAt = optional("keys");
	// Columns the replay does not use, checked as the telemetry tools check
	// them, so that the two never disagree on what a drive may hold.
	const std::optional<std::size_t> timeAt = optional("time");
	const std::optional<std::size_t> wheelsAt = optional("wheels");
	const std::optional<std::size_t> supersonicAt = optional("supersonic");
	const std::array<std::optional<std::size_t>, 3> roofAt = {optional("roof_x"), optional("roof_y"),
		optional("roof_z")};
	const std::array<std::optional<std::size_t>, 2> countAt = {optional("lap"), optional("gate")};
	std::optional<float> timeBefore;

	Drive drive;
	for (std::size_t at = 1; at < lines.lines.size(); ++at) {
		const int lineNumber = static_cast<int>(at) + 1;
		const std::string where = shownName + ":" + std::to_string(lineNumber);
		const std::vector<std::string_view> fields = splitFields(lines.lines[at]);
		if (fields.size() < header.size() && at + 1 == lines.lines.size() && !lines.lastEnded) {
			drive.leftOut = where + ": the last row is cut short (" + std::to_string(fields.size()) + " of "
				+ std::to_string(header.size())
				+ " fields and no end of line, as a recording stopped while writing it leaves it); it is left out";
			break;
		}
		if (fields.size() != header.size()) {
			throw Refused(where + ": " + std::to_string(fields.size()) + " fields, the header has "
				+ std::to_string(header.size()));
		}
		// Where the car is and how it moves are what a tick without the car leaves empty.
		if (std::all_of(stateAt.begin(), stateAt.begin() + 6, [&](std::size_t i) { return fields[i].empty(); })) {
			throw Refused(where
				+ ": no car in this tick (its car columns are empty: the car was gone while it was recorded); a "
				  "replay drives one car through every row, so a drive with a tick without the car is not replayed");
		}
		DriveRow row;
		row.line = lineNumber;
		// Checked as sim_input checks them, so that a bad value stops the
		// replay before it starts rather than in the middle.
		std::vector<std::string> inputArgs;
		for (std::size_t i = 0; i < kInputColumns.size(); ++i) {
			row.inputs[i] = fields[inputAt[i]];
			inputArgs.push_back(kInputColumns[i]);
			inputArgs.push_back(row.inputs[i]);
		}
		try {
			checkInputs(inputArgs);
			float state[9];
			for (std::size_t i = 0; i < stateAt.size(); ++i) {
				state[i] = readFloatField(std::string(fields[stateAt[i]]), std::string(header[stateAt[i]]));
			}
			row.location = {state[0], state[1], state[2]};
			row.velocity = {state[3], state[4], state[5]};
			row.pitch = state[6];
			row.yaw = state[7];
			row.roll = state[8];
			float spin[3] = {0.0f, 0.0f, 0.0f};
			for (std::size_t i = 0; i < spinAt.size(); ++i) {
				if (spinAt[i]) {
					spin[i] = readFloatField(std::string(fields[*spinAt[i]]), std::string(header[*spinAt[i]]));
				}
			}
			row.angularVelocity = {spin[0], spin[1], spin[2]};
			if (groundAt) {
				row.onGround = readBoolField(fields[*groundAt], "on_ground");
			}
			if (boostAt) {
				row.boost = readFloatField(std::string(fields[*boostAt]), "boost_amount");
				if (!(*row.boost >= 0.0f && *row.boost <= game::figures::kBoostMax)) {
					throw Refused("boost_amount: " + std::string(fields[*boostAt]) + " is outside the tank's 0 … 100");
				}
			}
			if (quatAt[0] && quatAt[1] && quatAt[2] && quatAt[3] && !fields[*quatAt[0]].empty()) {
				float q[4];
				for (std::size_t i = 0; i < quatAt.size(); ++i) {
					q[i] = readFloatField(std::string(fields[*quatAt[i]]), std::string(header[*quatAt[i]]));
				}
				row.orientation = game::Quat{q[0], q[1], q[2], q[3]};
				// The recorder writes a unit quaternion to the float's last
				// digits; far from 1 it is no rotation at all.
				const double norm = std::sqrt(static_cast<double>(q[0]) * q[0] + static_cast<double>(q[1]) * q[1]
					+ static_cast<double>(q[2]) * q[2] + static_cast<double>(q[3]) * q[3]);
				if (!(std::fabs(norm - 1.0) <= kUnitQuatSlack)) {
					throw Refused("quat_w … quat_z: the orientation's length is " + formatNumber(norm)
						+ ", not 1: no rotation");
				}
			}
			if (timeAt) {
				const float time = readFloatField(std::string(fields[*timeAt]), "time");
				if (timeBefore && !(time > *timeBefore)) {
					throw Refused("time " + std::string(fields[*timeAt])
						+ " is not later than the row before (a recording's time runs forward, one row a tick)");
				}
				timeBefore = time;
			}
			if (wheelsAt) {
				const std::string_view w = fields[*wheelsAt];
				if (w.size() != 1 || w[0] < '0' || w[0] > '4') {
					throw Refused("wheels: " + shownArg(w) + " is not a count of wheels, 0 to 4");
				}
			}
			if (supersonicAt) {
				readBoolField(fields[*supersonicAt], "supersonic");
			}
			for (const auto& roof : roofAt) {
				if (roof) {
					readFloatField(std::string(fields[*roof]), std::string(header[*roof]));
				}
			}
			for (const auto& count : countAt) {
				if (count && !fields[*count].empty()) {
					const std::string_view n = fields[*count];
					if (n.size() > 9 || !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; })) {
						throw Refused(std::string(header[*count]) + ": " + shownArg(n)
							+ " is not a count (a whole number from 0), nor empty as off a track");
					}
				}
			}
			if (keysAt) {
				row.keys = splitKeys(fields[*keysAt]);
				for (const std::string& key : row.keys) {
					if (Host::keyIndex(key) == 0) {
						throw Refused("keys: the game knows no key named " + shownArg(key));
					}
				}
			}
		} catch (const Refused& e) {
			throw Refused(where + ": " + e.what());
		}
		drive.rows.push_back(std::move(row));
	}
	if (drive.rows.empty()) {
		throw Refused(shownName + ":2: no rows to replay" + (drive.leftOut.empty() ? "" : " (" + drive.leftOut + ")"));
	}
	return drive;
}

} // namespace sim::workbench
