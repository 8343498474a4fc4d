#include <cmath>

#include "sim/game/VecMath.h"
#include "sim/game/car/CarTick.h"

namespace sim::game::car {

// Each touching wheel's spring and damper push the car along the surface's
// normal at the contact point, in the engine's units (stiffness and damping
// per engine length unit, mass kCarMass), never pulling.
void applySuspension(CarTick& tick) {
	constexpr float k = figures::kUuPerEngineUnit;
	Vec3 dv[4];
	for (std::size_t i = 0; i < tick.wheels.size(); ++i) {
		const WheelContact& w = tick.wheels[i];
		dv[i] = {};
		if (!w.touching) {
			continue;
		}
		const float normalUp = std::fmax(dot(w.normal, tick.axes.up), figures::kSuspensionMinNormalUp);
		const float spring = (w.restLength - w.suspensionLength) / k * figures::kSuspensionStiffness / normalUp;
		const Vec3 pointVelocity = tick.car.velocity + cross(tick.car.angularVelocity, w.offset);
		const float approach = dot(w.normal, pointVelocity) / k; // negative while compressing
		const float damping =
			approach < 0.0f ? figures::kSuspensionDampingCompression : figures::kSuspensionDampingRelaxation;
		const float force = std::fmax((spring - damping * approach) * w.axleScale, 0.0f);
		dv[i] = w.normal * (force / figures::kCarMass * k * tick.dt);
	}
	for (std::size_t i = 0; i < tick.wheels.size(); ++i) {
		if (tick.wheels[i].touching) {
			push(tick, tick.wheels[i].offset, dv[i]);
		}
	}
}

} // namespace sim::game::car
