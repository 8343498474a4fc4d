#pragma once
#include <cstdint>
#include <memory>

#include "sim/game/arena/ArenaCollision.h"
#include "sim/game/car/CarTick.h"
#include "sim/game/engine/Engine.h"

namespace sim::game::car {

// A car's body in the engine: its hitbox (a box ahead of and above the centre
// of mass), mass and inertia, built for one body and size and built again
// when either changes.
class CarBody {
public:
	CarBody(engine::Engine& engine, const CarState& car);
	~CarBody();
	CarBody(const CarBody&) = delete;
	CarBody& operator=(const CarBody&) = delete;

	std::uint32_t id() const { return id_; }
	btRigidBody& rigid() { return *rigid_; }
	bool inWorld() const { return inWorld_; }
	// Out of the world (a demolished car) and back.
	void leaveWorld();
	void enterWorld();

	// The state into the body (rebuilding it first if the car's body or size
	// changed), and back after the step.
	void load(const CarState& car);
	void read(CarState& car) const;

	// What the tick keeps of the car: the state it came in with, to go back
	// to should the step go wrong, and the one the step started from, for
	// the touches.
	CarState before;
	CarState beforeStep;

private:
	void build(const CarState& car);

	engine::Engine& engine_;
	std::uint32_t id_;
	int body_ = -1;
	float size_ = 0.0f;
	std::unique_ptr<btBoxShape> box_;
	std::unique_ptr<btCompoundShape> shape_;
	std::unique_ptr<btRigidBody> rigid_;
	bool inWorld_ = false;
};

// The four wheels' rays against the arena in world: which touch, where, and
// how long their suspension is; the tick's touching count and mean normal
// with them.
void castWheels(CarTick& tick, const btCollisionWorld& world, const arena::ArenaCollision& arena);

} // namespace sim::game::car
