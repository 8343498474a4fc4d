#pragma once
#include "src/host/wrappers/RBActorWrapper.h"

class HOST_API VehicleWrapper : public RBActorWrapper {
public:
	using RBActorWrapper::RBActorWrapper;

	// Velocity along the car's nose; negative while it rolls backwards.
	float GetForwardSpeed() const;
	bool IsOnGround() const;
};
