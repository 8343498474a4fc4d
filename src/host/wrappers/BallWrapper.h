#pragma once
#include "RBActorWrapper.h"

class HOST_API BallWrapper : public RBActorWrapper {
public:
	using RBActorWrapper::RBActorWrapper;
};
