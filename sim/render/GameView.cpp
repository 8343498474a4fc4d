#include "GameView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "../core/Host.h"
#include "../game/Arena.h"

namespace sim::render {
namespace {

constexpr float kUnitsToRadians = 3.14159265358979f / 32768.0f;
// A car's footprint, uu.
constexpr float kCarLength = 118.0f;
constexpr float kCarWidth = 84.0f;
// At a whole-field zoom a car is a few pixels; drawn this much larger it
// still shows its heading.
constexpr float kObjectMagnification = 2.0f;
constexpr float kGoalWidth = 1786.0f;
constexpr float kGoalDepth = 880.0f;
constexpr float kCentreCircleRadius = 1000.0f;

const char* placeName(Place place) {
	switch (place) {
	case Place::Menu:
		return "Main menu";
	case Place::Freeplay:
		return "Freeplay";
	case Place::Online:
		return "Online match";
	}
	return "";
}

// World (uu) to screen (pixels), fitted into the frame with a margin.
struct Projection {
	ImVec2 centre;
	float pixelsPerUnit;
	ImVec2 operator()(float x, float y) const {
		return ImVec2(centre.x + x * pixelsPerUnit, centre.y - y * pixelsPerUnit);
	}
};

Projection fitArena(ImVec2 size) {
	const float margin = 16.0f;
	const float across = (size.x - 2 * margin) / (2 * game::Arena::kWallX);
	const float down = (size.y - 2 * margin) / (2 * (game::Arena::kWallY + kGoalDepth));
	return Projection{ImVec2(size.x * 0.5f, size.y * 0.5f), std::max(std::min(across, down), 0.0f)};
}

void paintField(ImDrawList& list, ImVec2 size, const Projection& project) {
	list.AddRectFilled(ImVec2(0, 0), size, IM_COL32(18, 22, 28, 255));
	const ImU32 lines = IM_COL32(200, 230, 200, 160);
	const ImVec2 topLeft = project(-game::Arena::kWallX, game::Arena::kWallY);
	const ImVec2 bottomRight = project(game::Arena::kWallX, -game::Arena::kWallY);
	list.AddRectFilled(topLeft, bottomRight, IM_COL32(34, 92, 52, 255));
	// The goals: blue at -y, orange at +y.
	list.AddRectFilled(project(-kGoalWidth / 2, -game::Arena::kWallY), project(kGoalWidth / 2, -game::Arena::kWallY - kGoalDepth),
		IM_COL32(40, 90, 200, 200));
	list.AddRectFilled(project(-kGoalWidth / 2, game::Arena::kWallY + kGoalDepth), project(kGoalWidth / 2, game::Arena::kWallY),
		IM_COL32(230, 130, 30, 200));
	list.AddRect(topLeft, bottomRight, lines, 0.0f, 0, 2.0f);
	list.AddLine(project(-game::Arena::kWallX, 0), project(game::Arena::kWallX, 0), lines, 1.5f);
	list.AddCircle(project(0, 0), kCentreCircleRadius * project.pixelsPerUnit, lines, 48, 1.5f);
}

void paintCar(ImDrawList& list, const Projection& project, const GameViewSnapshot::Car& car) {
	const float heading = car.yaw * kUnitsToRadians;
	// Screen y runs down, so the heading's y flips.
	const ImVec2 forward(std::cos(heading), -std::sin(heading));
	const ImVec2 side(-forward.y, forward.x);
	const float size = project.pixelsPerUnit * car.scale * kObjectMagnification;
	const float halfLength = kCarLength * 0.5f * size;
	const float halfWidth = kCarWidth * 0.5f * size;
	const ImVec2 centre = project(car.location.x, car.location.y);
	auto corner = [&](float along, float across) {
		return ImVec2(centre.x + forward.x * along + side.x * across, centre.y + forward.y * along + side.y * across);
	};
	const ImU32 body = car.local ? IM_COL32(70, 140, 255, 255) : IM_COL32(255, 150, 50, 255);
	list.AddQuadFilled(corner(halfLength, -halfWidth), corner(halfLength, halfWidth), corner(-halfLength, halfWidth),
		corner(-halfLength, -halfWidth), body);
	// The nose, so the heading reads at a glance.
	list.AddTriangleFilled(corner(halfLength, -halfWidth * 0.8f), corner(halfLength, halfWidth * 0.8f),
		corner(halfLength * 0.25f, 0), IM_COL32(255, 255, 255, 230));
}

} // namespace

GameViewSnapshot takeGameViewSnapshot(Host& host) {
	GameViewSnapshot snapshot;
	std::lock_guard lock(host.worldMutex());
	const game::Arena& arena = host.arena();
	for (const game::CarState& car : arena.cars()) {
		const bool local = car.id == host.localCarId();
		snapshot.cars.push_back({car.location, car.yaw, car.scale, local});
		if (local) {
			snapshot.hasLocalCar = true;
			snapshot.localForwardSpeed = game::forwardSpeed(car);
		}
	}
	for (const game::BallState& ball : arena.balls()) {
		snapshot.balls.push_back(ball.location);
	}
	snapshot.place = placeName(host.place());
	return snapshot;
}

void paintGameView(ImDrawList& list, ImVec2 size, const GameViewSnapshot& snapshot) {
	const Projection project = fitArena(size);
	paintField(list, size, project);
	for (const game::Vec3& ball : snapshot.balls) {
		const float radius = game::Arena::kBallRadius * project.pixelsPerUnit * kObjectMagnification;
		list.AddCircleFilled(project(ball.x, ball.y), std::max(radius, 2.0f), IM_COL32(235, 235, 235, 255), 24);
	}
	for (const auto& car : snapshot.cars) {
		paintCar(list, project, car);
	}

	char text[96];
	if (snapshot.hasLocalCar) {
		std::snprintf(text, sizeof text, "%.0f uu/s  %.0f km/h", static_cast<double>(snapshot.localForwardSpeed),
			static_cast<double>(snapshot.localForwardSpeed * 0.036f));
	} else {
		std::snprintf(text, sizeof text, "no car");
	}
	ImFont* font = ImGui::GetFont();
	const float fontSize = font->FontSize * 1.5f;
	const ImVec2 speedSize = font->CalcTextSizeA(fontSize, size.x, 0.0f, text);
	list.AddText(font, fontSize, ImVec2(size.x - speedSize.x - 12.0f, 10.0f), IM_COL32(255, 255, 255, 255), text);
	const ImVec2 placeSize = font->CalcTextSizeA(font->FontSize, size.x, 0.0f, snapshot.place);
	list.AddText(font, font->FontSize, ImVec2(size.x - placeSize.x - 12.0f, 10.0f + fontSize + 2.0f),
		IM_COL32(200, 200, 200, 255), snapshot.place);
}

} // namespace sim::render
