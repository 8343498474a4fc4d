#pragma once
#include "ActorWrapper.h"
#include "ArrayWrapper.h"
#include "BallWrapper.h"

// The current game: its field, cars and balls.
class HOST_API ServerWrapper : public ActorWrapper {
public:
	using ActorWrapper::ActorWrapper;

	bool IsNull() const;
	explicit operator bool() const { return !IsNull(); }

	ArrayWrapper<BallWrapper> GetGameBalls() const;
	void DestroyBalls();
};
