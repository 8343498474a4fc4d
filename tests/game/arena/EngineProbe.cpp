// engine_probe: the arena's geometry and a second of balls shot at each kind
// of its surfaces, printed bit for bit, so that the builds of two systems can
// be compared (scripts/windows.sh runs the Linux and the Windows one).
#include <btBulletDynamicsCommon.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "sim/game/arena/ArenaCollision.h"
#include "sim/game/arena/StandardArena.h"
#include "tests/game/arena/EscapeAims.h"

namespace {

using namespace sim::game::arena;

// Engine lengths are these uu divided by 50. Gravity, the ball's radius, the start points and the
// speeds are all scaled by it.
constexpr float kUnit = 50.0f;
constexpr btScalar kTick = btScalar(1.0 / 120.0);

// FNV-1a over the bits of the values given.
struct Digest {
	// These are the standard 64-bit FNV offset basis and, below, its prime.
	std::uint64_t value = 14695981039346656037ull;
	void add(const void* data, std::size_t size) {
		const auto* bytes = static_cast<const unsigned char*>(data);
		for (std::size_t i = 0; i < size; ++i) {
			value = (value ^ bytes[i]) * 1099511628211ull;
		}
	}
	// Hashes the float's raw bytes, so two values that compare equal but differ in bits, such as 0
	// and -0, give different digests.
	void add(float f) { add(&f, sizeof f); }
};

std::uint32_t bitsOf(float f) {
	std::uint32_t b = 0;
	std::memcpy(&b, &f, sizeof b);
	return b;
}

} // namespace

int main() {
	const ArenaGeometry geometry = standardArena();
	Digest mesh;
	for (const auto& v : geometry.vertices) {
		mesh.add(v.x);
		mesh.add(v.y);
		mesh.add(v.z);
	}
	// The indices are hashed as raw bytes, after every vertex's coordinates.
	mesh.add(geometry.indices.data(), geometry.indices.size() * sizeof(geometry.indices[0]));
	std::printf("mesh %zu vertices %zu triangles %016" PRIx64 "\n", geometry.vertices.size(), geometry.triangleCount(),
		mesh.value);

	btDefaultCollisionConfiguration configuration;
	btCollisionDispatcher dispatcher(&configuration);
	btDbvtBroadphase broadphase;
	btSequentialImpulseConstraintSolver solver;
	btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
	// -650 uu/s² is -13 engine units/s².
	world.setGravity({0, 0, -650.0f / kUnit});
	// Installed before the arena's collision is built, so the arena's contacts go through
	// ArenaCollision::contactAdded from the first step.
	gContactAddedCallback = &ArenaCollision::contactAdded;
	const ArenaCollision arena(world, geometry);

	// A ball of radius 91.25 uu (1.825 units) and mass 30, with one shape shared by every body.
	btSphereShape ball(91.25f / kUnit);
	btVector3 inertia;
	ball.calculateLocalInertia(30.0f, inertia);
	std::vector<std::unique_ptr<btRigidBody>> balls;
	for (const auto& aim : testing::escapeAims()) {
		auto body = std::make_unique<btRigidBody>(30.0f, nullptr, &ball, inertia);
		const btVector3 start(aim.start.x, aim.start.y, aim.start.z);
		const btVector3 direction(aim.direction.x, aim.direction.y, aim.direction.z);
		body->setWorldTransform(btTransform(btQuaternion::getIdentity(), start / kUnit));
		// 6000 uu/s is 120 units/s along the aim, with a spin about the direction crossed with up.
		body->setLinearVelocity(direction * (6000.0f / kUnit));
		body->setAngularVelocity(direction.cross({0, 0, 1}) * 3.0f);
		body->setRestitution(0.6f);
		body->setFriction(0.35f);
		body->setActivationState(DISABLE_DEACTIVATION);
		// Each ball on its own: they meet the arena, not each other.
		world.addRigidBody(body.get(), 1, 2);
		balls.push_back(std::move(body));
	}
	for (int tick = 1; tick <= 120; ++tick) {
		// With no substeps allowed, each call advances exactly one tick of 1/120 s.
		world.stepSimulation(kTick, 0, kTick);
		// The digest is printed only at ticks 30, 60, 90 and 120.
		if (tick % 30 != 0) {
			continue;
		}
		Digest states;
		for (const auto& b : balls) {
			const btTransform& t = b->getWorldTransform();
			const btQuaternion q = t.getRotation();
			for (const float f : {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(), q.x(), q.y(), q.z(), q.w(),
					 b->getLinearVelocity().x(), b->getLinearVelocity().y(), b->getLinearVelocity().z(),
					 b->getAngularVelocity().x(), b->getAngularVelocity().y(), b->getAngularVelocity().z()}) {
				states.add(f);
			}
		}
		std::printf("tick %d %016" PRIx64 "\n", tick, states.value);
	}
	for (std::size_t i = 0; i < balls.size(); ++i) {
		const btVector3& o = balls[i]->getWorldTransform().getOrigin();
		// Raw bits for an exact comparison, and the position in uu for a reader.
		std::printf("ball %zu %08" PRIx32 " %08" PRIx32 " %08" PRIx32 " (%.3f %.3f %.3f uu)\n", i, bitsOf(o.x()),
			bitsOf(o.y()), bitsOf(o.z()), static_cast<double>(o.x() * kUnit), static_cast<double>(o.y() * kUnit),
			static_cast<double>(o.z() * kUnit));
	}
	// Taken out of the world before the vector frees them, so the world holds no pointer to a
	// freed body.
	for (const auto& b : balls) {
		world.removeRigidBody(b.get());
	}
	return 0;
}
