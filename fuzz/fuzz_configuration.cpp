// Any text as the saved configuration of the loaded plug-in, run as the host
// runs it at start: no crash, whatever the lines hold (exec lines included).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "sim/host/Host.h"

namespace {
std::filesystem::path setUp() {
	const auto root = std::filesystem::temp_directory_path() / ("brantel-fuzz-" + std::to_string(getpid()));
	std::filesystem::create_directories(root / "plugins");
	std::filesystem::create_directories(root / "cfg");
	std::filesystem::create_directories(root / "data");
	std::filesystem::copy_file(BRANTEL_PLUGIN_FILE, root / "plugins" / "Brantel.so",
		std::filesystem::copy_options::overwrite_existing);
	auto& host = sim::Host::get();
	host.reset(root);
	host.setPlace(sim::Place::Freeplay);
	host.spawnLocalCar({0, 0, 17});
	host.loadPlugin("brantel");
	return root;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	static const std::filesystem::path root = setUp();
	auto& host = sim::Host::get();
	const std::string text(reinterpret_cast<const char*>(data), size);
	{
		std::ofstream(host.configFile(), std::ios::binary) << text;
	}
	host.execFile(host.configFile());
	host.tick(2);
	host.takeConsoleOutput();
	return 0;
}
