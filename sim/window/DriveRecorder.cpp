/*
 * Starts and stops drive recordings from the render thread, while the recording itself begins and
 * ends on the game thread through the onGameThread callback. toggle flips recording_ at once under
 * the mutex and then queues one of two tasks: a start, which picks the file and stores it with the
 * drive's info, or save, which ends the recording and writes the info beside it. The two threads
 * share status_, file_, info_, recording_ and shownUntil_, all guarded by mutex_. drawWindows
 * copies them under the lock and shows a banner at the top of the viewport until shownUntil_
 * passes.
 */
#include "sim/window/DriveRecorder.h"

#include <imgui.h>

#include <cstdio>
#include <ctime>
#include <iostream>
#include <system_error>

#include "sim/console/Presets.h"
#include "sim/game/Arena.h"
#include "sim/game/track/Course.h"
#include "sim/host/Host.h"
#include "sim/workbench/CarRecording.h"

namespace sim::render {

DriveRecorder::DriveRecorder(Host& host, std::function<void(std::function<void()>)> onGameThread)
	: host_(host), onGameThread_(std::move(onGameThread)) {
	host_.addFrameParticipant(this);
}

DriveRecorder::~DriveRecorder() {
	host_.removeFrameParticipant(this);
}

namespace {
std::string localTime(const char* format) {
	const std::time_t now = std::time(nullptr);
	std::tm local{};
	// localtime_r fills a tm that the caller owns, so the game and render threads do not share one
	// result.
	localtime_r(&now, &local);
	char stamp[32];
	std::strftime(stamp, sizeof stamp, format, &local);
	return stamp;
}
} // namespace

std::filesystem::path DriveRecorder::newDriveFile(const std::filesystem::path& folder) {
	const std::string stamp = localTime("%Y%m%d-%H%M%S");
	std::filesystem::path file = folder / ("drive-" + std::string(stamp) + ".csv");
	// Two drives in one second keep apart.
	for (int n = 2; std::filesystem::exists(file); ++n) {
		file = folder / ("drive-" + std::string(stamp) + "-" + std::to_string(n) + ".csv");
	}
	return file;
}

void DriveRecorder::setStatus(std::string text, bool recording, bool failed) {
	(failed ? std::cerr : std::cout) << "brantel-sim: " << text << std::endl;
	// The message is printed before the lock is taken; only the shared fields are set under it.
	std::lock_guard lock(mutex_);
	status_ = std::move(text);
	recording_ = recording;
	// A recording under way is told for as long as it lasts; what became of
	// it for a few seconds, a failure for longer, then the view is clear.
	shownUntil_ = recording ? Clock::time_point::max()
							: Clock::now() + std::chrono::seconds(failed ? kFailureSeconds : kOutcomeSeconds);
}

void DriveRecorder::toggle() {
	bool recording;
	{
		std::lock_guard lock(mutex_);
		// The old value decides the work: true queues save, and false queues a new start.
		recording = recording_;
		recording_ = !recording_;
	}
	if (recording) {
		onGameThread_([this] { save(); });
		return;
	}
	const std::filesystem::path folder = std::filesystem::path("out") / "drives";
	std::error_code ec;
	// The error_code overload keeps a failed create_directories from throwing.
	std::filesystem::create_directories(folder, ec);
	const std::filesystem::path file = newDriveFile(folder);
	onGameThread_([this, file] {
		try {
			// When the start is Refused, setStatus sets recording_ back to false, which toggle had
			// already set to true, and the failure stays on screen for kFailureSeconds.
			recording::start(host_, file);
		} catch (const Refused& e) {
			setStatus("cannot record the drive: " + std::string(e.what()), false, true);
			return;
		}
		// What the drive is recorded under, as it starts.
		workbench::DriveInfo info;
		info.started = localTime("%Y-%m-%d %H:%M:%S");
		info.preset = host_.presetMemory().lastLoaded();
		// presetChanged is true only when a preset was loaded and the variables now differ from
		// it.
		info.presetChanged = info.preset && host_.presetMemory().changedSinceLoad(host_.variables());
		{
			std::lock_guard lock(mutex_);
			file_ = file.string();
			info_ = std::move(info);
		}
		setStatus("recording " + file.string(), true);
	});
}

void DriveRecorder::finish() {
	// With no recording under way there is nothing to save, so no status is set.
	if (!recording::active()) {
		return;
	}
	save();
}

void DriveRecorder::save() {
	long rows = 0;
	std::string failure;
	try {
		// rows receives the number of rows written. A Refused finish fills failure, and the info
		// file is then not written.
		recording::finish(host_, &rows);
	} catch (const Refused& e) {
		failure = e.what();
	}
	std::string file;
	workbench::DriveInfo info;
	{
		std::lock_guard lock(mutex_);
		file = file_;
		info = info_;
	}
	if (failure.empty()) {
		info.ticks = rows;
		// The track is the course's name, or an empty optional when the arena has no course.
		info.track = host_.withWorld([](const game::Arena& arena) {
			return arena.course() ? std::optional<std::string>(arena.course()->name()) : std::nullopt;
		});
		try {
			workbench::writeDriveInfo(file, info);
		} catch (const Refused& e) {
			// The drive is whole; only what it was recorded under is not kept.
			setStatus("drive saved: " + file + ", " + std::to_string(rows) + " ticks; what it was recorded under is not: "
					+ e.what(),
				false, true);
			return;
		}
	}
	// A disk that filled up leaves a drive cut short: never told as saved.
	if (failure.empty()) {
		setStatus("drive saved: " + file + ", " + std::to_string(rows) + " ticks", false);
	} else {
		setStatus("the drive is not saved whole: " + failure, false, true);
	}
}

void DriveRecorder::drawWindows() {
	std::string status;
	bool recording;
	{
		std::lock_guard lock(mutex_);
		status = status_;
		recording = recording_;
		// Once shownUntil_ has passed, the status counts as empty and nothing is drawn. While
		// recording, shownUntil_ is the largest time point, so the banner stays.
		if (Clock::now() >= shownUntil_) {
			status.clear();
		}
	}
	if (status.empty()) {
		return;
	}
	const ImGuiViewport* view = ImGui::GetMainViewport();
	ImGui::SetNextWindowPos(ImVec2(view->Pos.x + view->Size.x * 0.5f, view->Pos.y + 8.0f), ImGuiCond_Always,
		ImVec2(0.5f, 0.0f));
	ImGui::SetNextWindowBgAlpha(0.6f);
	// The banner takes no input, focus or navigation, so it never takes clicks or keys from the
	// game view.
	const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize
		| ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav
		| ImGuiWindowFlags_NoInputs;
	if (ImGui::Begin("##drive", nullptr, flags)) {
		if (recording) {
			ImGui::TextColored(ImVec4(1.0f, 0.3f, 0.3f, 1.0f), "%s  (F5 stops)", status.c_str());
		} else {
			ImGui::TextUnformatted(status.c_str());
		}
	}
	ImGui::End();
}

} // namespace sim::render
