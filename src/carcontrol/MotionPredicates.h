#pragma once

// The driver pushes the way the car already moves (accelerating forwards, or
// reversing while rolling backwards). A zero throttle or speed is neither.
inline bool throttleAlongMotion(float throttle, float forwardSpeed) {
	return (throttle > 0.0f && forwardSpeed > 0.0f) || (throttle < 0.0f && forwardSpeed < 0.0f);
}

// The driver brakes against the motion.
inline bool throttleAgainstMotion(float throttle, float forwardSpeed) {
	return (throttle > 0.0f && forwardSpeed < 0.0f) || (throttle < 0.0f && forwardSpeed > 0.0f);
}
