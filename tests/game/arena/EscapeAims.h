#pragma once
#include <cmath>
#include <numbers>
#include <vector>

#include "sim/game/GameState.h"

// Shots at each kind of surface of the standard arena, for tests that send a
// ball or a car at them and check that it stays inside: where to start, which
// way to go, and the point of the surface that way lies on. Written from the
// arena's published figures; each start is inside the field, clear of every
// surface by more than a car or a ball needs, and nothing stands between it
// and its aim (tests/game/arena/EscapeAimsTest.cpp checks both on the mesh).
namespace sim::game::arena::testing {

struct EscapeAim {
	const char* target;
	Vec3 start; // uu
	Vec3 direction; // unit length
	Vec3 aim; // uu, on the surface: the first one met from start along direction
};

inline std::vector<EscapeAim> escapeAims() {
	constexpr float kSide = 4096.0f, kBack = 5120.0f, kCeiling = 2044.0f, kPost = 892.755f, kCrossbar = 642.775f;
	constexpr float kRun = 1500.0f; // from the start to the aim
	const auto unit = [](Vec3 v) {
		const float n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
		return Vec3{v.x / n, v.y / n, v.z / n};
	};
	const auto shot = [&](const char* target, Vec3 aim, Vec3 direction) {
		const Vec3 d = unit(direction);
		return EscapeAim{target, {aim.x - d.x * kRun, aim.y - d.y * kRun, aim.z - d.z * kRun}, d, aim};
	};
	// 45° round a transition of 256: 256 × (1 - cos 45°) from the wall and the floor or ceiling.
	const float round45 = 256.0f * (1.0f - std::numbers::sqrt2_v<float> / 2.0f);
	// The middle of the vertical joint between the +x side wall and the +x+y
	// corner wall: an arc of 512 round a centre 512 from both walls, its
	// middle on the bisector of their normals, (-1, 0) and (-1, -1)/√2.
	const float bisectorX = -0.9238795f, bisectorY = -0.3826834f;
	const float towardsCentre = 512.0f / (1.0f + std::numbers::sqrt2_v<float> / 2.0f);
	const Vec3 joint{kSide + (-1.0f - std::numbers::sqrt2_v<float> / 2.0f) * towardsCentre - bisectorX * 512.0f,
		(kBack - 1152.0f) - std::numbers::sqrt2_v<float> / 2.0f * towardsCentre - bisectorY * 512.0f, 1000.0f};
	return {
		shot("side wall", {kSide, 500.0f, 800.0f}, {1, 0, 0}),
		shot("side wall, aslant", {-kSide, -1000.0f, 600.0f}, {-1, -0.5f, 0.2f}),
		shot("back wall beside a goal", {2000.0f, kBack, 500.0f}, {0, 1, 0}),
		shot("back wall over a goal", {0.0f, -kBack, 1200.0f}, {0, -1, 0.1f}),
		shot("corner wall", {3520.0f, 4544.0f, 700.0f}, {1, 1, 0}),
		shot("corner wall, aslant", {-3400.0f, -4664.0f, 300.0f}, {-1, -0.6f, -0.1f}),
		shot("joint of two walls", joint, {-bisectorX, -bisectorY, 0}),
		shot("floor transition", {-(kSide - round45), 2000.0f, round45}, {-1, 0, -1}),
		shot("ceiling transition", {-1500.0f, kBack - round45, kCeiling - round45}, {0, 1, 1}),
		shot("ceiling", {300.0f, -400.0f, kCeiling}, {0, 0, 1}),
		shot("ceiling, aslant", {-1200.0f, 2500.0f, kCeiling}, {0.5f, 0.3f, 1}),
		shot("post", {kPost, kBack, 300.0f}, {1, 1, 0}),
		shot("post, the other side", {-kPost, kBack, 500.0f}, {-1, 1, 0.2f}),
		shot("post of the other goal", {kPost, -kBack, 450.0f}, {1, -1, 0}),
		shot("crossbar", {200.0f, kBack, kCrossbar}, {0, 1, 0.3f}),
		shot("crossbar of the other goal", {-300.0f, -kBack, kCrossbar}, {0.2f, -1, 0.3f}),
		shot("net, through the mouth", {0.0f, 6000.0f, 300.0f}, {0, 1, 0}),
	};
}

} // namespace sim::game::arena::testing
