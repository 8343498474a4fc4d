/*
 * Keeps one car's rigid body in the engine in step with its CarState. The body is a box offset
 * inside a compound shape, and it is rebuilt whenever the car's body type or size changes. State
 * is copied in before the step and read out after it. inWorld_ makes adding and removing happen at
 * most once each, and the destructor takes the body out. castWheels casts one ray per wheel down
 * the car's up axis against the arena. From these it finds each wheel's contact, its suspension
 * length and the tick's averaged surface normal.
 */
#include "sim/game/car/CarBody.h"

#include <algorithm>
#include <cmath>

#include "sim/game/VecMath.h"

namespace sim::game::car {

CarBody::CarBody(engine::Engine& engine, const CarState& car) : engine_(engine), id_(car.id) {
	build(car);
}

CarBody::~CarBody() {
	leaveWorld();
}

void CarBody::leaveWorld() {
	if (inWorld_) {
		engine_.remove(*rigid_);
		inWorld_ = false;
	}
}

void CarBody::enterWorld() {
	if (!inWorld_) {
		engine_.add(*rigid_, engine::Kind::Car);
		inWorld_ = true;
	}
}

void CarBody::build(const CarState& car) {
	// k turns uu into engine units; the box's half extents are the body's dimensions times the
	// car's size.
	constexpr float k = figures::kUuPerEngineUnit;
	const bool wasIn = inWorld_;
	// The body leaves the world before its shape is replaced, and it rejoins only if it was in
	// before.
	leaveWorld();
	const figures::Body& b = bodyOf(car);
	const float size = sizeOf(car);
	box_ = std::make_unique<btBoxShape>(btVector3(b.length, b.width, b.height) * (0.5f * size / k));
	// A compound shape lets the box sit ahead of and above the body's origin, while that origin
	// stays at the car's location.
	shape_ = std::make_unique<btCompoundShape>(false, 1);
	btTransform offset;
	offset.setIdentity();
	offset.setOrigin(btVector3(b.aheadOfOrigin, 0.0f, b.aboveOrigin) * (size / k));
	shape_->addChildShape(offset, box_.get());
	// Inertia carries a length squared, so it is scaled by the mass and divided by k².
	const btVector3 inertia = engine::toBullet(inertiaOf(car)) * (figures::kCarMass / (k * k));
	if (rigid_) {
		rigid_->setCollisionShape(shape_.get());
		rigid_->setMassProps(figures::kCarMass, inertia);
		rigid_->updateInertiaTensor();
		if (wasIn) {
			enterWorld();
		}
	} else {
		// A freshly made body counts as in the world from the start.
		rigid_ = engine_.makeBody(engine::Kind::Car, *shape_, figures::kCarMass, inertia);
		inWorld_ = true;
	}
	rigid_->setUserIndex2(static_cast<int>(id_));
	// These cached values are what load compares against to decide whether to rebuild.
	body_ = car.body;
	size_ = size;
}

void CarBody::load(const CarState& car) {
	if (car.body != body_ || sizeOf(car) != size_) {
		build(car);
	}
	btTransform where(engine::toBullet(car.orientation), engine::toEngine(car.location));
	rigid_->setWorldTransform(where);
	rigid_->setInterpolationWorldTransform(where);
	rigid_->setLinearVelocity(engine::toEngine(car.velocity));
	rigid_->setAngularVelocity(engine::toBullet(car.angularVelocity));
	// The world-space inertia depends on orientation, so it is refreshed after the new transform
	// is set.
	rigid_->updateInertiaTensor();
}

void CarBody::read(CarState& car) const {
	const btTransform& where = rigid_->getWorldTransform();
	car.location = engine::fromEngine(where.getOrigin());
	car.orientation = engine::fromBullet(where.getRotation());
	car.velocity = engine::fromEngine(rigid_->getLinearVelocity());
	car.angularVelocity = engine::fromBullet(rigid_->getAngularVelocity());
}

void castWheels(CarTick& tick, const btCollisionWorld& world, const arena::ArenaCollision& arena) {
	const CarState& car = tick.car;
	const float s = tick.scale;
	const CarAxes& a = tick.axes;
	tick.touching = 0;
	Vec3 normals;
	// Wheels 0 and 1 are the front pair, and even indices sit on the +left side.
	for (std::size_t i = 0; i < tick.wheels.size(); ++i) {
		const bool front = i < 2;
		const figures::WheelPair& pair = front ? tick.body.front : tick.body.back;
		const float side = i % 2 == 0 ? 1.0f : -1.0f;
		const Vec3 connection =
			car.location + a.forward * (pair.x * s) + a.left * (pair.y * side * s) + a.up * (pair.z * s);
		const float radius = pair.radius * s;
		const float rest = pair.restLength * s;
		const float travel = figures::kSuspensionTravel * s;
		// The reach covers the suspension at full extension plus the wheel's radius, minus
		// kWheelRayShortening.
		const float reach = rest + travel + radius - figures::kWheelRayShortening * s;
		const btVector3 from = engine::toEngine(connection);
		const btVector3 to = engine::toEngine(connection - a.up * reach);
		btCollisionWorld::ClosestRayResultCallback hit(from, to);
		hit.m_collisionFilterGroup = engine::kCarGroup;
		// The mask limits the ray to arena surfaces.
		hit.m_collisionFilterMask = engine::kArenaGroup;
		arena.rayTest(world, hit);

		WheelContact& w = tick.wheels[i];
		w = {};
		w.front = front;
		w.restLength = rest;
		w.axleScale = pair.axleScale;
		if (!hit.hasHit()) {
			// With no hit, the suspension hangs fully extended.
			w.suspensionLength = rest + travel;
			continue;
		}
		w.touching = true;
		// The hit distance minus the radius gives the length, clamped to rest ± travel. For
		// example, with reach 100, fraction 0.5 and radius 10, the length is 40 before clamping.
		w.suspensionLength = std::clamp(hit.m_closestHitFraction * reach - radius, rest - travel, rest + travel);
		w.offset = engine::fromEngine(hit.m_hitPointWorld) - car.location;
		w.normal = normalized(engine::fromBullet(hit.m_hitNormalWorld));
		normals += w.normal;
		++tick.touching;
	}
	// This is the average direction of the touching wheels' normals.
	tick.surfaceNormal = normalized(normals);
}

} // namespace sim::game::car
