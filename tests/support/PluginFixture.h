#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "src/Brantel.h"
#include "tests/support/CallCapture.h"
#include "sim/host/Host.h"

// The plug-in's objects linked into the test and loaded the way the host
// does it (handles filled, then onLoad), on a fresh simulated host with the
// game switched off, so the car changes only through the plug-in.
class PluginFixture : public ::testing::Test {
protected:
	static constexpr std::uintptr_t kPluginId = 7;

	void SetUp() override;
	void TearDown() override;

	// Makes the plug-in object and runs onLoad (SetUp does this unless told not to).
	void loadPlugin();
	Brantel& plugin() { return *static_cast<Brantel*>(pluginHandle_->get()); }

	// A console line that must be accepted.
	void console(const std::string& line);

	struct CarSetup {
		Vector velocity;
		bool onGround = true;
		float throttle = 0.0f;
		float yaw = 0.0f;
		bool boost = false;
		bool jump = false;
		float pitchUnits = 0.0f;
		float yawUnits = 0.0f;
	};
	// Spawns the local car in freeplay (if there is none) and sets its state.
	void placeCar(const CarSetup& setup);
	void setControls(float throttle, bool boost, bool jump = false);
	void setOnGround(bool onGround);
	Vector carVelocity();
	// One game tick: pending closures, then the vehicle-input tick.
	void tick(int count = 1) { host.tick(count); }
	// The car placed as setup says, one tick, and the arguments of the calls
	// named name that it made.
	std::vector<nlohmann::json> argsAfterTick(const CarSetup& setup, const std::string& name);

	bool loadOnSetUp = true;
	sim::Host& host = sim::Host::get();
	std::filesystem::path root;

private:
	std::shared_ptr<BakkesMod::Plugin::BakkesModPlugin>* pluginHandle_ = nullptr;
};

