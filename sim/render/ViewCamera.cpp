#include "sim/render/ViewCamera.h"

#include <cmath>

#include "sim/game/VecMath.h"

namespace sim::render {
namespace {

using game::Vec3;

constexpr float kDegrees = 3.14159265358979f / 180.0f;
// The eased direction closes this share of its gap per second at stiffness
// 1, in proportion below (ours): at 0.5 a turn is followed within a tenth
// of a second or so.
constexpr float kFollowRatePerStiffness = 20.0f;
// The eye comes no nearer than this: the scene's near plane.
constexpr float kNear = 5.0f;
constexpr float kFar = 30000.0f;
// How far the ball camera turns from the car towards the ball (ours).
constexpr float kBallWeight = 0.65f;

// v without its part along the unit axis, at length 1; `fallback` if little is left.
Vec3 across(Vec3 v, Vec3 axis, Vec3 fallback) {
	const Vec3 flat = v - axis * game::dot(v, axis);
	const float size = game::length(flat);
	return size > 1e-3f ? flat * (1.0f / size) : fallback;
}

Vec3 eased(Vec3 from, Vec3 to, float share) {
	const Vec3 mixed = from + (to - from) * share;
	const float size = game::length(mixed);
	return size > 1e-3f ? mixed * (1.0f / size) : to;
}

const GameViewSnapshot::Car* localCar(const GameViewSnapshot& snapshot) {
	for (const auto& car : snapshot.cars) {
		if (car.local) {
			return &car;
		}
	}
	return nullptr;
}

} // namespace

std::optional<CameraMode> cameraModeNamed(std::string_view name) {
	if (name == "car") {
		return CameraMode::Car;
	}
	if (name == "ball") {
		return CameraMode::Ball;
	}
	if (name == "arena") {
		return CameraMode::Arena;
	}
	return std::nullopt;
}

const char* cameraModeName(CameraMode mode) {
	switch (mode) {
	case CameraMode::Car:
		return "car";
	case CameraMode::Ball:
		return "ball";
	case CameraMode::Arena:
		return "arena";
	}
	return "";
}

void ViewCamera::cycle() {
	mode = mode == CameraMode::Car ? CameraMode::Ball : mode == CameraMode::Ball ? CameraMode::Arena : CameraMode::Car;
}

CameraPose ViewCamera::follow(const GameViewSnapshot& snapshot, float seconds) {
	CameraPose pose;
	pose.fovDegrees = settings.fovDegrees;
	const GameViewSnapshot::Car* car = localCar(snapshot);
	if (car == nullptr) {
		placed_ = false;
		pose.eye = {0, -5600, 900};
		pose.forward = game::normalized(Vec3{0, 1, -0.18f});
		pose.up = game::normalized(game::cross(game::cross(pose.forward, Vec3{0, 0, 1}), pose.forward));
		return pose;
	}
	// On its wheels the camera takes the car's roof as up (on a wall too);
	// in the air it stays level, as a player keeps the horizon.
	const Vec3 worldUp{0, 0, 1};
	const Vec3 upWanted = car->wheelsTouching >= 3 ? car->up : worldUp;
	Vec3 toBall{};
	const bool ballWanted = mode == CameraMode::Ball && !snapshot.balls.empty();
	if (ballWanted) {
		toBall = snapshot.balls.front() - car->location;
	}
	const Vec3 lookWanted = ballWanted ? toBall : car->forward;
	const float share =
		placed_ ? 1.0f - std::exp(-kFollowRatePerStiffness * settings.stiffness * std::fmax(seconds, 0.0f)) : 1.0f;
	up_ = eased(up_, upWanted, share);
	heading_ = eased(heading_, across(lookWanted, up_, across(heading_, up_, across(car->forward, up_, Vec3{1, 0, 0}))),
		share);
	heading_ = across(heading_, up_, heading_);
	placed_ = true;

	pose.eye = car->location - heading_ * settings.distance + up_ * settings.height;
	if (ballWanted) {
		// Between the ball and the car, nearer the ball: both stay in the frame.
		const Vec3 toTheBall = snapshot.balls.front() - pose.eye;
		const Vec3 toTheCar = car->location - pose.eye;
		const Vec3 look = (game::length(toTheBall) > kNear ? game::normalized(toTheBall) : heading_) * kBallWeight +
						  game::normalized(toTheCar) * (1.0f - kBallWeight);
		pose.forward = game::length(look) > 1e-3f ? game::normalized(look) : heading_;
	} else {
		const float tilt = settings.angleDegrees * kDegrees;
		pose.forward = heading_ * std::cos(tilt) + up_ * std::sin(tilt);
	}
	const Vec3 side = game::cross(pose.forward, up_);
	pose.up = game::length(side) > 1e-3f ? game::normalized(game::cross(side, pose.forward)) : up_;
	return pose;
}

namespace {

struct Frame {
	Vec3 right, up, back;
	float focalX, focalY;
};

Frame frameOf(const CameraPose& pose, float width, float height) {
	Frame f;
	f.back = -pose.forward;
	f.right = game::normalized(game::cross(pose.forward, pose.up));
	f.up = game::cross(f.right, pose.forward);
	f.focalX = 1.0f / std::tan(pose.fovDegrees * kDegrees * 0.5f);
	f.focalY = f.focalX * width / std::fmax(height, 1.0f);
	return f;
}

} // namespace

std::optional<ImVec2> projectPoint(const CameraPose& pose, float width, float height, Vec3 point) {
	const Frame f = frameOf(pose, width, height);
	const Vec3 d = point - pose.eye;
	const float depth = game::dot(d, pose.forward);
	if (depth < kNear) {
		return std::nullopt;
	}
	const float x = game::dot(d, f.right) * f.focalX / depth;
	const float y = game::dot(d, f.up) * f.focalY / depth;
	return ImVec2((x + 1.0f) * 0.5f * width, (1.0f - y) * 0.5f * height);
}

void viewProjection(const CameraPose& pose, float width, float height, float out[16]) {
	const Frame f = frameOf(pose, width, height);
	// View: rows right, up, back; then the perspective.
	const float view[16] = {f.right.x, f.up.x, f.back.x, 0, f.right.y, f.up.y, f.back.y, 0, f.right.z, f.up.z,
		f.back.z, 0, -game::dot(f.right, pose.eye), -game::dot(f.up, pose.eye), -game::dot(f.back, pose.eye), 1};
	const float a = (kFar + kNear) / (kNear - kFar);
	const float b = 2.0f * kFar * kNear / (kNear - kFar);
	const float projection[16] = {f.focalX, 0, 0, 0, 0, f.focalY, 0, 0, 0, 0, a, -1, 0, 0, b, 0};
	for (int column = 0; column < 4; ++column) {
		for (int row = 0; row < 4; ++row) {
			float sum = 0;
			for (int k = 0; k < 4; ++k) {
				sum += projection[k * 4 + row] * view[column * 4 + k];
			}
			out[column * 4 + row] = sum;
		}
	}
}

} // namespace sim::render
