#pragma once
#include "src/host/wrappers/ActorWrapper.h"
#include "src/host/wrappers/ArrayWrapper.h"
#include "src/host/wrappers/BallWrapper.h"

// The current game: its field, cars and balls.
class HOST_API ServerWrapper : public ActorWrapper {
public:
	using ActorWrapper::ActorWrapper;

	bool IsNull() const;
	explicit operator bool() const { return !IsNull(); }

	ArrayWrapper<BallWrapper> GetGameBalls() const;
	void DestroyBalls();
};
