#pragma once
#include <array>
#include <string_view>

// The window's keys: one table that the key map reads, the help overlay (F1)
// lists and the reference's table of keys is written from (tools/settingsdoc),
// so the three cannot drift apart. Plain names, no SDL types: the tool that
// writes the reference builds without SDL.
namespace sim::render {

enum class KeyAction {
	Throttle,
	Brake,
	SteerLeft,
	SteerRight,
	NoseDown,
	NoseUp,
	RollLeft,
	RollRight,
	Boost,
	Jump,
	Handbrake, // and air roll: off the ground, steering rolls the car
	ResetCar,
	SwitchCamera,
	Pause,
	Help,
	// Handled where they live (the settings UI, the recorder, the plug-in's
	// bind, the camera): listed so that the help and the reference are whole.
	ShiftGears,
	Settings,
	PluginBind,
	Telemetry,
	Record,
	Console,
	Zoom,
	RacingLine,
	FramesCounter,
};

struct KeyRow {
	KeyAction action;
	// SDL's names of the keys (SDL_GetKeyFromName reads them); the second is
	// empty when one key does it.
	std::string_view key;
	std::string_view otherKey;
	// SDL's name of the pad's button (SDL_GameControllerGetButtonFromString);
	// empty when a stick, a trigger or nothing on the pad does it.
	std::string_view padButton;
	// How the pad does it, as the help and the reference say it.
	std::string_view pad;
	std::string_view what;
};

// clang-format off
inline constexpr std::array<KeyRow, 24> kKeyTable{{
	{KeyAction::Throttle, "W", "", "", "right trigger", "throttle"},
	{KeyAction::Brake, "S", "", "", "left trigger", "brake and reverse"},
	{KeyAction::SteerLeft, "A", "", "", "left stick", "steer (and yaw) left"},
	{KeyAction::SteerRight, "D", "", "", "left stick", "steer (and yaw) right"},
	{KeyAction::NoseDown, "Up", "", "", "left stick", "pitch the nose down"},
	{KeyAction::NoseUp, "Down", "", "", "left stick", "pitch the nose up"},
	{KeyAction::RollLeft, "Left", "", "", "", "roll left"},
	{KeyAction::RollRight, "Right", "", "", "", "roll right"},
	{KeyAction::Boost, "Left Shift", "Right Shift", "b", "B", "boost"},
	{KeyAction::Jump, "Space", "", "a", "A", "jump"},
	{KeyAction::Handbrake, "X", "", "x", "X", "handbrake; in the air, air roll (steering rolls the car)"},
	{KeyAction::ResetCar, "R", "", "back", "Back", "put the car on the next kickoff spot of its team, at rest (on a track, at its spawn)"},
	{KeyAction::SwitchCamera, "C", "", "y", "Y", "switch the camera: behind the car, the ball camera, the whole arena"},
	{KeyAction::Pause, "Escape", "", "start", "Start", "pause menu: resume, reset the car, quit; the game stands still"},
	{KeyAction::Help, "F1", "", "", "", "this list of keys, on and off"},
	{KeyAction::ShiftGears, "E", "Q", "", "D-pad up / down", "shift gears up / down (with the manual transmission on)"},
	{KeyAction::Settings, "F2", "", "", "", "the settings UI: the plug-in's page, Presets, Drives and Arena tabs"},
	{KeyAction::PluginBind, "F3", "", "", "", "the plug-in on and off (a bind in cfg/binds.cfg)"},
	{KeyAction::Telemetry, "F4", "", "", "", "live telemetry: speed, height and the game's gravity over the last 10 s"},
	{KeyAction::Record, "F5", "", "", "", "start and stop recording the drive into out/drives/"},
	{KeyAction::Console, "F6", "", "", "", "the console: console lines and sim_ commands"},
	{KeyAction::Zoom, "=", "-", "", "", "zoom the minimap in / out (the mouse wheel too)"},
	{KeyAction::RacingLine, "L", "", "", "", "on a track, the racing line the autopilot follows, shown and hidden"},
	{KeyAction::FramesCounter, "F7", "", "", "", "frames a second, top right, shown and hidden"},
}};
// clang-format on

} // namespace sim::render
