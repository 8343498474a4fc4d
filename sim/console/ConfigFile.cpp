/*
 * Writes and reads back the host's files of console lines. writeFileAtomically puts the text in
 * FILE.tmp.PID, makes it durable, renames it over FILE and then syncs the folder.
 * removeStaleTemporaries later removes the FILE.tmp.PID files whose process no longer runs.
 * readSavedFile reads a file before it is rewritten; when the file cannot be read, it renames it
 * aside under a UTC-stamped name, so the next write starts from empty text.
 */
#include "sim/console/ConfigFile.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "sim/platform/Platform.h"
#include "sim/platform/WholeFile.h"

namespace sim {

namespace {
// UTC, as YYYYMMDD-HHMMSS: names that sort by time on every system.
std::string timeStamp() {
	using namespace std::chrono;
	const auto now = floor<seconds>(system_clock::now());
	const auto day = floor<days>(now);
	const year_month_day date{day};
	const hh_mm_ss time{now - day};
	char text[32];
	// Each field is zero-padded to its width, so the 15 characters compare as strings in time
	// order; 32 bytes leave room.
	std::snprintf(text, sizeof text, "%04d%02u%02u-%02d%02d%02d", static_cast<int>(date.year()),
		static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
		static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
	return text;
}
} // namespace

void writeFileAtomically(const std::filesystem::path& file, const std::string& text) {
	// The limit is the one readWholeFile reads back with, so a larger file could be written but
	// never read; shifting by 20 gives whole megabytes.
	if (text.size() > kMaxLineFileSize) {
		throw Refused(file.filename().string() + " would be " + std::to_string(text.size()) + " bytes, more than the "
			+ std::to_string(kMaxLineFileSize >> 20) + " MB that are read back; nothing written");
	}
	std::error_code ec;
	// A failure here is not reported on its own; the write below then fails and throws.
	std::filesystem::create_directories(file.parent_path(), ec);
	std::filesystem::path temporary = file;
	// The PID keeps two processes from sharing a temporary and tells removeStaleTemporaries whose
	// file it is.
	temporary += ".tmp." + std::to_string(platform::processId());
	try {
		platform::writeDurably(temporary, text);
		platform::replaceFile(temporary, file);
	} catch (const Refused&) {
		// Removes the half-written temporary, so a failed write leaves only the old file.
		platform::removeFile(temporary);
		throw;
	}
	// Makes the rename itself durable, not only the file's bytes.
	platform::syncFolder(file.parent_path());
}

int removeStaleTemporaries(const std::filesystem::path& file) {
	const std::string wanted = file.filename().string();
	return removeStaleTemporaries(file.parent_path(), [&wanted](std::string_view name) { return name == wanted; });
}

int removeStaleTemporaries(const std::filesystem::path& folder,
	const std::function<bool(std::string_view fileName)>& written) {
	constexpr std::string_view kMark = ".tmp.";
	int removed = 0;
	std::error_code ec;
	for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
		const std::string name = entry.path().filename().string();
		// The last ".tmp." splits off the PID even when the base name holds ".tmp." too; a mark at
		// 0 leaves no base name.
		const auto mark = name.rfind(kMark);
		if (mark == std::string::npos || mark == 0 || !written(std::string_view(name).substr(0, mark))) {
			continue;
		}
		const char* digits = name.c_str() + mark + kMark.size();
		const char* end = name.c_str() + name.size();
		long pid = 0;
		const auto [stop, why] = std::from_chars(digits, end, pid);
		// "config.cfg.tmp.4242" gives PID 4242; "config.cfg.tmp.42x" stops at x and
		// "config.cfg.tmp.0" gives 0, so both are skipped.
		if (digits == end || why != std::errc{} || stop != end || pid <= 0) {
			continue;
		}
		// A process of that number still running may be writing it; this
		// process is not writing while it starts.
		const bool running = pid != platform::processId() && platform::processRunning(pid);
		if (running) {
			continue;
		}
		std::error_code removeError;
		// A file that cannot be removed is neither counted nor reported.
		if (std::filesystem::remove(entry.path(), removeError)) {
			++removed;
		}
	}
	return removed;
}

SavedFile readSavedFile(const std::filesystem::path& file) {
	std::error_code ec;
	// symlink_status looks at the entry itself, so a link, even a broken one, is not taken for a
	// missing file.
	if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) {
		return SavedFile{};
	}
	std::string why;
	try {
		return SavedFile{readWholeFile(file, kMaxLineFileSize).text, {}};
	} catch (const Refused& e) {
		why = e.what();
	}
	// Left where it is, it would be refused at every start and every write
	// after this one; under a name of its own, every byte of it stays.
	const std::string stem = file.filename().string() + ".unreadable-" + timeStamp();
	std::filesystem::path aside = file.parent_path() / stem;
	// Two failures within one second would collide, so the second gets "-2", the next "-3", and so
	// on.
	for (int n = 2; std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found; ++n) {
		aside = file.parent_path() / (stem + "-" + std::to_string(n));
	}
	std::filesystem::rename(file, aside, ec);
	if (ec) {
		throw Refused(why + "; it cannot be put aside either: " + ec.message());
	}
	return SavedFile{{}, why + "; put aside as " + aside.filename().string()};
}

} // namespace sim
