/*
 * Draws the plug-in's settings page over a host that holds only the settings a test registers. It
 * checks that drawing stops at the first missing setting's row and still closes its section. SetUp
 * loads the plug-in itself and drops onLoad's registrations and every variable. It then binds the
 * plug-in to a frame renderer's ImGui context. keep registers single settings through the
 * plug-in's own cvar manager.
 */
#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "tests/support/PluginFixture.h"
#include "sim/render/FrameRenderer.h"

namespace {

// The page over a host that holds only some of the plug-in's settings: the
// object is made and its handles filled, but onLoad registers nothing; the
// test registers what it wants present.
class MissingSetting : public PluginFixture {
protected:
	void SetUp() override {
		// This must be set before the base SetUp, which loads the plug-in only while it is true.
		loadOnSetUp = false;
		PluginFixture::SetUp();
		loadPlugin();
		// onLoad's registrations and pending closures are dropped and the variables cleared, so
		// only what keep registers is present.
		host.forgetPlugin(kPluginId);
		host.variables().clear();
		renderer_ = std::make_unique<sim::render::FrameRenderer>(host);
		plugin().BindImGuiContext(reinterpret_cast<std::uintptr_t>(renderer_->context()));
	}
	void TearDown() override {
		// The renderer goes first, while the plug-in object the context was bound to still exists.
		renderer_.reset();
		PluginFixture::TearDown();
	}

	void keep(const char* name, const char* value) {
		plugin().cvarManager->registerCvar(name, value, "", false);
	}

	// Draws the page with every section open; returns its text and checks
	// that the page left Dear ImGui's tree and id stacks as it found them.
	std::string drawOpenPage() {
		ImGui::SetCurrentContext(renderer_->context());
		ImGui::NewFrame();
		ImGui::SetNextWindowSize(ImVec2(700, 2000));
		ImGui::Begin("Settings");
		ImGuiWindow* window = ImGui::GetCurrentWindow();
		for (const char* section : {"Basic", "Advanced", "Misc"}) {
			// Storing 1 under each section's id marks its tree node open, so every section opens
			// without a click.
			window->StateStorage.SetInt(ImGui::GetID(section), 1);
		}
		// The depths are taken before drawing, so the checks below show whether the page popped
		// everything it pushed.
		const int treeDepth = window->DC.TreeDepth;
		const int idDepth = window->IDStack.Size;
		ImGui::LogToBuffer(0);
		plugin().RenderSettings();
		// The buffer is copied before LogFinish ends the capture.
		std::string shown = ImGui::GetCurrentContext()->LogBuffer.c_str();
		ImGui::LogFinish();
		EXPECT_EQ(window->DC.TreeDepth, treeDepth) << "a section was left open";
		EXPECT_EQ(window->IDStack.Size, idDepth);
		ImGui::End();
		ImGui::Render();
		return shown;
	}

	std::unique_ptr<sim::render::FrameRenderer> renderer_;
};

TEST_F(MissingSetting, WithoutTheMasterSwitchNothingIsDrawn) {
	keep("brantel_max_speed", "2300");
	// Without brantel_plugin_enabled, not even the first row is drawn.
	EXPECT_EQ(drawOpenPage(), "");
}

TEST_F(MissingSetting, StopsAtItsRowAndClosesTheSection) {
	keep("brantel_plugin_enabled", "0");
	keep("brantel_max_speed", "2300");
	// The next Basic row, brantel_infinite_speed_enabled, is missing. Drawing ends after Max speed
	// with the Basic section closed.
	EXPECT_EQ(drawOpenPage(), "[ ] Enable plugin\n> Basic\n    [ Reset ] { 2300 } Max speed");
}

TEST_F(MissingSetting, OneMissingGearStopsBeforeTheGearReset) {
	for (const char* name : {"brantel_plugin_enabled", "brantel_max_speed", "brantel_infinite_speed_enabled",
			 "brantel_boost_acceleration", "brantel_gravity", "brantel_gravity_inverted_enabled",
			 "brantel_gravity_dynamic_enabled", "brantel_dynamic_gravity_multiplier", "brantel_torque_addition",
			 "brantel_torque_progression_limit", "brantel_max_angular_speed", "brantel_base_speed_multiplier",
			 "brantel_base_speed_limit", "brantel_infinite_base_speed_limit_enabled",
			 "brantel_braking_force_multiplier", "brantel_car_scale", "brantel_auto_acceleration",
			 "brantel_auto_acceleration_fly_mode_enabled", "brantel_auto_acceleration_keyboard_mouse_enabled",
			 "brantel_auto_acceleration_addition_subtraction"}) {
		keep(name, "1");
	}
	for (int gear = 0; gear < 8; ++gear) {
		// Every setting before the gears is present, and only gear 6 is missing.
		if (gear != 6) keep(("brantel_manual_transmission_" + std::to_string(gear)).c_str(), "0");
	}
	const std::string shown = drawOpenPage();
	EXPECT_NE(shown.find("Speed graph"), std::string::npos);
	EXPECT_EQ(shown.find("Manual transmission"), std::string::npos);
	// The text ends with its last 11 characters "Speed graph", so nothing after the speed graph
	// was drawn; the gear block is the next item.
	EXPECT_EQ(shown.substr(shown.size() - 11), "Speed graph");
	EXPECT_NE(shown.find("- Braking force multiplier"), std::string::npos) << "earlier sections are whole";
}

} // namespace
