/*
 * Loads the plug-in the way the host does, on a fresh simulated host: first the handles are
 * filled, then onLoad runs. SetUp renews the process-wide plug-in state before loading. TearDown
 * has the host forget the plug-in before deleteMe, then resets the host and removes the root. The
 * car helpers write into the host's local car.
 */
#include "tests/support/PluginFixture.h"

#include "tests/support/PluginState.h"
#include "tests/support/TestRoot.h"

extern "C" std::shared_ptr<BakkesMod::Plugin::BakkesModPlugin>* getPlugin();
extern "C" void deleteMe();

void PluginFixture::SetUp() {
	root = makeTestRoot("brantel-plugin-test");
	host.reset(root);
	host.setPhysicsEnabled(false);
	// Each case starts as from a fresh library load.
	renewPluginState();
	startCapturingCalls();
	if (loadOnSetUp) {
		loadPlugin();
	}
	// Calls made while loading are dropped, so a test's first takeCalls sees only its own calls.
	takeCalls();
}

void PluginFixture::loadPlugin() {
	pluginHandle_ = getPlugin();
	(*pluginHandle_)->cvarManager = std::make_shared<CVarManagerWrapper>(kPluginId);
	(*pluginHandle_)->gameWrapper = std::make_shared<GameWrapper>(kPluginId);
	(*pluginHandle_)->onLoad();
}

void PluginFixture::TearDown() {
	// As the host unloads: registrations and pending closures first.
	host.forgetPlugin(kPluginId);
	deleteMe();
	host.reset(root);
	stopCapturingCalls();
	removeTestRoot(root);
}

void PluginFixture::console(const std::string& line) {
	ASSERT_TRUE(host.console(line)) << line;
}

void PluginFixture::placeCar(const CarSetup& setup) {
	if (host.place() == sim::Place::Menu) {
		host.setPlace(sim::Place::Freeplay);
	}
	// An id of 0 means there is no local car yet. Only then is one spawned, at height 17 with the
	// setup's pitch and yaw; an existing car is reused and overwritten below.
	if (host.localCarId() == 0) {
		host.spawnLocalCar({0, 0, 17}, setup.pitchUnits, setup.yawUnits, 0);
	}
	host.withLocalCar([&](auto& car) {
		car.velocity = {setup.velocity.X, setup.velocity.Y, setup.velocity.Z};
		car.onGround = setup.onGround;
		car.pitch = setup.pitchUnits;
		car.yaw = setup.yawUnits;
		car.controls.throttle = setup.throttle;
		car.controls.yaw = setup.yaw;
		car.controls.boost = setup.boost;
		car.controls.jump = setup.jump;
	});
}

std::vector<nlohmann::json> PluginFixture::argsAfterTick(const CarSetup& setup, const std::string& name) {
	placeCar(setup);
	tick();
	return argsOf(takeCalls(), name);
}

void PluginFixture::setControls(float throttle, bool boost, bool jump) {
	host.withLocalCar([&](auto& car) {
		car.controls.throttle = throttle;
		car.controls.boost = boost;
		car.controls.jump = jump;
	});
}

void PluginFixture::setOnGround(bool onGround) {
	host.withLocalCar([&](auto& car) {
		car.onGround = onGround;
	});
}

Vector PluginFixture::carVelocity() {
	// The velocity is read inside withWorld, so it is read under the host's world access.
	return host.withWorld([&](auto&) {
		const auto& v = host.localCar()->velocity;
		return Vector{v.x, v.y, v.z};
	});
}
