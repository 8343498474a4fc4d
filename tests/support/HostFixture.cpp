/*
 * Gives each test its own root folder with the built plug-in copied in, and a host reset onto that
 * root with physics off and calls captured. TearDown resets the host before removing the root.
 * Only the console's error messages are read back.
 */
#include "tests/support/HostFixture.h"

#include <fstream>
#include <sstream>

#include "tests/support/TestRoot.h"

void HostFixture::SetUp() {
	root = makeTestRoot("brantel-host-test");
	installBuiltPlugin(root);
	host.reset(root);
	host.setPhysicsEnabled(false);
	startCapturingCalls();
}

void HostFixture::TearDown() {
	host.reset(root);
	stopCapturingCalls();
	removeTestRoot(root);
}

std::string HostFixture::errors() {
	std::string out;
	// Each error is followed by a newline, so a run with no errors gives an empty string.
	for (const auto& m : host.takeConsoleOutput())
		if (m.error) out += m.text + "\n";
	return out;
}

void HostFixture::writeFile(const std::filesystem::path& relative, const std::string& text) {
	std::ofstream(root / relative, std::ios::binary) << text;
}

std::string HostFixture::readFile(const std::filesystem::path& relative) {
	std::ifstream in(root / relative, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}
