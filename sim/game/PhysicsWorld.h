#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "sim/game/GameState.h"

namespace sim::game {

namespace engine {
class Scene;
}
namespace arena {
struct ArenaGeometry;
class BoostPads;
}

// The game's physics: the engine's world with the arena in it and one body
// for every car and ball, stepped once a tick. The states stay the truth
// between ticks: a tick loads them into the bodies, steps the engine and
// reads them back, so whatever changes a state between ticks (the plug-in,
// a script) is what the next tick starts from.
class PhysicsWorld {
public:
	// The standard arena.
	PhysicsWorld();
	// Another layout's surfaces as the static bodies, with the standard
	// arena's boost pads or none.
	PhysicsWorld(const arena::ArenaGeometry& layout, bool boostPads);
	~PhysicsWorld();
	PhysicsWorld(PhysicsWorld&&) noexcept;
	PhysicsWorld& operator=(PhysicsWorld&&) noexcept;

	// The car's own work before the step: wheels, tyres, engine, jumps,
	// dodges, air control, boost, sticky force. Once a tick per car, before
	// step().
	void prepareCar(CarState& car, const Rules& rules);
	// The rest of the tick: the balls' work, the engine's step, each car's
	// work after it, the clamps.
	void step(std::vector<CarState>& cars, std::vector<BallState>& balls, const Rules& rules);

	// The arena's surface straight below from (uu), within depth uu: where a
	// view puts a shadow. Changes nothing.
	std::optional<SurfacePoint> surfaceBelow(Vec3 from, float depth) const;
	// The boost pads and when each comes back, or nullptr on a layout
	// without them; for the views.
	const arena::BoostPads* boostPads() const;

private:
	std::unique_ptr<engine::Scene> scene_;
};

} // namespace sim::game
