/*
 * Turns SDL keyboard and game-controller events into held state and the car's controls, and maps
 * SDL keys and buttons to the host's key names. handle records held keys and buttons in sets and
 * keeps the latest stick and trigger values. controls reads these back, looking each action up in
 * kKeyTable, so keys and pad buttons come from one table. The triggers are analogue inputs for
 * throttle and brake, and past the halfway point they are also reported to the host as presses.
 */
#include "sim/window/DriverInput.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

namespace sim::render {
namespace {

// Sticks rest a little off centre.
constexpr float kStickDeadZone = 0.12f;
// A trigger pulled this far counts as a pressed key.
constexpr float kTriggerPressed = 0.5f;

float axisValue(Sint16 raw) {
	// Raw 32767 gives 1.0, and raw -32768 falls just below -1 and is clamped. Raw 3000 gives about
	// 0.09, which is inside the dead zone, so the result is 0.
	const float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
	return std::abs(value) < kStickDeadZone ? 0.0f : value;
}

float keyAxis(bool negative, bool positive) {
	// With both keys held the two cancel to 0.
	return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

float combine(float keys, float stick) {
	// Keys and stick add together, so a full key with the stick pushed the same way is clamped
	// back to 1.
	return std::clamp(keys + stick, -1.0f, 1.0f);
}

bool isKeyOf(const KeyRow& row, SDL_Keycode key) {
	// An empty otherKey is skipped rather than looked up by name.
	for (const std::string_view name : {row.key, row.otherKey}) {
		// The table's names are string literals, so each ends in a NUL.
		if (!name.empty() && SDL_GetKeyFromName(name.data()) == key) {
			return true;
		}
	}
	return false;
}

bool isButtonOf(const KeyRow& row, int button) {
	// Rows with no pad button never match, including those that a stick or a trigger drives.
	return !row.padButton.empty() && SDL_GameControllerGetButtonFromString(row.padButton.data()) == button;
}

} // namespace

std::string hostKeyName(SDL_Keycode key) {
	// Letters map to their capital, so SDLK_a + 2 gives "C".
	if (key >= SDLK_a && key <= SDLK_z) {
		return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
	}
	static constexpr std::array<const char*, 10> kDigits = {"Zero", "One", "Two", "Three", "Four", "Five", "Six",
		"Seven", "Eight", "Nine"};
	if (key >= SDLK_0 && key <= SDLK_9) {
		return kDigits[static_cast<std::size_t>(key - SDLK_0)];
	}
	if (key >= SDLK_F1 && key <= SDLK_F12) {
		// SDLK_F1 + 4 gives "F5".
		return "F" + std::to_string(key - SDLK_F1 + 1);
	}
	// Three codes share "Enter", so the keypad key and the second return key give the same name as
	// the main one.
	static const std::array<std::pair<SDL_Keycode, const char*>, 27> kNamed = {{
		{SDLK_ESCAPE, "Escape"},
		{SDLK_TAB, "Tab"},
		{SDLK_SPACE, "SpaceBar"},
		{SDLK_RETURN, "Enter"},
		{SDLK_BACKSPACE, "BackSpace"},
		{SDLK_LSHIFT, "LeftShift"},
		{SDLK_RSHIFT, "RightShift"},
		{SDLK_LCTRL, "LeftControl"},
		{SDLK_RCTRL, "RightControl"},
		{SDLK_LALT, "LeftAlt"},
		{SDLK_RALT, "RightAlt"},
		{SDLK_UP, "Up"},
		{SDLK_DOWN, "Down"},
		{SDLK_LEFT, "Left"},
		{SDLK_RIGHT, "Right"},
		{SDLK_INSERT, "Insert"},
		{SDLK_DELETE, "Delete"},
		{SDLK_HOME, "Home"},
		{SDLK_END, "End"},
		{SDLK_PAGEUP, "PageUp"},
		{SDLK_PAGEDOWN, "PageDown"},
		{SDLK_BACKQUOTE, "Tilde"},
		{SDLK_MINUS, "Hyphen"},
		{SDLK_EQUALS, "Equals"},
		{SDLK_COMMA, "Comma"},
		{SDLK_KP_ENTER, "Enter"},
		{SDLK_RETURN2, "Enter"},
	}};
	for (const auto& [code, name] : kNamed) {
		if (code == key) {
			return name;
		}
	}
	return {};
}

std::string hostButtonName(int button) {
	switch (button) {
	case SDL_CONTROLLER_BUTTON_A:
		return "XboxTypeS_A";
	case SDL_CONTROLLER_BUTTON_B:
		return "XboxTypeS_B";
	case SDL_CONTROLLER_BUTTON_X:
		return "XboxTypeS_X";
	case SDL_CONTROLLER_BUTTON_Y:
		return "XboxTypeS_Y";
	case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
		return "XboxTypeS_LeftShoulder";
	case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
		return "XboxTypeS_RightShoulder";
	case SDL_CONTROLLER_BUTTON_START:
		return "XboxTypeS_Start";
	case SDL_CONTROLLER_BUTTON_BACK:
		return "XboxTypeS_Back";
	case SDL_CONTROLLER_BUTTON_LEFTSTICK:
		return "XboxTypeS_LeftThumbStick";
	case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
		return "XboxTypeS_RightThumbStick";
	case SDL_CONTROLLER_BUTTON_DPAD_UP:
		return "XboxTypeS_DPad_Up";
	case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
		return "XboxTypeS_DPad_Down";
	case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
		return "XboxTypeS_DPad_Left";
	case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
		return "XboxTypeS_DPad_Right";
	default:
		return {};
	}
}

const KeyRow* pressedAction(const SDL_Event& event) {
	for (const KeyRow& row : kKeyTable) {
		// Key repeats are ignored, so holding a key fires its action once. The first row in table
		// order whose key or button matches wins.
		if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && isKeyOf(row, event.key.keysym.sym)) {
			return &row;
		}
		if (event.type == SDL_CONTROLLERBUTTONDOWN && isButtonOf(row, event.cbutton.button)) {
			return &row;
		}
	}
	return nullptr;
}

game::CarControls withAirRoll(game::CarControls controls, bool onGround) {
	// Yaw 1 with roll 0.5 gives roll 1 after clamping, and yaw 0.
	if (controls.handbrake && !onGround) {
		controls.roll = std::clamp(controls.roll + controls.yaw, -1.0f, 1.0f);
		controls.yaw = 0.0f;
	}
	return controls;
}

bool DriverInput::held(KeyAction action) const {
	// An action can have more than one row, and any held key or button of any of its rows counts.
	for (const KeyRow& row : kKeyTable) {
		if (row.action != action) {
			continue;
		}
		for (const SDL_Keycode key : heldKeys_) {
			if (isKeyOf(row, key)) {
				return true;
			}
		}
		for (const int button : heldButtons_) {
			if (isButtonOf(row, button)) {
				return true;
			}
		}
	}
	return false;
}

DriverInput::KeyChange DriverInput::handle(const SDL_Event& event) {
	switch (event.type) {
	case SDL_KEYDOWN:
	case SDL_KEYUP: {
		const bool held = event.type == SDL_KEYDOWN;
		if (held) {
			heldKeys_.insert(event.key.keysym.sym);
		} else {
			heldKeys_.erase(event.key.keysym.sym);
		}
		// A release is reported even for a key not in heldKeys_, since erasing an absent key
		// leaves the set as it is.
		return {hostKeyName(event.key.keysym.sym), held};
	}
	case SDL_CONTROLLERBUTTONDOWN:
	case SDL_CONTROLLERBUTTONUP: {
		const bool held = event.type == SDL_CONTROLLERBUTTONDOWN;
		if (held) {
			heldButtons_.insert(event.cbutton.button);
		} else {
			heldButtons_.erase(event.cbutton.button);
		}
		return {hostButtonName(event.cbutton.button), held};
	}
	case SDL_CONTROLLERAXISMOTION: {
		const float value = axisValue(event.caxis.value);
		switch (event.caxis.axis) {
		case SDL_CONTROLLER_AXIS_LEFTX:
			leftStickX_ = value;
			break;
		case SDL_CONTROLLER_AXIS_LEFTY:
			leftStickY_ = value;
			break;
		case SDL_CONTROLLER_AXIS_TRIGGERLEFT: {
			const bool was = leftTrigger_ >= kTriggerPressed;
			// max keeps the trigger in 0 to 1. A change is reported only when the value crosses
			// kTriggerPressed: going from 0.4 to 0.6 returns held true, while going from 0.6 to
			// 0.7 returns nothing.
			leftTrigger_ = std::max(value, 0.0f);
			if (was != (leftTrigger_ >= kTriggerPressed)) {
				return {"XboxTypeS_LeftTrigger", !was};
			}
			break;
		}
		case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
			const bool was = rightTrigger_ >= kTriggerPressed;
			rightTrigger_ = std::max(value, 0.0f);
			if (was != (rightTrigger_ >= kTriggerPressed)) {
				return {"XboxTypeS_RightTrigger", !was};
			}
			break;
		}
		default:
			break;
		}
		// Stick motion, and trigger motion that stays on one side of the threshold, give an empty
		// host name.
		return {};
	}
	default:
		return {};
	}
}

game::CarControls DriverInput::controls() const {
	game::CarControls c;
	using A = KeyAction;
	// The right trigger adds and the left trigger subtracts, as W and S do. W with the left
	// trigger fully pulled gives 1 - 1 = 0.
	c.throttle = combine(keyAxis(held(A::Brake), held(A::Throttle)), rightTrigger_ - leftTrigger_);
	c.steer = combine(keyAxis(held(A::SteerLeft), held(A::SteerRight)), leftStickX_);
	// Yaw follows steering; withAirRoll moves it into roll while in the air with the handbrake
	// held.
	c.yaw = c.steer;
	// Up pushes the nose down, as a stick pushed forward does.
	c.pitch = combine(keyAxis(held(A::NoseDown), held(A::NoseUp)), leftStickY_);
	// No stick drives roll, so roll comes from keys only.
	c.roll = combine(keyAxis(held(A::RollLeft), held(A::RollRight)), 0.0f);
	c.boost = held(A::Boost);
	c.jump = held(A::Jump);
	c.handbrake = held(A::Handbrake);
	return c;
}

} // namespace sim::render
