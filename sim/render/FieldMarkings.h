#pragma once

// The lines painted on the field (ours: the arena's figures give none), uu.
namespace sim::render {

inline constexpr float kCentreCircleRadius = 1000.0f;
// The box in front of each goal: this far either side of the centre line,
// this deep from the goal line.
inline constexpr float kGoalAreaHalfWidth = 1300.0f;
inline constexpr float kGoalAreaDepth = 1000.0f;

} // namespace sim::render
