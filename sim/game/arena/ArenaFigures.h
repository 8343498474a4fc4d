#pragma once
#include <array>
#include <numbers>

// The standard arena's figures: its shape, its surface, the boost pads, the
// spots cars start from and the goal line. Units: uu, s, rad; world frame z
// up, yaw 0 along +x, team 0 (blue) defending the goal at -y. A figure with
// no tag is measured in the game or is the game's own; (O) marks what is ours
// to choose, (S) a public simulator's fit.
namespace sim::game::arena::figures {

// The engine's length unit in uu (S): the engine's default margins and
// contact thresholds are then about 2 uu and 1 uu.
inline constexpr float kUuPerEngineUnit = 50.0f;

// The field: floor, walls and ceiling.
inline constexpr float kFloorZ = 0.0f;
inline constexpr float kSideWallX = 4096.0f; // x = ±
inline constexpr float kBackWallY = 5120.0f; // y = ±, the goal lines
inline constexpr float kCornerWallSum = 8064.0f; // the 45° corner walls, |x| + |y| =
inline constexpr float kCeilingZ = 2044.0f;
// Floor to every wall: about 256 uu, "not circular"; circular is ours (O).
inline constexpr float kFloorTransitionRadius = 256.0f;
// The vertical joints where the walls meet (O): twice the floor's, so that
// the floor transition runs round a joint as a smooth ring.
inline constexpr float kWallJointRadius = 512.0f;
// Walls to the ceiling (O): as the floor's.
inline constexpr float kCeilingTransitionRadius = 256.0f;

// The goals, one in each back wall, centred on x = 0.
inline constexpr float kGoalHalfWidth = 892.755f; // the posts' inner faces at x = ±
inline constexpr float kGoalHeight = 642.775f; // the crossbar's lower face
inline constexpr float kGoalBackY = 6000.0f; // the net at y = ± (880 deep)
// The goal's inside is a plain box (O): side walls, roof and net, no
// transitions; the posts and the crossbar are the mouth's square edges. The
// floor transition along the back wall ends at a post in a flat face in the
// plane of the goal's side wall.

// A goal is scored when the ball's centre is beyond |y| = this + its radius (S).
inline constexpr float kGoalScoredY = 5124.25f;

// The surface against everything (S).
inline constexpr float kSurfaceFriction = 0.6f;
inline constexpr float kSurfaceRestitution = 0.3f;

// How finely the curved parts are cut into triangles (O): each transition
// and each joint in steps of 90° / 16 or 45° / 8 (a 256 uu arc is then at
// most 0.31 uu inside its chords), flat and straight runs in pieces of at
// most 256 uu.
inline constexpr int kTransitionSteps = 16;
inline constexpr int kJointSteps = 8;
inline constexpr float kLongestPiece = 256.0f;

// Boost pads, on the floor.
struct PadKind {
	float amount; // boost given, at most what fills the tank to kFullTank
	float respawnSeconds; // from taken to back
	float radius; // the car's centre within this horizontally...
	float height; // ...and below this
};
inline constexpr PadKind kBigPad{100.0f, 10.0f, 208.0f, 168.0f};
inline constexpr PadKind kSmallPad{12.0f, 4.0f, 144.0f, 165.0f};
inline constexpr float kFullTank = 100.0f; // a full car takes no pad (S)

struct PadSpot {
	float x;
	float y;
};
inline constexpr std::array<PadSpot, 6> kBigPads{{{-3584.0f, 0.0f}, {3584.0f, 0.0f}, {-3072.0f, -4096.0f},
	{3072.0f, -4096.0f}, {-3072.0f, 4096.0f}, {3072.0f, 4096.0f}}};
inline constexpr std::array<PadSpot, 28> kSmallPads{{{0.0f, -4240.0f}, {0.0f, 4240.0f}, //
	{-1792.0f, -4184.0f}, {1792.0f, -4184.0f}, {-1792.0f, 4184.0f}, {1792.0f, 4184.0f}, //
	{-940.0f, -3308.0f}, {940.0f, -3308.0f}, {-940.0f, 3308.0f}, {940.0f, 3308.0f}, //
	{0.0f, -2816.0f}, {0.0f, 2816.0f}, //
	{-3584.0f, -2484.0f}, {3584.0f, -2484.0f}, {-3584.0f, 2484.0f}, {3584.0f, 2484.0f}, //
	{-1788.0f, -2300.0f}, {1788.0f, -2300.0f}, {-1788.0f, 2300.0f}, {1788.0f, 2300.0f}, //
	{-2048.0f, -1036.0f}, {2048.0f, -1036.0f}, {-2048.0f, 1036.0f}, {2048.0f, 1036.0f}, //
	{0.0f, -1024.0f}, {0.0f, 1024.0f}, //
	{-1024.0f, 0.0f}, {1024.0f, 0.0f}}};

// Where cars start, for the blue team (team 0); the orange team's spots are
// these turned half a turn about the centre.
struct CarSpot {
	float x;
	float y;
	float yaw;
};
inline constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;
// Kickoff, on the floor.
inline constexpr std::array<CarSpot, 5> kKickoffSpots{
	{{-2048.0f, -2560.0f, 0.5f * kQuarterTurn}, {2048.0f, -2560.0f, 1.5f * kQuarterTurn},
		{-256.0f, -3840.0f, kQuarterTurn}, {256.0f, -3840.0f, kQuarterTurn}, {0.0f, -4608.0f, kQuarterTurn}}};
// After a demolition, at this height.
inline constexpr std::array<CarSpot, 4> kRespawnSpots{{{-2304.0f, -4608.0f, kQuarterTurn},
	{-2688.0f, -4608.0f, kQuarterTurn}, {2304.0f, -4608.0f, kQuarterTurn}, {2688.0f, -4608.0f, kQuarterTurn}}};
inline constexpr float kRespawnZ = 36.0f;

} // namespace sim::game::arena::figures
