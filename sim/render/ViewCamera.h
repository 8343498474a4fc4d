#pragma once
#include <optional>
#include <string_view>

#include "sim/game/GameState.h"
#include "sim/render/GameView.h"

namespace sim::render {

// Which view fills the frame: behind the car looking ahead, behind the car
// keeping the ball in view, or the whole arena from above.
enum class CameraMode { Car, Ball, Arena };
std::optional<CameraMode> cameraModeNamed(std::string_view name);
const char* cameraModeName(CameraMode mode);

// The settings players commonly drive with.
struct CameraSettings {
	float fovDegrees = 110.0f; // across the frame
	float distance = 270.0f; // uu behind the car
	float height = 110.0f; // uu above it
	float angleDegrees = -3.0f; // the view's tilt, down is negative
	float stiffness = 0.5f; // 0 trails far behind the car's turns, 1 is held to the car
};

// Where the 3-D view looks from, and how.
struct CameraPose {
	game::Vec3 eye;
	game::Vec3 forward{1, 0, 0}; // unit
	game::Vec3 up{0, 0, 1}; // unit, at right angles to forward
	float fovDegrees = 110.0f; // across the frame
};

// Where a world point shows in a frame of that size, in pixels from the top
// left; none when it lies behind the eye.
std::optional<ImVec2> projectPoint(const CameraPose& pose, float width, float height, game::Vec3 point);
// The matrices the renderer draws with, column-major as OpenGL takes them.
void viewProjection(const CameraPose& pose, float width, float height, float out[16]);

// The camera behind the local car, following it frame by frame.
class ViewCamera {
public:
	CameraMode mode = CameraMode::Car;
	CameraSettings settings;

	// Car, ball, arena, and round again.
	void cycle();
	// One frame of `seconds`: eases towards where the mode wants the camera
	// and tells where it is. Without a local car the view looks over the
	// field from the blue end.
	CameraPose follow(const GameViewSnapshot& snapshot, float seconds);

private:
	bool placed_ = false;
	game::Vec3 heading_{1, 0, 0}; // where the camera looks along, at right angles to up_
	game::Vec3 up_{0, 0, 1};
};

} // namespace sim::render
