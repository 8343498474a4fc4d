#include "PluginFixture.h"

#include "TestRoot.h"
#include "carcontrol/RuntimeState.h"
#include "settings/SettingsMirror.h"

extern "C" std::shared_ptr<BakkesMod::Plugin::BakkesModPlugin>* getPlugin();
extern "C" void deleteMe();

void resetPluginGlobals() {
	storeRelaxed(pluginEnabled, false);
	storeRelaxed(maxSpeed, 2300);
	storeRelaxed(infiniteSpeedEnabled, false);
	storeRelaxed(boostAcceleration, 1.0f);
	storeRelaxed(gravity, 650);
	storeRelaxed(gravityInvertedEnabled, true);
	storeRelaxed(gravityDynamicEnabled, false);
	storeRelaxed(dynamicGravityMultiplier, 1);
	storeRelaxed(torqueAddition, 0);
	storeRelaxed(torqueProgressionLimit, 2300);
	storeRelaxed(maxAngularSpeed, 5.5f);
	storeRelaxed(baseSpeedMultiplier, 1.0f);
	storeRelaxed(baseSpeedLimit, 1800);
	storeRelaxed(infiniteBaseSpeedLimitEnabled, false);
	storeRelaxed(brakingForceMultiplier, 1.0f);
	storeRelaxed(carScale, 1.0f);
	storeRelaxed(autoAcceleration, 0);
	storeRelaxed(autoAccelerationFlyModeEnabled, false);
	storeRelaxed(autoAccelerationKeyboardMouseEnabled, false);
	storeRelaxed(autoAccelerationAdditionSubtraction, 0);
	storeRelaxed(speedGuiEnable, false);
	storeRelaxed(speedGuiHorizontal, 0);
	storeRelaxed(speedGuiVertical, 0);
	storeRelaxed(speedGuiScale, 1.0f);
	for (auto& gear : manualTransmissionGears) {
		storeRelaxed(gear, 0);
	}
	storeRelaxed(destroyBallsAlways, false);
	storeRelaxed(currentGear, 1);
	storeRelaxed(gearShiftLatched, false);
	storeRelaxed(autoAccelerationState, static_cast<int>(AutoAccelerationOff));
	storeRelaxed(airborneTicks, 0);
	turningTorque = Vector{};
}

void PluginFixture::SetUp() {
	root = makeTestRoot("brantel-plugin-test");
	host.reset(root);
	host.arena().physicsEnabled = false;
	resetPluginGlobals();
	startCapturingCalls();
	if (loadOnSetUp) {
		loadPlugin();
	}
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
	if (host.localCarId() == 0) {
		host.spawnLocalCar({0, 0, 17}, setup.pitchUnits, setup.yawUnits, 0);
	}
	std::lock_guard lock(host.worldMutex());
	auto* car = host.localCar();
	car->velocity = {setup.velocity.X, setup.velocity.Y, setup.velocity.Z};
	car->onGround = setup.onGround;
	car->pitch = setup.pitchUnits;
	car->yaw = setup.yawUnits;
	car->controls.throttle = setup.throttle;
	car->controls.yaw = setup.yaw;
	car->controls.boost = setup.boost;
	car->controls.jump = setup.jump;
}

std::vector<nlohmann::json> PluginFixture::argsAfterTick(const CarSetup& setup, const std::string& name) {
	placeCar(setup);
	tick();
	return argsOf(takeCalls(), name);
}

void PluginFixture::setControls(float throttle, bool boost, bool jump) {
	std::lock_guard lock(host.worldMutex());
	auto* car = host.localCar();
	car->controls.throttle = throttle;
	car->controls.boost = boost;
	car->controls.jump = jump;
}

void PluginFixture::setOnGround(bool onGround) {
	std::lock_guard lock(host.worldMutex());
	host.localCar()->onGround = onGround;
}

Vector PluginFixture::carVelocity() {
	std::lock_guard lock(host.worldMutex());
	const auto& v = host.localCar()->velocity;
	return Vector{v.x, v.y, v.z};
}
