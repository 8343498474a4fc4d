/*
 * Writes and reads the small JSON file kept beside a drive, whose path is the drive's with its
 * extension swapped for .json. writeDriveInfo stores the five fields, with null for a missing
 * preset or track, and writes the file atomically. readDriveInfo parses the same keys back and
 * gives nothing for a missing file or one it cannot read or parse. presetShown turns the preset
 * fields into the text the Drives tab shows.
 */
#include "sim/workbench/DriveInfo.h"

#include <nlohmann/json.hpp>

#include "sim/console/ConfigFile.h"
#include "sim/platform/WholeFile.h"
#include "sim/text/Refused.h"

namespace sim::workbench {

namespace {
// Far more than any info file written here holds.
constexpr std::uintmax_t kMaxInfoSize = 64u << 10;
} // namespace

std::filesystem::path driveInfoFile(const std::filesystem::path& drive) {
	std::filesystem::path info = drive;
	// For example, "drive-3.csv" becomes "drive-3.json"; a path with no extension gets ".json"
	// added.
	return info.replace_extension(".json");
}

void writeDriveInfo(const std::filesystem::path& drive, const DriveInfo& info) {
	nlohmann::json json;
	json["started"] = info.started;
	json["ticks"] = info.ticks;
	json["preset"] = info.preset ? nlohmann::json(*info.preset) : nlohmann::json(nullptr);
	json["preset_changed"] = info.presetChanged;
	json["track"] = info.track ? nlohmann::json(*info.track) : nlohmann::json(nullptr);
	writeFileAtomically(driveInfoFile(drive), json.dump(2) + "\n");
}

std::optional<DriveInfo> readDriveInfo(const std::filesystem::path& drive) {
	const std::filesystem::path file = driveInfoFile(drive);
	std::error_code ec;
	// The error_code form does not throw, so a path that cannot be examined counts as having no
	// info file.
	if (!std::filesystem::is_regular_file(file, ec)) {
		return std::nullopt;
	}
	try {
		const nlohmann::json json = nlohmann::json::parse(readWholeFile(file, kMaxInfoSize).text);
		DriveInfo info;
		info.started = json.at("started").get<std::string>();
		info.ticks = json.at("ticks").get<long>();
		// A negative row count is treated as a file not written here.
		if (info.ticks < 0) {
			return std::nullopt;
		}
		if (!json.at("preset").is_null()) {
			info.preset = json.at("preset").get<std::string>();
		}
		info.presetChanged = json.at("preset_changed").get<bool>();
		if (!json.at("track").is_null()) {
			info.track = json.at("track").get<std::string>();
		}
		return info;
	} catch (const nlohmann::json::exception&) {
		return std::nullopt;
	} catch (const Refused&) {
		return std::nullopt;
	}
}

std::string presetShown(const DriveInfo& info) {
	if (!info.preset) {
		return "-";
	}
	return *info.preset + (info.presetChanged ? ", changed" : "");
}

} // namespace sim::workbench
