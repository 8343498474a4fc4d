#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sim/game/GameState.h"
#include "sim/text/Refused.h"

namespace sim::game {

// Faces as triangles: three indices into vertices for each, wound as the
// face was written.
struct TriangleMesh {
	std::vector<Vec3> vertices; // uu
	std::vector<std::uint32_t> indices;
};

// A quad the car crosses; its corners in the order they go round its edge.
struct TrackGate {
	std::array<Vec3, 4> corners; // uu
};

// A track as its file describes it: what the cars drive on and what gives
// the drive its meaning. Units uu, z up.
struct Track {
	// Every face of every object that is not the spawn, a gate or the line.
	TriangleMesh surface;
	Vec3 spawn; // uu: where the car starts
	float spawnYaw = 0.0f; // rotation units: the way it faces there
	// gate_0 (start and finish) first, then the checkpoints in the order
	// they are to be crossed.
	std::vector<TrackGate> gates;
	// The racing line's vertices in order; a closed line ends with its
	// first vertex again. Empty when the file has none.
	std::vector<Vec3> line;
	bool lineClosed = false;
};

// Large enough for a finely modelled track of several kilometres.
inline constexpr std::uintmax_t kMaxTrackFileSize = 64u << 20;

// Reads a Wavefront OBJ track under the host's rules for whole files. A
// file that cannot be a track is refused whole (Refused, with FILE:LINE and
// the reason); nothing of it is kept.
Track readTrackFile(const std::filesystem::path& file);

// The same from text already read; shownName names it in messages.
Track parseTrack(std::string_view text, const std::string& shownName);

} // namespace sim::game
