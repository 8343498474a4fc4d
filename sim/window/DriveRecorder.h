#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "sim/host/FrameParticipant.h"
#include "sim/workbench/DriveInfo.h"

namespace sim {
class Host;
}

namespace sim::render {

// F5 in the window: records the drive, tick by tick, into
// out/drives/drive-YYYYMMDD-HHMMSS.csv under the folder the program started
// in, and tells where on screen (while it records, and a few seconds after)
// and on standard output; beside the drive, what it was recorded under
// (workbench::DriveInfo: when, the preset, the track, its length).
class DriveRecorder : public FrameParticipant {
public:
	// onGameThread runs work at the start of the game's next tick, so a
	// recording covers whole ticks.
	DriveRecorder(Host& host, std::function<void(std::function<void()>)> onGameThread);
	~DriveRecorder() override;
	DriveRecorder(const DriveRecorder&) = delete;
	DriveRecorder& operator=(const DriveRecorder&) = delete;

	// Starts a recording, or ends the one under way.
	void toggle();
	// Ends a recording still under way when the game has stopped.
	void finish();
	void drawWindows() override;

	// A file name for a drive that starts now, not yet taken in folder.
	static std::filesystem::path newDriveFile(const std::filesystem::path& folder);

	// How long what became of a drive stays on screen once it ended: saved,
	// or not saved whole.
	static constexpr int kOutcomeSeconds = 4;
	static constexpr int kFailureSeconds = 10;

private:
	// Shown in the window and written to standard output, or to standard
	// error when it tells of a failure.
	void setStatus(std::string text, bool recording, bool failed = false);
	// Ends the recording and tells whether every row reached the file.
	void save();

	Host& host_;
	std::function<void(std::function<void()>)> onGameThread_;
	std::mutex mutex_;
	std::string status_;
	std::string file_;
	workbench::DriveInfo info_; // what the drive under way is recorded under
	bool recording_ = false; // as last asked for, on the render thread
	using Clock = std::chrono::steady_clock;
	Clock::time_point shownUntil_;
};

} // namespace sim::render
