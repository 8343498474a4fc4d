/*
 * A car handle: vehicle queries plus reading input, scaling and respawning.
 */
#pragma once
#include "src/host/wrappers/VehicleWrapper.h"

class HOST_API CarWrapper : public VehicleWrapper {
public:
	using VehicleWrapper::VehicleWrapper;

	ControllerInput GetInput() const;
	void SetCarScale(float scale);
	void RespawnInPlace();
};
