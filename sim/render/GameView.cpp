/*
 * Copies the game's state into a GameViewSnapshot while the host holds the world, then draws that
 * snapshot from above into an ImGui draw list. takeGameViewSnapshot is the only code here that
 * reads the arena; the painters read only the snapshot and the cached track plan, so drawing needs
 * no lock. paintPlan builds one Projection for the frame and hands it to each painter in
 * back-to-front order: ground, trail, ghosts, pads, balls, effects, cars. paintGameView adds the
 * top text over the whole frame, while paintGameViewIn clips the same plan into a rectangle.
 * Camera turns this frame's keys and wheel into zoom steps.
 */
#include "sim/render/GameView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

#include "sim/game/Arena.h"
#include "sim/game/Orientation.h"
#include "sim/game/arena/BoostPads.h"
#include "sim/game/car/CarTick.h"
#include "sim/host/Host.h"
#include "sim/render/BackendKeys.h"
#include "sim/render/FieldMarkings.h"
#include "sim/render/GameEffects.h"
#include "sim/render/TrackPaint.h"
#include "sim/text/ShownNumber.h"

namespace sim::render {
namespace {

// A car's footprint, uu: the common body's hitbox.
constexpr float kCarLength = 118.0f;
constexpr float kCarWidth = 84.0f;
// Zoomed out, a car and the ball are drawn at least this long (pixels), so
// that heading and scale still read.
constexpr float kSmallestCarPixels = 16.0f;
// Used both to fit the field with its goals into the frame and to draw the goal rectangles behind
// the back walls.
constexpr float kGoalDepth = game::Arena::kGoalDepth;
// The velocity arrow reaches where the car will be this much later.
constexpr float kArrowSeconds = 0.25f;
// Each step multiplies or divides the zoom by this: three steps in from 0.5 give 0.5 × 1.25³ ≈
// 0.98 pixels per uu.
constexpr float kZoomStep = 1.25f;

// The text under the speed in the top text; the empty string after the switch covers a value
// outside the three cases, so the caller never gets null.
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

// World (uu) to screen (pixels): x to the right, y downwards, around a
// world point shown at the frame's centre.
struct Projection {
	ImVec2 frameCentre;
	float lookX = 0.0f;
	float lookY = 0.0f;
	float pixelsPerUnit = 1.0f;
	// No rotation, only an offset and a scale: with the centre at (400, 300), looking at (0, 0) at
	// 0.5 pixels per uu, world (200, −100) lands at (500, 250).
	ImVec2 operator()(float x, float y) const {
		return ImVec2(frameCentre.x + (x - lookX) * pixelsPerUnit, frameCentre.y + (y - lookY) * pixelsPerUnit);
	}
	// How much larger than life small things are drawn.
	float magnification() const { return std::max(1.0f, kSmallestCarPixels / (kCarLength * pixelsPerUnit)); }
};

// The track's plan, made once for each track shown: the last one is kept.
std::shared_ptr<const TrackPlan> planOf(const std::shared_ptr<const game::arena::ArenaGeometry>& surface) {
	// One plan shared across calls and threads: the mutex guards the statics, and the weak pointer
	// records which surface the plan was built from without keeping that surface alive.
	static std::mutex mutex;
	static std::weak_ptr<const game::arena::ArenaGeometry> madeFor;
	static std::shared_ptr<const TrackPlan> plan;
	const std::lock_guard<std::mutex> lock(mutex);
	// Rebuilt when there is no plan yet or the surface differs from the one last planned,
	// including when that one has been freed and lock() gives null; switching between two tracks
	// rebuilds every time.
	if (!plan || madeFor.lock() != surface) {
		plan = std::make_shared<const TrackPlan>(planTrack(*surface));
		madeFor = surface;
	}
	// Handed out as a shared pointer, so a caller keeps its plan even if a later call replaces the
	// cached one.
	return plan;
}

// Following the car uses the camera's zoom; otherwise the zoom is ignored and the scale fits the
// track's bounds, or the field with both goals, inside a 16-pixel margin.
Projection projectionFor(ImVec2 origin, ImVec2 size, const GameViewSnapshot& snapshot, const Camera& camera,
	const TrackPlan* track) {
	Projection p;
	p.frameCentre = ImVec2(origin.x + size.x * 0.5f, origin.y + size.y * 0.5f);
	// Following with no local car falls back to the fitted view.
	if (camera.followCar && snapshot.hasLocalCar) {
		p.lookX = snapshot.localLocation.x;
		p.lookY = snapshot.localLocation.y;
		p.pixelsPerUnit = camera.zoom;
		return p;
	}
	const float margin = 16.0f;
	float halfX = game::Arena::kWallX, halfY = game::Arena::kWallY + kGoalDepth;
	if (track != nullptr) {
		p.lookX = (track->minX + track->maxX) * 0.5f;
		p.lookY = (track->minY + track->maxY) * 0.5f;
		// At least 1 uu, so a track with no extent on an axis cannot divide by zero below.
		halfX = std::max((track->maxX - track->minX) * 0.5f, 1.0f);
		halfY = std::max((track->maxY - track->minY) * 0.5f, 1.0f);
	}
	// The tighter axis sets the scale: an 800×600 frame around half-extents of 4000 by 6000 uu
	// gives across 768/8000 = 0.096 and down 568/12000 ≈ 0.047, so 0.047 is used; a frame smaller
	// than its margins gives 0.
	const float across = (size.x - 2 * margin) / (2 * halfX);
	const float down = (size.y - 2 * margin) / (2 * halfY);
	p.pixelsPerUnit = std::max(std::min(across, down), 0.0f);
	return p;
}

// A track from above in place of the field.
void paintTrackPlan(ImDrawList& list, ImVec2 origin, ImVec2 size, const Projection& project, const TrackPlan& plan,
	const GameViewSnapshot& snapshot, const ViewOptions& options) {
	list.AddRectFilled(origin, ImVec2(origin.x + size.x, origin.y + size.y), IM_COL32(18, 22, 28, 255));
	// Rails under the road, so a road that crosses over one shows whole.
	for (bool road : {false, true}) {
		const ImU32 colour = road ? IM_COL32(112, 114, 122, 255) : IM_COL32(150, 84, 72, 255);
		for (const TrackPlan::Face& f : plan.faces) {
			if (f.road == road) {
				list.AddTriangleFilled(project(f.ax, f.ay), project(f.bx, f.by), project(f.cx, f.cy), colour);
			}
		}
	}
	// Edges after all faces, so they lie on top of both road and rail.
	for (const RoadEdge& edge : plan.edges) {
		list.AddLine(project(edge.from.x, edge.from.y), project(edge.to.x, edge.to.y), IM_COL32(240, 240, 240, 220), 1.5f);
	}
	if (options.racingLine) {
		// Joins consecutive points; a line of fewer than two points draws nothing.
		for (std::size_t i = 1; i < snapshot.racingLine.size(); ++i) {
			const game::Vec3 a = snapshot.racingLine[i - 1], b = snapshot.racingLine[i];
			list.AddLine(project(a.x, a.y), project(b.x, b.y), IM_COL32(80, 240, 255, 230), 2.5f);
		}
	}
	// Gate 0 is the start line; the others are drawn as plain bars.
	for (std::size_t g = 0; g < snapshot.gates.size(); ++g) {
		const GateFeet feet = feetOf(snapshot.gates[g]);
		const ImVec2 a = project(feet.left.x, feet.left.y), b = project(feet.right.x, feet.right.y);
		if (g == 0) {
			// Chequered: white and black by turns.
			constexpr int kSquares = 8;
			// Eight equal pieces from one foot to the other, the even ones white.
			for (int i = 0; i < kSquares; ++i) {
				const float t0 = static_cast<float>(i) / kSquares, t1 = static_cast<float>(i + 1) / kSquares;
				list.AddLine(ImVec2(a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0),
					ImVec2(a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1),
					i % 2 == 0 ? IM_COL32(255, 255, 255, 255) : IM_COL32(10, 10, 10, 255), 4.0f);
			}
		} else {
			// Highlighted only while a lap is under way and nextGate is this index; before the
			// start no gate is.
			const bool due = snapshot.laps.lapStarted && static_cast<std::size_t>(snapshot.laps.nextGate) == g;
			list.AddLine(a, b, due ? IM_COL32(255, 240, 120, 255) : IM_COL32(230, 190, 60, 200), due ? 4.0f : 2.5f);
		}
	}
}

void paintField(ImDrawList& list, ImVec2 origin, ImVec2 size, const Projection& project) {
	using game::Arena;
	list.AddRectFilled(origin, ImVec2(origin.x + size.x, origin.y + size.y), IM_COL32(18, 22, 28, 255));
	const ImU32 lines = IM_COL32(200, 230, 200, 160);
	// The field seen from above: side and back walls joined by the 45° corner
	// walls, clockwise on the screen (y down).
	const float cornerX = Arena::kCornerSum - Arena::kWallY; // where a back wall meets its corner
	const float cornerY = Arena::kCornerSum - Arena::kWallX; // where a side wall does
	// Eight corners from the left end of the top back wall going right, one convex polygon, so it
	// can be filled with AddConvexPolyFilled and outlined with the same points.
	const ImVec2 outline[] = {project(-cornerX, -Arena::kWallY), project(cornerX, -Arena::kWallY),
		project(Arena::kWallX, -cornerY), project(Arena::kWallX, cornerY), project(cornerX, Arena::kWallY),
		project(-cornerX, Arena::kWallY), project(-Arena::kWallX, cornerY), project(-Arena::kWallX, -cornerY)};
	list.AddConvexPolyFilled(outline, 8, IM_COL32(34, 92, 52, 255));
	// The goals: blue at -y (the top), orange at +y.
	const float half = Arena::kGoalWidth / 2;
	// Goals after the grass and before the outline, so the wall line runs across each goal mouth.
	list.AddRectFilled(project(-half, -Arena::kWallY - kGoalDepth), project(half, -Arena::kWallY),
		IM_COL32(40, 90, 200, 200));
	list.AddRectFilled(project(-half, Arena::kWallY), project(half, Arena::kWallY + kGoalDepth),
		IM_COL32(230, 130, 30, 200));
	list.AddPolyline(outline, 8, lines, ImDrawFlags_Closed, 2.0f);
	list.AddLine(project(-Arena::kWallX, 0), project(Arena::kWallX, 0), lines, 1.5f);
	// Scales with the zoom like everything else on the field.
	list.AddCircle(project(0, 0), kCentreCircleRadius * project.pixelsPerUnit, lines, 64, 1.5f);
}

// Lit while there, dark while they recharge; the big ones larger, ringed.
void paintPads(ImDrawList& list, const Projection& project, const std::vector<GameViewSnapshot::Pad>& pads) {
	for (const auto& pad : pads) {
		// Real size but never under 3.5 px (big) or 2 px (small): a small pad at 0.02 pixels per
		// uu would be 1.4 px and is drawn at 2.
		const float radius = std::max(pad.shownRadius() * project.pixelsPerUnit, pad.big ? 3.5f : 2.0f);
		const ImVec2 at = project(pad.x, pad.y);
		list.AddCircleFilled(at, radius, pad.there ? IM_COL32(255, 205, 70, 255) : IM_COL32(105, 88, 50, 255), 16);
		if (pad.big) {
			// A ring 2 px outside the disc marks the big ones.
			list.AddCircle(at, radius + 2.0f, pad.there ? IM_COL32(255, 240, 170, 255) : IM_COL32(120, 110, 80, 255), 16, 1.5f);
		}
	}
}

// A demolition's burst and a car's ring as it comes back, growing as they fade.
void paintEffects(ImDrawList& list, const Projection& project, const std::vector<GameViewSnapshot::Effect>& effects) {
	for (const auto& effect : effects) {
		using Kind = GameViewSnapshot::Effect::Kind;
		// Goals are shown as text by the HUD, not on the plan.
		if (effect.kind == Kind::Goal) {
			continue;
		}
		const bool burst = effect.kind == Kind::Demolition;
		// The fraction of its span gone: a burst 0.6 s old is at t = 0.5.
		const float t = effect.age / (burst ? GameEffects::kBurstSeconds : GameEffects::kRingSeconds);
		// Past its own span the shape is over, even while the effect is still listed.
		if (t >= 1.0f) {
			continue;
		}
		const ImVec2 at = project(effect.at.x, effect.at.y);
		// 60 uu growing to 400 uu in the world, but at least 4 to 16 px so it shows zoomed out: at
		// t = 0.5 and 0.1 pixels per uu, max(23, 10) gives 23 px.
		const float radius = std::max((60.0f + 340.0f * t) * project.pixelsPerUnit, 4.0f + 12.0f * t);
		// From 230 down to 0 as t reaches 1.
		const auto alpha = static_cast<int>(230.0f * (1.0f - t));
		if (burst) {
			list.AddCircleFilled(at, radius, IM_COL32(255, 150, 40, alpha), 24);
		} else {
			list.AddCircle(at, radius, IM_COL32(255, 255, 255, alpha), 24, 3.0f);
		}
	}
}

void paintTrail(ImDrawList& list, const Projection& project, const std::vector<game::Vec3>& trail) {
	// Fading towards the oldest point.
	for (std::size_t i = 1; i < trail.size(); ++i) {
		// Segment i ends at trail[i], oldest first: in a 10-point trail the first segment has age
		// 0.9 and alpha 22, the last age 0.1 and alpha 198, so even the newest end stays under
		// 220.
		const float age = 1.0f - static_cast<float>(i) / static_cast<float>(trail.size());
		const auto alpha = static_cast<int>(220.0f * (1.0f - age));
		list.AddLine(project(trail[i - 1].x, trail[i - 1].y), project(trail[i].x, trail[i].y),
			IM_COL32(120, 200, 255, alpha), 3.0f);
	}
}

void paintVelocity(ImDrawList& list, const Projection& project, const GameViewSnapshot::Car& car) {
	const float vx = car.velocity.x, vy = car.velocity.y;
	// Horizontal speed only; the plan has no height.
	const float speed = std::hypot(vx, vy);
	// The ground covered in kArrowSeconds: 2000 uu/s at 0.5 pixels per uu gives a 250 px arrow.
	const float lengthPixels = speed * kArrowSeconds * project.pixelsPerUnit;
	// Also keeps the division by speed below away from a stopped car, whose length is 0.
	if (lengthPixels < 4.0f) {
		return;
	}
	const ImVec2 from = project(car.location.x, car.location.y);
	const ImVec2 along(vx / speed, vy / speed);
	const ImVec2 to(from.x + along.x * lengthPixels, from.y + along.y * lengthPixels);
	const ImU32 colour = IM_COL32(255, 235, 90, 255);
	list.AddLine(from, to, colour, 2.5f);
	// At most 12 px, or 40% of a short arrow.
	const float head = std::min(12.0f, lengthPixels * 0.4f);
	const ImVec2 side(-along.y, along.x);
	list.AddTriangleFilled(to,
		ImVec2(to.x - along.x * head + side.x * head * 0.5f, to.y - along.y * head + side.y * head * 0.5f),
		ImVec2(to.x - along.x * head - side.x * head * 0.5f, to.y - along.y * head - side.y * head * 0.5f), colour);
}

void paintCar(ImDrawList& list, const Projection& project, const GameViewSnapshot::Car& car) {
	// Yaw in the game's rotation units, turned into radians.
	const float heading = car.yaw * game::kRadiansPerUnit;
	// Screen y runs down like the world's y, so the heading maps as it is.
	const ImVec2 forward(std::cos(heading), std::sin(heading));
	const ImVec2 side(-forward.y, forward.x);
	// Magnification is worked out for a car of scale 1, so such a car is never drawn under
	// kSmallestCarPixels long.
	const float size = project.pixelsPerUnit * car.scale * project.magnification();
	const float halfLength = kCarLength * 0.5f * size;
	const float halfWidth = kCarWidth * 0.5f * size;
	const ImVec2 centre = project(car.location.x, car.location.y);
	// A point `along` pixels ahead of the centre and `across` pixels to the side, in screen space.
	auto corner = [&](float along, float across) {
		return ImVec2(centre.x + forward.x * along + side.x * across, centre.y + forward.y * along + side.y * across);
	};
	// Blue for the local car and orange for every other, whatever its team.
	const ImU32 body = car.local ? IM_COL32(70, 140, 255, 255) : IM_COL32(255, 150, 50, 255);
	list.AddQuadFilled(corner(halfLength, -halfWidth), corner(halfLength, halfWidth), corner(-halfLength, halfWidth),
		corner(-halfLength, -halfWidth), body);
	// The nose, so the heading reads at a glance.
	list.AddTriangleFilled(corner(halfLength, -halfWidth * 0.8f), corner(halfLength, halfWidth * 0.8f),
		corner(halfLength * 0.25f, 0), IM_COL32(255, 255, 255, 255));
}

// The recorded trail with no fading, unlike the local car's.
void paintGhost(ImDrawList& list, const Projection& project, const GameViewSnapshot::Ghost& ghost) {
	for (std::size_t i = 1; i < ghost.trail.size(); ++i) {
		list.AddLine(project(ghost.trail[i - 1].x, ghost.trail[i - 1].y), project(ghost.trail[i].x, ghost.trail[i].y),
			IM_COL32(230, 230, 255, 90), 3.0f);
	}
	const float heading = ghost.rotation.yaw * game::kRadiansPerUnit;
	const ImVec2 forward(std::cos(heading), std::sin(heading));
	const ImVec2 side(-forward.y, forward.x);
	// Ghosts are drawn at scale 1; they carry no scale of their own.
	const float size = project.pixelsPerUnit * project.magnification();
	const float halfLength = kCarLength * 0.5f * size;
	const float halfWidth = kCarWidth * 0.5f * size;
	const ImVec2 centre = project(ghost.location.x, ghost.location.y);
	auto corner = [&](float along, float across) {
		return ImVec2(centre.x + forward.x * along + side.x * across, centre.y + forward.y * along + side.y * across);
	};
	// See-through white, its outline solid enough to find on any ground.
	list.AddQuadFilled(corner(halfLength, -halfWidth), corner(halfLength, halfWidth), corner(-halfLength, halfWidth),
		corner(-halfLength, -halfWidth), IM_COL32(235, 235, 255, 120));
	list.AddQuad(corner(halfLength, -halfWidth), corner(halfLength, halfWidth), corner(-halfLength, halfWidth),
		corner(-halfLength, -halfWidth), IM_COL32(255, 255, 255, 200), 2.0f);
}

void paintTopText(ImDrawList& list, ImVec2 size, const GameViewSnapshot& snapshot) {
	ImFont* font = ImGui::GetFont();
	const float large = font->FontSize * 1.5f;
	char text[96];
	if (snapshot.hasLocalCar) {
		const double speed = static_cast<double>(snapshot.localForwardSpeed);
		// 0.036 km/h per uu/s is the factor for a uu of one centimetre: 2300 uu/s shows as 83
		// km/h.
		std::snprintf(text, sizeof text, "%.0f uu/s  %.0f km/h", shownNumber(speed, 0), shownNumber(speed * 0.036, 0));
	} else {
		std::snprintf(text, sizeof text, "no car");
	}
	// Right-aligned 12 px from the frame's right edge; the place goes on the line under it.
	const ImVec2 speedSize = font->CalcTextSizeA(large, size.x, 0.0f, text);
	list.AddText(font, large, ImVec2(size.x - speedSize.x - 12.0f, 10.0f), IM_COL32(255, 255, 255, 255), text);
	const ImVec2 placeSize = font->CalcTextSizeA(font->FontSize, size.x, 0.0f, snapshot.place);
	list.AddText(font, font->FontSize, ImVec2(size.x - placeSize.x - 12.0f, 10.0f + large + 2.0f),
		IM_COL32(200, 200, 200, 255), snapshot.place);

	if (snapshot.laps.onTrack) {
		return; // no goals to count
	}
	// Centred along the top.
	std::snprintf(text, sizeof text, "Blue %d - %d Orange", snapshot.score[0], snapshot.score[1]);
	const ImVec2 scoreSize = font->CalcTextSizeA(large, size.x, 0.0f, text);
	list.AddText(font, large, ImVec2((size.x - scoreSize.x) * 0.5f, 10.0f), IM_COL32(255, 255, 255, 255), text);
}

GameViewSnapshot::Shadow shadowBelow(const game::Arena& arena, game::Vec3 from) {
	constexpr float kReach = 6000.0f; // uu: past the ceiling, and down most of a track's drops
	// A surface missing within kReach gives a default Shadow whose cast is false.
	const std::optional<game::SurfacePoint> below = arena.surfaceBelow(from, kReach);
	if (!below) {
		return {};
	}
	// Height is measured along z from the point down to where the surface was found.
	return {true, below->at, below->normal, from.z - below->at.z};
}

} // namespace

// All reading of the arena happens inside withWorld's callback; the snapshot is returned by value
// afterwards.
GameViewSnapshot takeGameViewSnapshot(Host& host, const GhostSource& ghosts) {
	GameViewSnapshot snapshot;
	host.withWorld([&](const game::Arena& arena) {
		// An empty GhostSource is skipped; a set one is asked for the ghosts at the host's current
		// tick.
		if (ghosts) {
			ghosts(host.tickCount(), snapshot.ghosts);
		}
		for (const game::CarState& car : arena.cars()) {
			// The local car is recognised by the host's id, not by anything stored on the car.
			const bool local = car.id == host.localCarId();
			GameViewSnapshot::Car shown{.id = car.id,
				.location = car.location, .velocity = car.velocity, .yaw = car.yaw, .scale = car.scale, .local = local};
			const game::CarAxes axes = game::carAxes(car);
			shown.forward = axes.forward;
			shown.left = axes.left;
			shown.up = axes.up;
			shown.body = &game::car::bodyOf(car);
			shown.size = game::car::sizeOf(car);
			shown.team = car.team;
			shown.wheelsTouching = car.wheelsTouching;
			shown.boosting = car.memory.boosting;
			shown.supersonic = car.supersonic;
			shown.demolished = car.demolished;
			shown.boost = car.boost;
			shown.padsTaken = car.padsTaken;
			// A demolished car casts no shadow; it is not drawn either.
			if (!car.demolished) {
				shown.shadow = shadowBelow(arena, car.location);
			}
			snapshot.cars.push_back(shown);
			// The local car is also copied to the top-level fields that the top text, the HUD and
			// following use.
			if (local) {
				snapshot.hasLocalCar = true;
				snapshot.localLocation = car.location;
				snapshot.localForwardSpeed = game::forwardSpeed(car);
				snapshot.localTrail = arena.trails().of(car.id);
			}
		}
		for (const game::BallState& ball : arena.balls()) {
			// A ball and its shadow are pushed together, so ballShadows[i] belongs to balls[i].
			snapshot.balls.push_back(ball.location);
			snapshot.ballShadows.push_back(shadowBelow(arena, ball.location));
		}
		// Only an arena that has pads fills them; on a track the list stays empty.
		if (const game::arena::BoostPads* pads = arena.boostPads()) {
			const auto& layout = game::arena::BoostPads::layout();
			for (std::size_t i = 0; i < layout.size(); ++i) {
				// Recharge progress: with 400 respawn ticks and 100 left, back is 1 − 100/400 =
				// 0.75.
				const float away = static_cast<float>(pads->ticksUntilBack(i));
				snapshot.pads.push_back({layout[i].x, layout[i].y, layout[i].big, pads->isThere(i),
					1.0f - away / static_cast<float>(pads->respawnTicks(i))});
			}
		}
		snapshot.score = arena.score();
		// With no course, trackSurface stays null and the plan draws the field.
		if (const game::Course* course = arena.course()) {
			snapshot.trackSurface = course->surface();
			snapshot.gates = course->track().gates;
			snapshot.racingLine = course->track().line;
			snapshot.laps = course->state();
		}
		snapshot.tick = host.tickCount();
		snapshot.place = placeName(host.place());
	});
	return snapshot;
}

void Camera::zoomBy(float steps) {
	// Steps may be fractional, as from the wheel; the result is clamped, so 3.5 one step in gives
	// 4.375 and is held at 4.
	zoom = std::clamp(zoom * std::pow(kZoomStep, steps), kMinZoom, kMaxZoom);
}

void Camera::takeInput() {
	const ImGuiIO& io = ImGui::GetIO();
	namespace keys = backend_keys;
	// Headless no key is ever down. Typing into a host window is not
	// steering the camera.
	if (!io.WantCaptureKeyboard) {
		// IsKeyPressed repeats while a key is held, so holding + keeps zooming in.
		if (ImGui::IsKeyPressed(keys::kEquals) || ImGui::IsKeyPressed(keys::kKeypadPlus)) {
			zoomBy(1.0f);
		}
		if (ImGui::IsKeyPressed(keys::kMinus) || ImGui::IsKeyPressed(keys::kKeypadMinus)) {
			zoomBy(-1.0f);
		}
	}
	// The wheel goes to an ImGui window under the mouse when it wants it; a positive wheel zooms
	// in.
	if (!io.WantCaptureMouse && io.MouseWheel != 0.0f) {
		zoomBy(io.MouseWheel);
	}
}

namespace {

void paintPlan(ImDrawList& list, ImVec2 origin, ImVec2 size, const GameViewSnapshot& snapshot, const Camera& camera,
	const ViewOptions& options) {
	// No track surface means no plan, and the field is drawn instead.
	const std::shared_ptr<const TrackPlan> track = snapshot.trackSurface ? planOf(snapshot.trackSurface) : nullptr;
	const Projection project = projectionFor(origin, size, snapshot, camera, track.get());
	if (track) {
		paintTrackPlan(list, origin, size, project, *track, snapshot, options);
	} else {
		paintField(list, origin, size, project);
	}
	paintTrail(list, project, snapshot.localTrail);
	for (const auto& ghost : snapshot.ghosts) {
		paintGhost(list, project, ghost);
	}
	paintPads(list, project, snapshot.pads);
	for (const game::Vec3& ball : snapshot.balls) {
		// Magnified with the same factor as cars, and at least 2 px.
		const float radius = game::Arena::kBallRadius * project.pixelsPerUnit * project.magnification();
		list.AddCircleFilled(project(ball.x, ball.y), std::max(radius, 2.0f), IM_COL32(235, 235, 235, 255), 32);
	}
	// Bursts and rings over pads and balls but under the cars.
	paintEffects(list, project, snapshot.effects);
	for (const auto& car : snapshot.cars) {
		// A demolished car leaves only its burst.
		if (car.demolished) {
			continue;
		}
		paintCar(list, project, car);
		if (car.local) {
			// Only the local car gets a velocity arrow.
			paintVelocity(list, project, car);
		}
	}
}

} // namespace

void paintGameView(ImDrawList& list, ImVec2 size, const GameViewSnapshot& snapshot, const Camera& camera,
	const ViewOptions& options) {
	// Whole frame from the top-left corner, then the text on top.
	paintPlan(list, ImVec2(0, 0), size, snapshot, camera, options);
	paintTopText(list, size, snapshot);
}

void paintGameViewIn(ImDrawList& list, ImVec2 origin, ImVec2 size, const GameViewSnapshot& snapshot,
	const Camera& camera, const ViewOptions& options) {
	// Clipped to the rectangle within the current clip, so the plan cannot spill over the rest of
	// the frame.
	list.PushClipRect(origin, ImVec2(origin.x + size.x, origin.y + size.y), true);
	paintPlan(list, origin, size, snapshot, camera, options);
	list.PopClipRect();
}

} // namespace sim::render
