#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <imgui.h>

#include "sim/game/Figures.h"
#include "sim/game/GameState.h"
#include "sim/game/Orientation.h"
#include "sim/game/arena/StandardArena.h"
#include "sim/game/track/Course.h"

namespace sim {
class Host;
}

namespace sim::render {

// What one frame shows of the game, copied out under the world lock so that
// drawing does not hold up the game thread.
struct GameViewSnapshot {
	// Where the shadow of a car or a ball falls: on the surface straight below.
	struct Shadow {
		bool cast = false; // no surface below within reach: no shadow
		game::Vec3 at; // uu
		game::Vec3 normal{0, 0, 1};
		float height = 0.0f; // uu above it
	};
	struct Car {
		std::uint32_t id = 0;
		game::Vec3 location; // uu
		game::Vec3 velocity; // uu/s
		float yaw = 0.0f; // rotation units
		float scale = 1.0f;
		bool local = false;
		// For the 3-D view.
		game::Vec3 forward{1, 0, 0}, left{0, 1, 0}, up{0, 0, 1}; // the car's axes
		const game::figures::Body* body = &game::figures::kBodies[0];
		float size = 1.0f; // the figures' scale for this car
		int team = 0;
		int wheelsTouching = 4;
		bool boosting = false;
		bool supersonic = false;
		bool demolished = false;
		float boost = 0.0f; // 0 ... 100
		int padsTaken = 0;
		Shadow shadow{};
	};
	std::vector<Car> cars;
	// The standard arena's boost pads (none on a track).
	struct Pad {
		float x = 0.0f, y = 0.0f; // uu, on the floor
		bool big = false;
		bool there = true;
		float back = 1.0f; // how far its recharge has come: 0 just taken ... 1 there
		// How large it looks (ours): well inside where a car takes it.
		float shownRadius() const { return big ? 125.0f : 70.0f; } // uu
	};
	std::vector<Pad> pads;
	std::vector<game::Vec3> balls; // centres, uu
	std::vector<Shadow> ballShadows; // one a ball
	// Cars of recorded drives, drawn see-through over the game they do not
	// take part in.
	struct Ghost {
		game::Vec3 location; // uu
		game::Orientation rotation; // as recorded
		std::vector<game::Vec3> trail; // oldest first, ending where the ghost is
	};
	std::vector<Ghost> ghosts;
	std::vector<game::Vec3> localTrail; // the local car's last seconds, oldest first
	std::array<int, 2> score{};
	bool hasLocalCar = false;
	game::Vec3 localLocation;
	float localForwardSpeed = 0.0f; // uu/s
	long tick = 0; // the game's ticks so far: its clock
	// The track's surface, or none on the standard arena; its gates (gate_0
	// first), its racing line and its laps.
	std::shared_ptr<const game::arena::ArenaGeometry> trackSurface;
	std::vector<game::TrackGate> gates;
	std::vector<game::Vec3> racingLine;
	game::LapState laps;
	const char* place = "";
	// What the view shows for a while after a goal, a demolition or a car
	// coming back (the renderer's, not the game's: see GameEffects).
	struct Effect {
		enum class Kind { Goal, Demolition, Respawn };
		Kind kind = Kind::Goal;
		int team = 0; // who scored; whose car
		game::Vec3 at; // uu: where the car was, or where it came back
		float age = 0.0f; // s since it happened
		float seconds = 0.0f; // how long it shows in all
		std::string text; // its notice
	};
	std::vector<Effect> effects;
};

// What the player has switched on in the view.
struct ViewOptions {
	bool racingLine = false; // on a track: the line the autopilot follows
	bool framesCounter = false; // frames a second, top right
};

// Where the ghosts are at a game tick; called while the snapshot is taken,
// with the world held.
using GhostSource = std::function<void(long tick, std::vector<GameViewSnapshot::Ghost>& ghosts)>;

// The ghosts from the run's source, if it has one.
GameViewSnapshot takeGameViewSnapshot(Host& host, const GhostSource& ghosts = {});

// How the view looks at the arena: following the local car at a zoom, or
// the whole arena fitted into the frame.
struct Camera {
	static constexpr float kDefaultZoom = 0.5f; // pixels per uu: a car about 60 pixels long
	static constexpr float kMinZoom = 0.05f;
	static constexpr float kMaxZoom = 4.0f;
	bool followCar = true;
	float zoom = kDefaultZoom;

	// One step in (steps > 0) or out, by a fixed factor a step.
	void zoomBy(float steps);
	// The keys and wheel of this frame, when no host window wants them:
	// + and - or the wheel zoom.
	void takeInput();
};

// The arena from above, x to the right and y downwards (so a growing yaw
// turns clockwise, as the game's right turn), its cars with heading, the
// local car with its velocity and trail, its balls, the score at the top and
// the local car's speed in the top-right corner.
// On a track the track takes the field's place: its road and rails, the
// road's edges, the gates (the start line chequered, the gate due brighter)
// and, when switched on, the racing line; the whole view fits the track.
void paintGameView(ImDrawList& list, ImVec2 size, const GameViewSnapshot& snapshot, const Camera& camera,
	const ViewOptions& options = {});
// The same without its text, inside a rectangle of the frame (the minimap).
void paintGameViewIn(ImDrawList& list, ImVec2 origin, ImVec2 size, const GameViewSnapshot& snapshot,
	const Camera& camera, const ViewOptions& options = {});

} // namespace sim::render
