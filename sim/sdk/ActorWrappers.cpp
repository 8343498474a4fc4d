// What plug-ins call on cars, balls and other actors of the simulated game.
#include <cmath>

#include "sim/game/Figures.h"
#include "sim/host/Host.h"
#include "sim/sdk/Handles.h"
#include "src/host/wrappers/ActorWrapper.h"
#include "src/host/wrappers/CarWrapper.h"
#include "src/host/wrappers/RBActorWrapper.h"
#include "src/host/wrappers/VehicleWrapper.h"

using sim::Host;
using sim::trace::Trace;
namespace handles = sim::handles;

namespace {

// A vector with any NaN or infinite component fails this check, and each setter then counts the
// value as refused instead of writing it into the car or ball.
bool finite(const Vector& v) {
	return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}
sim::game::Vec3 toVec3(const Vector& v) {
	return {v.X, v.Y, v.Z};
}
Vector toVector(const sim::game::Vec3& v) {
	return {v.x, v.y, v.z};
}

using Access = Host::WorldAccess;

// Runs f on the car or ball the handle names; false when it is gone.
template <class F>
bool withBody(std::uintptr_t address, Access access, F&& f) {
	// The lambda answers true only when the handle's kind is Car or Ball and resolve finds a live
	// object with its id; f runs at most once, on that object's own fields.
	return Host::get().withWorldFor(access, [&](sim::game::Arena& arena) {
		switch (handles::kindOf(address)) {
		case handles::Kind::Car:
			if (auto* car = handles::resolve(arena.cars(), address)) {
				// A car passes itself as the third argument so f can reach car-only fields; a ball
				// passes a null CarState pointer, so f must cope with either.
				f(car->location, car->velocity, static_cast<sim::game::CarState*>(car));
				return true;
			}
			return false;
		case handles::Kind::Ball:
			if (auto* ball = handles::resolve(arena.balls(), address)) {
				f(ball->location, ball->velocity, static_cast<sim::game::CarState*>(nullptr));
				return true;
			}
			return false;
		// None, GameState and any other kind have no body in the arena, so the handle counts as
		// gone.
		default:
			return false;
		}
	});
}

template <class F>
bool withCar(std::uintptr_t address, Access access, F&& f) {
	// The kind is checked before any world access is asked for, so a ball or game-state handle
	// returns false without touching the world.
	if (handles::kindOf(address) != handles::Kind::Car) {
		return false;
	}
	return Host::get().withWorldFor(access, [&](sim::game::Arena& arena) {
		auto* car = handles::resolve(arena.cars(), address);
		if (!car) {
			return false;
		}
		f(*car);
		return true;
	});
}

// Rounds to the nearest whole unit and clamps to int: 2.5f gives 3, -2.5f gives -3, 1e10f gives
// INT_MAX.
int toRotationUnits(float units) {
	const float r = std::round(units);
	// The comparisons are negated so that NaN fails both tests at the first one and yields
	// INT_MIN; 2147483648.0f is 2^31 exactly, so every rounded value at or beyond it clamps.
	if (!(r > -2147483648.0f)) {
		return std::numeric_limits<int>::min();
	}
	if (!(r < 2147483648.0f)) {
		return std::numeric_limits<int>::max();
	}
	return static_cast<int>(r);
}

} // namespace

bool ActorWrapper::IsNull() const {
	bool exists = false;
	// A game-state handle has no body, so it exists exactly while the host has a game state; for
	// other kinds the empty lambda only tests whether withBody resolves the handle.
	if (handles::kindOf(memory_address) == handles::Kind::GameState) {
		exists = Host::get().hasGameState();
	} else {
		exists = withBody(memory_address, Access::Read, [](auto&, auto&, auto*) {});
	}
	SIM_TRACE_READ("IsNull", {}, !exists);
	return !exists;
}

Vector ActorWrapper::GetVelocity() const {
	Vector out;
	// For a stale or non-body handle out stays the default-constructed Vector.
	withBody(memory_address, Access::Read, [&](auto&, auto& velocity, auto*) { out = toVector(velocity); });
	SIM_TRACE_READ("GetVelocity", {}, out);
	return out;
}

void ActorWrapper::SetVelocity(Vector velocity) {
	SIM_TRACE_CALL("SetVelocity", {velocity});
	if (!finite(velocity)) {
		return Host::get().countRefusedValue("SetVelocity");
	}
	withBody(memory_address, Access::Write, [&](auto&, auto& v, auto*) { v = toVec3(velocity); });
}

Rotator ActorWrapper::GetRotation() const {
	Rotator out;
	// Only cars carry pitch, yaw and roll; a ball or stale handle gives the default Rotator.
	withCar(memory_address, Access::Read, [&](sim::game::CarState& car) {
		out = {toRotationUnits(car.pitch), toRotationUnits(car.yaw), toRotationUnits(car.roll)};
	});
	SIM_TRACE_READ("GetRotation", {}, out);
	return out;
}

void RBActorWrapper::AddTorque(const Vector& torque, unsigned char mode) {
	SIM_TRACE_CALL("AddTorque", {torque, mode});
	if (!finite(torque)) {
		return Host::get().countRefusedValue("AddTorque");
	}
	// Torque is added to pendingTorque rather than replacing it, so several calls before it is
	// used sum up.
	withCar(memory_address, Access::Write, [&](sim::game::CarState& car) {
		car.pendingTorque.x += torque.X;
		car.pendingTorque.y += torque.Y;
		car.pendingTorque.z += torque.Z;
	});
}

void RBActorWrapper::SetMaxAngularSpeed2(float maxAngularSpeed) {
	SIM_TRACE_CALL("SetMaxAngularSpeed2", {maxAngularSpeed});
	// Zero is accepted; a negative, NaN or infinite value is refused and the car keeps its limit.
	if (!std::isfinite(maxAngularSpeed) || maxAngularSpeed < 0.0f) {
		return Host::get().countRefusedValue("SetMaxAngularSpeed2");
	}
	withCar(memory_address, Access::Write, [&](sim::game::CarState& car) { car.maxAngularSpeed = maxAngularSpeed; });
}

float VehicleWrapper::GetForwardSpeed() const {
	float out = 0.0f;
	withCar(memory_address, Access::Read, [&](sim::game::CarState& car) { out = sim::game::forwardSpeed(car); });
	SIM_TRACE_READ("GetForwardSpeed", {}, out);
	return out;
}

bool VehicleWrapper::IsOnGround() const {
	bool out = false;
	withCar(memory_address, Access::Read, [&](sim::game::CarState& car) { out = car.onGround; });
	SIM_TRACE_READ("IsOnGround", {}, out);
	return out;
}

ControllerInput CarWrapper::GetInput() const {
	ControllerInput out;
	withCar(memory_address, Access::Read, [&](sim::game::CarState& car) {
		const auto& c = car.controls;
		out.Throttle = c.throttle;
		out.Steer = c.steer;
		out.Pitch = c.pitch;
		out.Yaw = c.yaw;
		out.Roll = c.roll;
		out.Jump = c.jump;
		out.HoldingBoost = c.boost;
		// HoldingBoost and ActivateBoost both mirror the single boost control.
		out.ActivateBoost = c.boost;
		out.Handbrake = c.handbrake;
	});
	// The long text is only built when reads are traced, so an untraced GetInput does no
	// formatting.
	if (Trace::get().reads()) {
		SIM_TRACE_READ("GetInput", {},
			std::string("throttle ") + sim::trace::formatFloat(out.Throttle) + " steer "
				+ sim::trace::formatFloat(out.Steer) + " pitch " + sim::trace::formatFloat(out.Pitch) + " yaw "
				+ sim::trace::formatFloat(out.Yaw) + " roll " + sim::trace::formatFloat(out.Roll) + " jump "
				+ (out.Jump ? "1" : "0") + " boost " + (out.HoldingBoost ? "1" : "0") + " handbrake "
				+ (out.Handbrake ? "1" : "0"));
	}
	return out;
}

void CarWrapper::SetCarScale(float scale) {
	SIM_TRACE_CALL("SetCarScale", {scale});
	if (!std::isfinite(scale)) {
		return Host::get().countRefusedValue("SetCarScale");
	}
	// Checked after finiteness so the message can print the number: 0, -1 or anything above
	// kLargestCarScale is refused with the accepted range.
	if (scale <= 0.0f || scale > sim::game::figures::kLargestCarScale) {
		return Host::get().countRefusedValue("SetCarScale",
			sim::trace::formatFloat(scale) + " is not a car scale the game holds (above 0, at most "
				+ sim::trace::formatFloat(sim::game::figures::kLargestCarScale) + "); the car keeps its size");
	}
	withCar(memory_address, Access::Write, [&](sim::game::CarState& car) { car.scale = scale; });
}

void CarWrapper::RespawnInPlace() {
	SIM_TRACE_CALL("RespawnInPlace", {});
	// Motion and pending torque are cleared and spawnCount bumped; location and rotation are left
	// as they are.
	const bool respawned = withCar(memory_address, Access::Write, [](sim::game::CarState& car) {
		car.velocity = {};
		car.angularVelocity = {};
		car.pendingTorque = {};
		++car.spawnCount;
	});
	// The game tells of the spawn on its next tick, as it does for any spawn.
	if (respawned) {
		// The event is queued only when the handle resolved, so a stale car handle raises no
		// spawn.
		Host::get().queueEvent(sim::kEventSetPlayerData);
	}
}
