#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace sim::workbench {

// What a drive recorded in the window was recorded under, kept beside it in
// a file of its own (drive-X.json beside drive-X.csv), so that the drive
// itself stays a telemetry file every reader of drives reads as ever.
struct DriveInfo {
	std::string started; // local time, YYYY-MM-DD HH:MM:SS
	long ticks = 0; // rows of the drive: 120 a second
	std::optional<std::string> preset; // the preset loaded last when it started
	bool presetChanged = false; // a value changed since that load
	std::optional<std::string> track; // the track driven; none on the standard arena
};

std::filesystem::path driveInfoFile(const std::filesystem::path& drive);
// Written whole or not at all; Refused with the reason.
void writeDriveInfo(const std::filesystem::path& drive, const DriveInfo& info);
// Nothing for a drive without one, or with one that is not what
// writeDriveInfo writes.
std::optional<DriveInfo> readDriveInfo(const std::filesystem::path& drive);

// The preset as the Drives tab tells it: "street", "street, changed", or
// "-" when none was loaded.
std::string presetShown(const DriveInfo& info);

} // namespace sim::workbench
