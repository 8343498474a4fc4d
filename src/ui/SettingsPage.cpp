#include <imgui.h>

#include <cfloat>
#include <climits>

#include "Brantel.h"
#include "HelpTexts.h"
#include "SettingsPagePass.h"

// The plug-in's page in the host's settings UI, drawn once per frame on the
// render thread while the page is shown. It keeps no copy of any setting:
// each row shows what the host holds and writes a change straight back,
// followed by one request to save the configuration.

namespace {

constexpr int kNoLimit = INT_MAX;
constexpr float kNoFloatLimit = FLT_MAX;

} // namespace

std::string Brantel::GetSettingsName() {
	return "Brantel";
}

void Brantel::BindImGuiContext(std::uintptr_t ctx) {
	ImGui::SetCurrentContext(reinterpret_cast<ImGuiContext*>(ctx));
}

void Brantel::RenderSettings() {
	SettingsPagePass page(*this, *cvarManager, [this] { saveConfig(); });

	const bool pluginOn = page.checkbox("brantel_plugin_enabled", "Enable plugin", "Toggle ON/OFF the plugin");

	if (page.section("Basic")) {
		page.intResetRow(1, "brantel_max_speed", "Max speed", 2300, {2.0f, 1, kNoLimit},
			ValueTooltip::speed("Max speed: "));
		page.sameLine();
		page.checkbox("brantel_infinite_speed_enabled", "Infinite", "At the speed of light, without limits!");
		page.floatResetRow(2, "brantel_boost_acceleration", "Boost acceleration", 1.0f,
			{0.01f, 0.1f, kNoFloatLimit, "%.2f"}, ValueTooltip::decimal("Boost acceleration: ", 2));
		page.intResetRow(3, "brantel_gravity", "Gravity", 650, {3.0f, 1, kNoLimit},
			ValueTooltip::integer("Gravity: "));
		page.sameLine();
		page.checkbox("brantel_gravity_inverted_enabled", "Inverted", "Invert the gravity");
		page.sameLine();
		page.checkbox("brantel_gravity_dynamic_enabled", "Dynamic", "Dynamic gravity");
		page.intResetRow(15, "brantel_dynamic_gravity_multiplier", "Dynamic gravity multiplier", 1,
			{1.0f, 1, kNoLimit}, ValueTooltip::integer("Dynamic gravity multiplier: "));
		page.helpBlock(kBasicHelpTexts);
	}

	if (page.section("Advanced")) {
		page.intResetRow(5, "brantel_torque_addition", "Torque", 0, {2.0f, 0, kNoLimit},
			ValueTooltip::integer("Torque: "));
		page.intResetRow(6, "brantel_torque_progression_limit", "Torque progression limit", 2300,
			{2.0f, 1, kNoLimit}, ValueTooltip::speed("Torque progression limit: "));
		page.floatResetRow(7, "brantel_max_angular_speed", "Max angular speed", 5.5f,
			{0.1f, 0.1f, kNoFloatLimit, "%.1f"}, ValueTooltip::decimal("Max angular speed: ", 1));
		page.floatResetRow(8, "brantel_base_speed_multiplier", "Base speed multiplier", 1.0f,
			{0.0001f, 0.1f, kNoFloatLimit, "%.4f"}, ValueTooltip::decimal("Base speed multiplier: ", 4));
		page.intResetRow(9, "brantel_base_speed_limit", "Base speed limit", 1800, {2.0f, 1, kNoLimit},
			ValueTooltip::speed("Base speed limit: "));
		page.sameLine();
		page.checkbox("brantel_infinite_base_speed_limit_enabled", "Infinite", "Because in a split second, it's gone");
		page.floatResetRow(11, "brantel_braking_force_multiplier", "Braking force multiplier", 1.0f,
			{0.0001f, 1.0f, kNoFloatLimit, "%.4f"}, ValueTooltip::decimal("Braking force multiplier: ", 4));
		page.helpBlock(kAdvancedHelpTexts);
	}

	if (page.section("Misc")) {
		page.floatResetRow(4, "brantel_car_scale", "Car scale", 1.0f, {0.001f, 0.001f, kNoFloatLimit, "%.3f"},
			ValueTooltip::decimal("Car scale: ", 3));
		page.intResetRow(10, "brantel_auto_acceleration", "Auto acceleration", 0, {2.0f, 0, kNoLimit},
			ValueTooltip::speed("Auto acceleration: "));
		page.sameLine();
		page.checkbox("brantel_auto_acceleration_fly_mode_enabled", "Fly mode",
			"'UP, DOWN, L1, R1, L1, RIGHT, LEFT, L1, LEFT'");
		page.sameLine();
		page.checkbox("brantel_auto_acceleration_keyboard_mouse_enabled", "K&M", "Activate keyboard and mouse mode");
		page.intResetRow(13, "brantel_auto_acceleration_addition_subtraction",
			"Auto acceleration addition and subtraction", 0, {1.0f, 0, kNoLimit},
			ValueTooltip::integer("Auto acceleration add/sub: "));
		page.speedGraph(pluginOn);
		page.spacing();
		page.gearSliders();
		page.spacing();
		page.checkbox("brantel_speedgui_enable", "Activate speedometer GUI",
			"If you want to use manual transmission, you will need this");
		page.intField("brantel_speedgui_horizontal", "Speedometer GUI horizontal position", {1.0f, 0, kNoLimit},
			ValueTooltip::integer("Speedometer GUI horizontal position: "));
		page.intField("brantel_speedgui_vertical", "Speedometer GUI vertical position", {1.0f, 0, kNoLimit},
			ValueTooltip::integer("Speedometer GUI vertical position: "));
		page.floatField("brantel_speedgui_scale", "Speedometer GUI scale", {0.1f, 0.2f, 5.0f, "%.1f"},
			ValueTooltip::decimal("Speedometer GUI scale: ", 1));
		page.spacing();
		page.ballRemovalButton();
		page.sameLine();
		page.checkbox("brantel_destroy_balls_always", "Destroy always",
			"The balls don't exist, at least, while this is enabled");
		page.helpBlock(kMiscHelpTexts);
	}
}
