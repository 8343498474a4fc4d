#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/PluginFixture.h"

// The plug-in loaded with a dial picture of our choosing in its data folder,
// in freeplay with a local car, plug-in and overlay switched on.
class SpeedometerFixture : public PluginFixture {
protected:
	SpeedometerFixture() { loadOnSetUp = false; }
	void SetUp() override;

	// What onLoad finds as data/Brantel/speedometer.png: the committed dial
	// unless a test says otherwise before SetUp.
	std::filesystem::path picture = std::filesystem::path(BRANTEL_SOURCE_DIR) / "assets" / "speedometer.png";
	std::string pictureText; // written instead of copying `picture` when not empty
	bool noPicture = false;
	// What the host printed while the plug-in loaded.
	std::vector<sim::ConsoleMessage> loadMessages;

	// The car drives along its nose at this speed, uu/s.
	void setForwardSpeed(float speed);
	// The canvas calls of one drawing pass, as [name, args] pairs.
	std::vector<nlohmann::json> drawOnce();
};
