/*
 * Forwards each call to an engine::Scene held through scene_, which is the class's only state. The
 * constructors build that scene either for the standard arena or from a layout and a pad flag, and
 * prepareCar runs once per car before step.
 */
#include "sim/game/PhysicsWorld.h"

#include "sim/game/engine/Scene.h"

namespace sim::game {

PhysicsWorld::PhysicsWorld() : scene_(std::make_unique<engine::Scene>()) {}

std::optional<SurfacePoint> PhysicsWorld::surfaceBelow(Vec3 from, float depth) const {
	return scene_->surfaceBelow(from, depth);
}

const arena::BoostPads* PhysicsWorld::boostPads() const {
	return scene_->hasPads() ? &scene_->pads() : nullptr;
}
PhysicsWorld::PhysicsWorld(const arena::ArenaGeometry& layout, bool boostPads)
	: scene_(std::make_unique<engine::Scene>(layout, boostPads)) {}
// Defined here, where Scene is a complete type, so the unique_ptr can destroy or move it; the
// header only forward-declares Scene.
PhysicsWorld::~PhysicsWorld() = default;
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

void PhysicsWorld::prepareCar(CarState& car, const Rules& rules) {
	scene_->prepareCar(car, rules);
}

void PhysicsWorld::step(std::vector<CarState>& cars, std::vector<BallState>& balls, const Rules& rules) {
	scene_->step(cars, balls, rules);
}

} // namespace sim::game
