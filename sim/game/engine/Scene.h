#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "sim/game/arena/ArenaCollision.h"
#include "sim/game/arena/BoostPads.h"
#include "sim/game/car/CarBody.h"
#include "sim/game/engine/Engine.h"

namespace sim::game::engine {

// The rules as the game steps with them: gravity, the boost and the top
// speed held to what the engine can step (figures::kStrongestGravity, ...).
Rules heldRules(const Rules& rules);

// The engine with the arena in it and one body for every car and ball, found
// by the state's id. Bodies follow the states: a state without a body gets
// one (in the order the states come), a body without a state is taken out.
class Scene {
public:
	// The standard arena with its boost pads.
	Scene();
	// Another layout: its surfaces as the arena's static bodies, with or
	// without the standard arena's pads.
	Scene(const arena::ArenaGeometry& layout, bool boostPads);
	~Scene();

	void prepareCar(CarState& car, const Rules& rules);
	void step(std::vector<CarState>& cars, std::vector<BallState>& balls, const Rules& rules);

	Engine engine;
	const arena::BoostPads& pads() const { return pads_; }
	bool hasPads() const { return padsOn_; }
	// The arena's surface straight below from, within depth uu.
	std::optional<SurfacePoint> surfaceBelow(Vec3 from, float depth) const;

private:
	struct BallBody {
		std::uint32_t id = 0;
		std::unique_ptr<btRigidBody> body;
		BallState before;
		bool inWorld = true;
	};
	void followCars(const std::vector<CarState>& cars);
	void followBalls(const std::vector<BallState>& balls);
	car::CarBody& carBody(const CarState& car);
	BallBody* ballBody(std::uint32_t id);
	void loadCar(CarState& car);
	void respawn(CarState& car);
	// What touched what in the step: the body on the arena, balls, other cars.
	void readContacts(std::vector<CarState>& cars, std::vector<BallState>& balls);

	// Cars over a pad that is there take it.
	void takePads(std::vector<CarState>& cars);

	arena::ArenaCollision arena_;
	arena::BoostPads pads_;
	bool padsOn_ = true;
	std::vector<arena::PadCar> padCars_; // kept to spare an allocation a tick
	std::vector<std::size_t> padCarIndex_;
	btSphereShape ballShape_;
	std::vector<std::unique_ptr<car::CarBody>> cars_;
	std::size_t lastCarBody_ = 0; // where carBody found or made the last one
	std::vector<BallBody> balls_;
	int respawns_ = 0;
};

} // namespace sim::game::engine
