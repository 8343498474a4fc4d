/*
 * Makes, fills and removes a root folder for one test under the system's temporary folder.
 */
#include "tests/support/TestRoot.h"

#include <random>
#include <system_error>

namespace fs = std::filesystem;

fs::path makeTestRoot(const std::string& prefix) {
	std::random_device random;
	// A random number after the prefix keeps the roots of tests run at once apart; a clash is not
	// checked.
	const fs::path root = fs::temp_directory_path() / (prefix + "-" + std::to_string(random()));
	fs::create_directories(root / "plugins");
	fs::create_directories(root / "data" / "Brantel");
	fs::create_directories(root / "cfg");
	return root;
}

void installBuiltPlugin(const fs::path& root) {
	fs::copy_file(BRANTEL_PLUGIN_FILE, root / "plugins" / "Brantel.so");
	const fs::path picture = fs::path(BRANTEL_BUILD_ROOT) / "data" / "Brantel" / "speedometer.png";
	// The dial picture is optional and is copied only when the build has one.
	if (fs::exists(picture)) {
		fs::copy_file(picture, root / "data" / "Brantel" / "speedometer.png");
	}
}

void removeTestRoot(const fs::path& root) {
	std::error_code ignored;
	// Errors are ignored, so a missing root does not throw.
	fs::remove_all(root, ignored);
}
