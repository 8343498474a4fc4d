/*
 * Puts the chosen dial into the data folder before loading the plug-in, so onLoad reads it, then
 * switches plug-in and overlay on; drawOnce reduces one 1280 x 720 pass's captured calls to [name,
 * args] pairs.
 */
#include "tests/render/SpeedometerFixture.h"

#include <fstream>

void SpeedometerFixture::SetUp() {
	PluginFixture::SetUp();
	const auto target = root / "data" / "Brantel" / "speedometer.png";
	if (!pictureText.empty()) {
		std::ofstream(target, std::ios::binary) << pictureText;
	} else if (!noPicture) {
		std::filesystem::copy_file(picture, target, std::filesystem::copy_options::overwrite_existing);
	}
	// Emptied first so loadMessages holds only what loading printed.
	host.takeConsoleOutput();
	loadPlugin();
	loadMessages = host.takeConsoleOutput();
	placeCar({});
	console("brantel_plugin_enabled 1");
	console("brantel_speedgui_enable 1");
	tick(); // follow-ups of the changes
	// Dropped so the first drawOnce sees only its own calls.
	takeCalls();
}

void SpeedometerFixture::setForwardSpeed(float speed) {
	host.withLocalCar([&](auto& car) {
		car.velocity = {speed, 0.0f, 0.0f}; // yaw 0: the nose points along +x
	});
}

std::vector<nlohmann::json> SpeedometerFixture::drawOnce() {
	host.runDrawables({1280, 720});
	std::vector<nlohmann::json> calls;
	for (const auto& call : takeCalls()) {
		calls.push_back(nlohmann::json::array({call["call"], call["args"]}));
	}
	return calls;
}
