#include "sim/game/engine/Scene.h"

#include <algorithm>

#include "sim/game/VecMath.h"
#include "sim/game/arena/Spots.h"
#include "sim/game/arena/StandardArena.h"
#include "sim/game/ball/BallSteps.h"
#include "sim/game/car/AfterStep.h"

namespace sim::game::engine {

namespace {

template <class T>
T* stateOf(std::vector<T>& states, std::uint32_t id) {
	for (T& s : states) {
		if (s.id == id) {
			return &s;
		}
	}
	return nullptr;
}

bool isFinite(const CarState& car) {
	const Quat& q = car.orientation;
	return game::isFinite(car.location) && game::isFinite(car.velocity) && game::isFinite(car.angularVelocity)
		&& std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

bool isFinite(const BallState& ball) {
	return game::isFinite(ball.location) && game::isFinite(ball.velocity) && game::isFinite(ball.angularVelocity);
}

// How near two bodies count as touching, engine units (1 uu).
constexpr float kTouchDistance = 0.02f;

} // namespace

Scene::Scene() : Scene(arena::standardArena(), true) {}

Scene::Scene(const arena::ArenaGeometry& layout, bool boostPads)
	: arena_(engine.world(), layout), pads_(figures::kTicksPerSecond), padsOn_(boostPads),
	  ballShape_(figures::kBallRestHeight / figures::kUuPerEngineUnit) {
	engine.knowArena(arena_);
}

Scene::~Scene() {
	cars_.clear();
	for (BallBody& b : balls_) {
		if (b.inWorld) {
			engine.remove(*b.body);
		}
	}
}

car::CarBody& Scene::carBody(const CarState& car) {
	// The cars are visited in the order of their bodies, tick after tick, so
	// the body after the one found last is nearly always the one.
	const std::size_t next = lastCarBody_ + 1 < cars_.size() ? lastCarBody_ + 1 : 0;
	if (next < cars_.size() && cars_[next]->id() == car.id) {
		lastCarBody_ = next;
		return *cars_[next];
	}
	for (std::size_t i = 0; i < cars_.size(); ++i) {
		if (cars_[i]->id() == car.id) {
			lastCarBody_ = i;
			return *cars_[i];
		}
	}
	cars_.push_back(std::make_unique<car::CarBody>(engine, car));
	lastCarBody_ = cars_.size() - 1;
	return *cars_.back();
}

Scene::BallBody* Scene::ballBody(std::uint32_t id) {
	for (BallBody& b : balls_) {
		if (b.id == id) {
			return &b;
		}
	}
	return nullptr;
}

void Scene::followCars(const std::vector<CarState>& cars) {
	// Nearly every tick the cars are the ones of the last, in the same order.
	if (cars.size() == cars_.size()
		&& std::equal(cars.begin(), cars.end(), cars_.begin(),
			[](const CarState& s, const std::unique_ptr<car::CarBody>& b) { return s.id == b->id(); })) {
		return;
	}
	std::erase_if(cars_, [&](const std::unique_ptr<car::CarBody>& b) {
		return std::none_of(cars.begin(), cars.end(), [&](const CarState& s) { return s.id == b->id(); });
	});
	for (const CarState& s : cars) {
		carBody(s);
	}
}

void Scene::followBalls(const std::vector<BallState>& balls) {
	std::erase_if(balls_, [&](BallBody& b) {
		const bool gone = std::none_of(balls.begin(), balls.end(), [&](const BallState& s) { return s.id == b.id; });
		if (gone && b.inWorld) {
			engine.remove(*b.body);
		}
		return gone;
	});
	for (const BallState& s : balls) {
		if (ballBody(s.id) == nullptr) {
			btVector3 inertia;
			ballShape_.calculateLocalInertia(figures::kBallMass, inertia);
			balls_.push_back({s.id, engine.makeBody(Kind::Ball, ballShape_, figures::kBallMass, inertia), s});
		}
	}
}

std::optional<SurfacePoint> Scene::surfaceBelow(Vec3 from, float depth) const {
	btCollisionWorld::ClosestRayResultCallback hit(toEngine(from), toEngine(from - Vec3{0, 0, depth}));
	// As a wheel's ray: the arena's bodies alone.
	hit.m_collisionFilterGroup = kCarGroup;
	hit.m_collisionFilterMask = kArenaGroup;
	arena_.rayTest(engine.world(), hit);
	if (!hit.hasHit()) {
		return std::nullopt;
	}
	return SurfacePoint{fromEngine(hit.m_hitPointWorld), normalized(fromBullet(hit.m_hitNormalWorld))};
}

Rules heldRules(const Rules& rules) {
	Rules held = rules;
	held.gravity = std::clamp(rules.gravity, -figures::kStrongestGravity, figures::kStrongestGravity);
	held.boostModifier = std::clamp(rules.boostModifier, -kLargestBoostModifier, kLargestBoostModifier);
	held.maxSpeed = std::fmin(rules.maxSpeed, figures::kFastestCarSpeed);
	return held;
}

void Scene::prepareCar(CarState& car, const Rules& given) {
	car::CarBody& body = carBody(car);
	body.before = car;
	if (car.demolished) {
		return;
	}
	const Rules rules = heldRules(given);
	// What the car was given between ticks (a command, the plug-in, a drive's
	// row) is held to the game's top speed and spin before anything steps it,
	// as the last tick left it: a car set to 1e20 uu/s goes no farther in its
	// first tick than at its top speed.
	car.velocity = limitLength(car.velocity, rules.maxSpeed);
	car.angularVelocity = limitLength(car.angularVelocity, std::fmin(car.maxAngularSpeed, figures::kFastestCarSpin));
	const CarControls held = car.controls;
	car.controls = car::sanitizedControls(held);
	takeRotation(car);

	car::CarTick tick(car, rules);
	car::castWheels(tick, engine.world(), arena_);
	car.wheelsTouching = tick.touching;
	car.onGround = tick.touching >= figures::kWheelsForGround;
	tick.jumpPressed = car.controls.jump && !car.memory.jumpWasHeld;
	car.memory.jumpWasHeld = car.controls.jump;

	car::updateGroundMemory(tick);
	car::updateHandbrake(tick);
	car::decideBoost(tick);
	car::applySuspension(tick);
	car::applyTyres(tick);
	car::applyStickyForce(tick);
	car::applyAutoRoll(tick);
	car::applyJumps(tick);
	car::applyDodge(tick);
	car::applyAirControl(tick);
	car::applyAirThrottle(tick);
	car::applyBoost(tick);
	car.controls = held;
}

void Scene::loadCar(CarState& car) {
	car::CarBody& body = carBody(car);
	takeRotation(car);
	// A torque added from outside acts through the body's inertia for this
	// step, in the engine's units (the game's scale for it is not published).
	constexpr float k = figures::kUuPerEngineUnit;
	const CarAxes axes = axesOf(car.orientation);
	const Vec3 inertia = car::inertiaOf(car) * (figures::kCarMass / (k * k));
	const Vec3 t = car.pendingTorque;
	const float dt = figures::kTickSeconds;
	car.angularVelocity += axes.forward * (dot(t, axes.forward) / inertia.x * dt)
		+ axes.left * (dot(t, axes.left) / inertia.y * dt) + axes.up * (dot(t, axes.up) / inertia.z * dt);
	car.pendingTorque = {};
	// The car's own work and an added torque go beyond the top speed and
	// spin within a tick, as in the game; but never beyond what the engine
	// can step.
	car.velocity = limitLength(car.velocity, figures::kFastestCarSpeed);
	car.angularVelocity = limitLength(car.angularVelocity, figures::kFastestCarSpin);
	body.load(car);
	body.beforeStep = car;
}

void Scene::respawn(CarState& car) {
	// The team's spots in turn (ours: the game's choice is not published).
	const auto spots = arena::respawnSpots(car.team);
	const arena::CarStart& spot = spots[static_cast<std::size_t>(respawns_++) % spots.size()];
	car.location = spot.location;
	car.velocity = {};
	car.angularVelocity = {};
	car.orientation = quatOf(axesOf(Orientation{0.0f, spot.yaw * kUnitsPerRadian, 0.0f}));
	showRotation(car);
	car.boost = figures::kBoostAtSpawn;
	car.demolished = false;
	car.supersonic = false;
	car.memory = {};
	++car.spawnCount;
}

void Scene::step(std::vector<CarState>& cars, std::vector<BallState>& balls, const Rules& given) {
	const Rules rules = heldRules(given);
	followCars(cars);
	followBalls(balls);
	for (CarState& car : cars) {
		car::CarBody& body = carBody(car);
		if (car.demolished) {
			body.leaveWorld();
			car.memory.respawnSeconds -= figures::kTickSeconds;
			if (car.memory.respawnSeconds > 0.0f) {
				continue;
			}
			respawn(car);
		}
		body.enterWorld();
		loadCar(car);
	}
	for (BallState& ball : balls) {
		BallBody& body = *ballBody(ball.id);
		// After a goal the ball rests in the net, out of play, until kickoff.
		const bool inPlay = ball.ticksUntilKickoff == 0;
		if (inPlay != body.inWorld) {
			inPlay ? engine.add(*body.body, Kind::Ball) : engine.remove(*body.body);
			body.inWorld = inPlay;
		}
		if (!inPlay) {
			ball.velocity = {};
			ball.angularVelocity = {};
			continue;
		}
		// As a car's, whatever the ball was given is held to its top speed
		// and spin before the step.
		ball::limit(ball);
		ball::beforeStep(ball);
		body.before = ball;
		ball::load(ball, *body.body);
	}

	engine.setGravity(rules.gravity);
	for (BallState& ball : balls) {
		BallBody& body = *ballBody(ball.id);
		if (body.inWorld) {
			ball::fallOrSleep(ball, *body.body, engine.world().getGravity());
		}
	}
	engine.step();

	for (CarState& car : cars) {
		car::CarBody& body = carBody(car);
		if (body.inWorld()) {
			body.read(car);
		}
	}
	for (BallState& ball : balls) {
		const BallBody& body = *ballBody(ball.id);
		if (body.inWorld) {
			ball::read(ball, *body.body);
		}
	}
	readContacts(cars, balls);
	takePads(cars);
	for (CarState& car : cars) {
		car::CarBody& body = carBody(car);
		if (car.demolished) {
			body.leaveWorld();
			continue;
		}
		car::advanceTimers(car, figures::kTickSeconds);
		car::updateSupersonic(car, figures::kTickSeconds);
		car::limit(car, rules);
		if (!isFinite(car)) {
			// Should a rule value make the arithmetic overflow, the car keeps
			// its last sound state instead of turning into NaN for good.
			const int unsound = car.unsoundSteps + 1;
			car = body.before;
			car.pendingTorque = {};
			car.unsoundSteps = unsound;
		}
		showRotation(car);
	}
	for (BallState& ball : balls) {
		ball::limit(ball);
		if (!isFinite(ball)) {
			ball = ballBody(ball.id)->before;
		}
	}
}

void Scene::takePads(std::vector<CarState>& cars) {
	if (!padsOn_) {
		return;
	}
	padCars_.clear();
	padCarIndex_.clear();
	for (std::size_t i = 0; i < cars.size(); ++i) {
		if (!cars[i].demolished) {
			padCars_.push_back({cars[i].location, cars[i].boost});
			padCarIndex_.push_back(i);
		}
	}
	for (const arena::PadPickup& taken : pads_.tick(padCars_)) {
		CarState& car = cars[padCarIndex_[taken.car]];
		car.boost = std::fmin(car.boost + taken.boost, figures::kBoostMax);
		++car.padsTaken;
	}
}

void Scene::readContacts(std::vector<CarState>& cars, std::vector<BallState>& balls) {
	for (CarState& car : cars) {
		car.memory.bodyTouching = false;
		car.memory.bodyNormal = {};
	}
	btDispatcher& dispatcher = *engine.world().getDispatcher();
	const int manifolds = dispatcher.getNumManifolds();
	for (int i = 0; i < manifolds; ++i) {
		const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
		const btCollisionObject* a = m.getBody0();
		const btCollisionObject* b = m.getBody1();
		Kind ka = kindOf(*a);
		Kind kb = kindOf(*b);
		// The point nearest to touching, and the normal from b towards a:
		// within a uu, or one the step pushed on to keep the bodies from
		// meeting within it.
		const btManifoldPoint* nearest = nullptr;
		for (int p = 0; p < m.getNumContacts(); ++p) {
			const btManifoldPoint& point = m.getContactPoint(p);
			const bool touching = point.getDistance() <= kTouchDistance || point.getAppliedImpulse() > 0.0f;
			if (touching && (nearest == nullptr || point.getDistance() < nearest->getDistance())) {
				nearest = &point;
			}
		}
		if (nearest == nullptr) {
			continue;
		}
		btVector3 normal = nearest->m_normalWorldOnB;
		btVector3 pointOnA = nearest->getPositionWorldOnA();
		btVector3 pointOnB = nearest->getPositionWorldOnB();
		if (ka > kb) {
			std::swap(a, b);
			std::swap(ka, kb);
			std::swap(pointOnA, pointOnB);
			normal = -normal;
		}
		if (ka == Kind::Arena && kb == Kind::Car) {
			if (CarState* car = stateOf(cars, static_cast<std::uint32_t>(b->getUserIndex2()))) {
				car->memory.bodyTouching = true;
				// From the arena towards the car.
				car->memory.bodyNormal = normalized(car->memory.bodyNormal - fromBullet(normal));
			}
		} else if (ka == Kind::Car && kb == Kind::Ball) {
			CarState* car = stateOf(cars, static_cast<std::uint32_t>(a->getUserIndex2()));
			BallBody* body = nullptr;
			for (BallBody& bb : balls_) {
				if (bb.body.get() == b) {
					body = &bb;
				}
			}
			BallState* ball = body != nullptr ? stateOf(balls, body->id) : nullptr;
			if (car != nullptr && ball != nullptr && !car->demolished) {
				car::giveBallTouch(*car, carBody(*car).beforeStep, *ball, body->before);
			}
		} else if (ka == Kind::Car && kb == Kind::Car) {
			CarState* first = stateOf(cars, static_cast<std::uint32_t>(a->getUserIndex2()));
			CarState* second = stateOf(cars, static_cast<std::uint32_t>(b->getUserIndex2()));
			if (first == nullptr || second == nullptr || first->demolished || second->demolished) {
				continue;
			}
			const Vec3 firstBefore = carBody(*first).beforeStep.velocity;
			const Vec3 secondBefore = carBody(*second).beforeStep.velocity;
			car::bump(*first, firstBefore, *second, secondBefore, fromEngine(pointOnA));
			if (!first->demolished) {
				car::bump(*second, secondBefore, *first, firstBefore, fromEngine(pointOnB));
			}
		}
	}
}

} // namespace sim::game::engine
