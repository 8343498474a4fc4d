#pragma once
#include "src/host/wrappers/ActorWrapper.h"

class HOST_API RBActorWrapper : public ActorWrapper {
public:
	using ActorWrapper::ActorWrapper;

	// Mode 0 is a torque, applied through the body's inertia for this tick.
	void AddTorque(const Vector& torque, unsigned char mode = 0);
	void SetMaxAngularSpeed2(float maxAngularSpeed);
};
