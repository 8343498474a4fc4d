/*
 * Gives each test a new temporary root holding plugins/, data/Brantel/ and cfg/, with the built
 * plug-in copied in as Brantel.so. The shared host singleton is reset onto that root, and trace
 * capture is turned on. takeCalls parses each captured trace line as JSON and argsOf keeps the
 * argument arrays of one call name. errors drains the console output and keeps only the error
 * messages. TearDown resets the host and deletes the root.
 */
#include "HostFixture.h"

#include <fstream>
#include <random>
#include <sstream>

void HostFixture::SetUp() {
	std::random_device rd;
	// A random number in the folder name keeps separate test runs from sharing a root.
	root = std::filesystem::temp_directory_path() / ("brantel-host-test-" + std::to_string(rd()));
	std::filesystem::create_directories(root / "plugins");
	std::filesystem::create_directories(root / "data" / "Brantel");
	std::filesystem::create_directories(root / "cfg");
	std::filesystem::copy_file(BRANTEL_PLUGIN_FILE, root / "plugins" / "Brantel.so");
	const auto picture = std::filesystem::path(BRANTEL_BUILD_ROOT) / "data" / "Brantel" / "speedometer.png";
	// The speedometer picture is copied only when the build made one.
	if (std::filesystem::exists(picture)) std::filesystem::copy_file(picture, root / "data" / "Brantel" / "speedometer.png");
	host.reset(root);
	host.arena().physicsEnabled = false;
	sim::trace::Trace::get().capture(true, false);
	// Whatever was captured during setup is taken and dropped, so a test's first takeCalls holds
	// only its own calls.
	sim::trace::Trace::get().takeCaptured();
}

void HostFixture::TearDown() {
	host.reset(root);
	sim::trace::Trace::get().capture(false);
	std::error_code ec;
	// The error_code form reports a failed removal into ec instead of throwing during teardown.
	std::filesystem::remove_all(root, ec);
}

std::vector<nlohmann::json> HostFixture::takeCalls() {
	std::vector<nlohmann::json> calls;
	// Each captured line must be JSON; nlohmann::json::parse throws on any line that is not.
	for (const auto& line : sim::trace::Trace::get().takeCaptured()) calls.push_back(nlohmann::json::parse(line));
	return calls;
}

std::vector<nlohmann::json> HostFixture::argsOf(const std::vector<nlohmann::json>& calls, const std::string& name) {
	std::vector<nlohmann::json> out;
	for (const auto& c : calls)
		if (c["call"] == name) out.push_back(c["args"]);
	return out;
}

std::string HostFixture::errors() {
	std::string out;
	// takeConsoleOutput drains the output, so the messages that are not errors are discarded too.
	for (const auto& m : host.takeConsoleOutput())
		if (m.error) out += m.text + "\n";
	return out;
}

void HostFixture::writeFile(const std::filesystem::path& relative, const std::string& text) {
	// Binary mode writes the bytes exactly as given, including NULs and "\n" without translation.
	std::ofstream(root / relative, std::ios::binary) << text;
}

std::string HostFixture::readFile(const std::filesystem::path& relative) {
	std::ifstream in(root / relative, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}
