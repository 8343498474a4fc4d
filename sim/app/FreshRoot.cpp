/*
 * Sets up and removes a throwaway copy of a root folder: make() creates a temporary folder, links
 * or copies each entry of the real root into it except cfg, then gives it a recursive copy of cfg
 * (or an empty cfg) without cfg/config.cfg; the destructor deletes the folder once make() has
 * created it.
 */
#include "sim/app/FreshRoot.h"

#include <system_error>

#include "sim/platform/Platform.h"

namespace sim::app {

namespace fs = std::filesystem;

FreshRoot::~FreshRoot() {
	if (folder_.empty()) {
		return;
	}
	std::error_code ec;
	// remove_all does not follow the links, so the real root stays as it is.
	fs::remove_all(folder_, ec);
}

bool FreshRoot::make(const fs::path& root, std::string& error) {
	try {
		folder_ = platform::makeTemporaryFolder("brantel-fresh-");
	} catch (const Refused& e) {
		error = "cannot make a folder for a fresh run: " + std::string(e.what());
		return false;
	}
	std::error_code ec;
	// An unreadable root sets ec before any entry, so the loop does nothing and the error below
	// reports it.
	for (const fs::directory_entry& entry : fs::directory_iterator(root, ec)) {
		const fs::path name = entry.path().filename();
		if (name == "cfg") {
			continue;
		}
		platform::linkOrCopy(fs::absolute(entry.path()), folder_ / name, ec);
		if (ec) {
			break;
		}
	}
	if (!ec && fs::is_directory(root / "cfg")) {
		fs::copy(root / "cfg", folder_ / "cfg", fs::copy_options::recursive, ec);
	} else if (!ec) {
		fs::create_directory(folder_ / "cfg", ec);
	}
	if (ec) {
		error = "cannot lay out a fresh copy of " + root.string() + " in " + folder_.string() + ": " + ec.message();
		return false;
	}
	fs::remove(folder_ / "cfg" / "config.cfg", ec);
	return true;
}

} // namespace sim::app
