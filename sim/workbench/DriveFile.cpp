#include "sim/workbench/DriveFile.h"

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "sim/app/ScriptCommands.h"
#include "sim/host/Host.h"

namespace sim::app {

namespace {

std::vector<std::string> splitFields(const std::string& line) {
	std::vector<std::string> fields;
	std::string field;
	std::istringstream in(line);
	while (std::getline(in, field, ',')) {
		fields.push_back(field);
	}
	if (line.empty() || line.back() == ',') {
		fields.emplace_back();
	}
	return fields;
}

std::vector<std::string> splitKeys(const std::string& text) {
	std::vector<std::string> keys;
	if (text.empty()) {
		return keys;
	}
	std::string key;
	std::istringstream in(text);
	while (std::getline(in, key, '+')) {
		keys.push_back(key);
	}
	if (text.back() == '+') {
		keys.emplace_back();
	}
	return keys;
}

} // namespace

std::vector<DriveRow> readDrive(const std::filesystem::path& file, const std::string& shownName) {
	std::ifstream in(file, std::ios::binary);
	if (!in) {
		throw ScriptError(shownName + ": cannot open the drive");
	}
	std::string line;
	if (!std::getline(in, line) || line.empty() || line == "\r") {
		throw ScriptError(shownName + ":1: no header line");
	}
	if (line.back() == '\r') {
		line.pop_back();
	}
	const std::vector<std::string> header = splitFields(line);
	std::map<std::string, std::size_t> column;
	for (std::size_t i = 0; i < header.size(); ++i) {
		column.emplace(header[i], i);
	}
	const auto require = [&](const char* name) {
		const auto it = column.find(name);
		if (it == column.end()) {
			throw ScriptError(shownName + ":1: the header has no column \"" + name + "\"");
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

	std::vector<DriveRow> rows;
	int lineNumber = 1;
	while (std::getline(in, line)) {
		++lineNumber;
		if (!line.empty() && line.back() == '\r') {
			line.pop_back();
		}
		const std::string where = shownName + ":" + std::to_string(lineNumber);
		const std::vector<std::string> fields = splitFields(line);
		if (fields.size() != header.size()) {
			throw ScriptError(where + ": " + std::to_string(fields.size()) + " fields, the header has "
				+ std::to_string(header.size()));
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
			checkInputArgs(inputArgs);
			float state[9];
			for (std::size_t i = 0; i < stateAt.size(); ++i) {
				state[i] = parseFloatArg(fields[stateAt[i]], header[stateAt[i]]);
			}
			row.location = {state[0], state[1], state[2]};
			row.velocity = {state[3], state[4], state[5]};
			row.pitch = state[6];
			row.yaw = state[7];
			row.roll = state[8];
			float spin[3] = {0.0f, 0.0f, 0.0f};
			for (std::size_t i = 0; i < spinAt.size(); ++i) {
				if (spinAt[i]) {
					spin[i] = parseFloatArg(fields[*spinAt[i]], header[*spinAt[i]]);
				}
			}
			row.angularVelocity = {spin[0], spin[1], spin[2]};
			if (groundAt) {
				row.onGround = parseBoolArg(fields[*groundAt], "on_ground");
			}
			if (boostAt) {
				row.boost = parseFloatArg(fields[*boostAt], "boost_amount");
			}
			if (quatAt[0] && quatAt[1] && quatAt[2] && quatAt[3] && !fields[*quatAt[0]].empty()) {
				float q[4];
				for (std::size_t i = 0; i < quatAt.size(); ++i) {
					q[i] = parseFloatArg(fields[*quatAt[i]], header[*quatAt[i]]);
				}
				row.orientation = game::Quat{q[0], q[1], q[2], q[3]};
			}
			if (keysAt) {
				row.keys = splitKeys(fields[*keysAt]);
				for (const std::string& key : row.keys) {
					if (Host::keyIndex(key) == 0) {
						throw ScriptError("keys: the game knows no key named \"" + key + "\"");
					}
				}
			}
		} catch (const ScriptError& e) {
			throw ScriptError(where + ": " + e.what());
		}
		rows.push_back(std::move(row));
	}
	if (rows.empty()) {
		throw ScriptError(shownName + ":2: no rows to replay");
	}
	return rows;
}

} // namespace sim::app
