/*
 * Declares the host's actor handle: a null test, true as a bool when not null, velocity get and
 * set, and rotation.
 */
#pragma once
#include "src/host/wrappers/ObjectWrapper.h"
#include "src/host/wrappers/WrapperStructs.h"

class HOST_API ActorWrapper : public ObjectWrapper {
public:
	using ObjectWrapper::ObjectWrapper;

	bool IsNull() const;
	explicit operator bool() const { return !IsNull(); }

	Vector GetVelocity() const;
	void SetVelocity(Vector velocity);
	Rotator GetRotation() const;
};
