// The game thread ticks with random input while the render thread works the
// settings page and the console sets variables. Meant for the tsan preset,
// where any unsynchronised access shows up as a report.
#include <chrono>
#include <future>
#include <random>
#include <string>
#include <thread>

#include "tests/support/HostFixture.h"
#include "sim/render/FrameRenderer.h"
#include "sim/ui/HostWindows.h"

namespace {

using ThreadStress = HostFixture;

// Each variable is set by one thread only, so that the value it ends with is
// the last one set and the plug-in's rules must show it.
TEST_F(ThreadStress, GameTicksWhileThePageIsWorkedAndTheConsoleSets) {
	constexpr int kTicks = 20000;
	constexpr int kFrames = 300;
	std::promise<void> rendererReady;
	std::promise<void> gameReady;
	std::atomic<bool> stop{false};
	std::atomic<int> framesDrawn{0};
	bool loaded = false;
	int refusedLines = 0;
	std::string lastBoost;

	std::thread render([&] {
		sim::trace::setThreadName("render");
		sim::render::FrameRenderer renderer(host, 1280, 720);
		sim::ui::HostWindows windows(host, [&] { renderer.frame(); });
		rendererReady.set_value();
		gameReady.get_future().wait();
		windows.settings().setShown(true);
		renderer.frame();
		for (const char* section : {"Basic", "Advanced", "Misc"}) windows.automation().setOpen(section, true);
		const char* clicks[] = {"Basic/1/Reset", "Enable plugin", "Advanced/Infinite", "Misc/14/Reset", "Basic/Dynamic"};
		int round = 0;
		while (!stop.load()) {
			renderer.frame();
			if (round % 5 == 0) windows.automation().click(clicks[(round / 5) % 5]);
			if (round % 7 == 0) windows.automation().input("Basic/Max speed", std::to_string(2000 + round));
			++round;
			framesDrawn.fetch_add(1);
		}
	});

	rendererReady.get_future().wait();
	std::thread game([&] {
		sim::trace::setThreadName("game");
		host.setGameThread();
		const auto console = [&](const std::string& line) { refusedLines += host.console(line) ? 0 : 1; };
		loaded = host.loadPlugin("brantel");
		if (loaded) {
			host.setPlace(sim::Place::Freeplay);
			host.spawnLocalCar({0, 0, 17});
			host.setPhysicsEnabled(true);
			console("brantel_plugin_enabled 1; brantel_torque_addition 800; brantel_base_speed_multiplier 1.5; "
					"brantel_braking_force_multiplier 2; brantel_auto_acceleration 1200; "
					"brantel_auto_acceleration_addition_subtraction 5; brantel_manual_transmission_0 1500; "
					"brantel_manual_transmission_1 2500; brantel_gravity_dynamic_enabled 1; brantel_speedgui_enable 1");
		}
		gameReady.set_value();
		std::mt19937 random(12345);
		std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
		std::bernoulli_distribution press(0.1);
		const char* keys[] = {"E", "Q", "XboxTypeS_DPad_Up", "XboxTypeS_DPad_Down"};
		for (int tick = 0; loaded && tick < kTicks; ++tick) {
			host.withLocalCar([&](auto& car) {
				car.controls.throttle = axis(random);
				car.controls.steer = axis(random);
				car.controls.yaw = car.controls.steer;
				car.controls.boost = press(random);
				car.controls.jump = press(random);
			});
			host.setKey(keys[tick % 4], press(random));
			if (tick % 50 == 0) {
				// Eighths, so that the value the game gets back is exact.
				lastBoost = std::to_string(1 + tick % 64 / 8) + "." + std::to_string(tick % 8 * 125);
				console("brantel_boost_acceleration " + lastBoost);
			}
			if (tick % 170 == 0) console("brantel_gravity_dynamic_enabled " + std::to_string((tick / 170) % 2));
			if (tick % 230 == 0) console("Q \"" + std::string(tick % 460 ? "R" : "Q") + "\"");
			if (tick % 300 == 0) host.spawnBall();
			host.tick();
		}
		// A render thread that stalls fails the case within seconds.
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
		while (loaded && framesDrawn.load() < kFrames && std::chrono::steady_clock::now() < deadline) host.tick();
		stop.store(true);
	});
	game.join();
	render.join();
	ASSERT_TRUE(loaded);
	EXPECT_GE(framesDrawn.load(), kFrames);
	EXPECT_EQ(refusedLines, 0);
	EXPECT_EQ(host.refusedValueCount(), 0);

	// What the last writes asked of the game, once the closures still waiting have run.
	host.setGameThread();
	host.tick();
	const auto value = [&](const char* name) { return host.variables().value(*host.variables().find(name)); };
	const bool enabled = value("brantel_plugin_enabled") == "1";
	EXPECT_EQ(value("brantel_boost_acceleration"), lastBoost);
	EXPECT_EQ(host.rules().maxSpeed, enabled ? std::stof(value("brantel_max_speed")) : 2300.0f);
	EXPECT_EQ(host.rules().boostModifier, enabled ? std::stof(lastBoost) : 1.0f);
	host.unloadPlugin("brantel");
}

// The plug-in comes and goes while the render thread draws the settings UI:
// a page reaches the render thread only once its plug-in is fully set up.
TEST_F(ThreadStress, PluginLoadedAndUnloadedWhileTheSettingsUiIsDrawn) {
	std::promise<void> rendererReady;
	std::atomic<bool> stop{false};
	std::atomic<int> framesWithAPage{0};
	std::thread render([&] {
		sim::trace::setThreadName("render");
		sim::render::FrameRenderer renderer(host, 1280, 720);
		sim::ui::HostWindows windows(host, [&] { renderer.frame(); });
		windows.settings().setShown(true);
		rendererReady.set_value();
		while (!stop.load()) {
			renderer.frame();
			for (const auto& page : host.settingsPages())
				if (page.title == "Brantel") framesWithAPage.fetch_add(1);
		}
	});
	rendererReady.get_future().wait();
	std::thread game([&] {
		sim::trace::setThreadName("game");
		host.setGameThread();
		host.setPlace(sim::Place::Freeplay);
		host.spawnLocalCar({0, 0, 17});
		for (int cycle = 0; cycle < 20; ++cycle) {
			ASSERT_TRUE(host.loadPlugin("brantel")) << "cycle " << cycle;
			host.tick(3);
			ASSERT_TRUE(host.unloadPlugin("brantel")) << "cycle " << cycle;
			host.tick();
		}
		// The last load stays long enough for the render thread to see its page.
		ASSERT_TRUE(host.loadPlugin("brantel"));
		// A page that never reaches the render thread fails the case within seconds.
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
		while (framesWithAPage.load() == 0 && std::chrono::steady_clock::now() < deadline) host.tick();
		ASSERT_TRUE(host.unloadPlugin("brantel"));
	});
	game.join();
	stop.store(true);
	render.join();
	EXPECT_GT(framesWithAPage.load(), 0);
	EXPECT_TRUE(host.settingsPages().empty());
}

// A rule value the game refuses is put back while another thread reads the
// variable, as the window's console and settings do.
TEST_F(ThreadStress, ARefusedRuleValueIsPutBackWhileAnotherThreadReadsIt) {
	sim::ConsoleVariable* gravity = host.variables().find("sv_soccar_gravity");
	ASSERT_NE(gravity, nullptr);
	std::atomic<bool> stop{false};
	std::thread reader([&] {
		while (!stop.load()) (void)host.variables().value(*gravity);
	});
	for (int i = 0; i < 2000; ++i) host.console("sv_soccar_gravity nope");
	stop.store(true);
	reader.join();
	EXPECT_EQ(host.variables().value(*gravity), "-650");
	EXPECT_EQ(host.rules().gravity, -650.0f);
}

} // namespace
