/*
 * A ball handle: a rigid-body actor handle with the same constructors.
 */
#pragma once
#include "src/host/wrappers/RBActorWrapper.h"

class HOST_API BallWrapper : public RBActorWrapper {
public:
	using RBActorWrapper::RBActorWrapper;
};
