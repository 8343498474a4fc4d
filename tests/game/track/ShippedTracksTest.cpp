// The tracks we ship: the committed files are the maker's output, the
// build's root holds them, and each is a track a car can start on and lap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <utility>

#include "sim/game/VecMath.h"
#include "sim/game/track/LapTimer.h"
#include "sim/game/track/TrackFile.h"
#include "tools/trackmaker/ShippedTracks.h"
#include "tests/support/CaseName.h"

namespace {

using sim::game::Track;
using sim::game::Vec3;

std::string contentsOf(const std::filesystem::path& file) {
	std::ifstream in(file, std::ios::binary);
	return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ShippedTracks, CommittedFilesAreTheMakersOutput) {
	const auto tracks = trackmaker::shippedTracks();
	ASSERT_EQ(tracks.size(), 5u);
	for (const trackmaker::ShippedTrack& track : tracks) {
		const auto file = std::filesystem::path(BRANTEL_SOURCE_DIR) / "assets/tracks" / (track.name + ".obj");
		EXPECT_TRUE(contentsOf(file) == trackmaker::objText(track.model, track.header))
			<< file << " is out of date: ninja make-tracks";
	}
}

// Whether the triangle lies under (or over) the point, seen from above.
bool underOf(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
	const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
	if (std::fabs(area) < 1e-6f) {
		return false;
	}
	const float wa = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) / area;
	const float wb = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) / area;
	return wa >= 0 && wb >= 0 && 1.0f - wa - wb >= 0;
}

// How far below from a point the surface is, straight down; infinity when
// nothing is under it.
float dropBelow(const Track& track, Vec3 from) {
	float best = std::numeric_limits<float>::infinity();
	const auto& m = track.surface;
	for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
		const Vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
		const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
		if (std::fabs(area) < 1e-6f) {
			continue;
		}
		const float wa = ((b.x - from.x) * (c.y - from.y) - (b.y - from.y) * (c.x - from.x)) / area;
		const float wb = ((c.x - from.x) * (a.y - from.y) - (c.y - from.y) * (a.x - from.x)) / area;
		const float wc = 1.0f - wa - wb;
		if (wa < 0 || wb < 0 || wc < 0) {
			continue;
		}
		const float drop = from.z - (wa * a.z + wb * b.z + wc * c.z);
		if (drop >= 0.0f) {
			best = std::min(best, drop);
		}
	}
	return best;
}

double lengthOf(const std::vector<Vec3>& line) {
	double total = 0.0;
	for (std::size_t i = 0; i + 1 < line.size(); ++i) {
		total += length(line[i + 1] - line[i]);
	}
	return total;
}

class ShippedTrack : public ::testing::TestWithParam<const char*> {
protected:
	void SetUp() override {
		const auto file = std::filesystem::path(BRANTEL_BUILD_ROOT) / "tracks" / (std::string(GetParam()) + ".obj");
		ASSERT_NO_THROW(track_ = sim::game::readTrackFile(file));
	}
	std::optional<Track> track_;
};

TEST_P(ShippedTrack, IsALoopACarStartsOn) {
	EXPECT_TRUE(track_->lineClosed);
	EXPECT_GE(track_->gates.size(), 3u);
	// The car's origin rests 17 over the surface: the surface is just
	// under a point 100 over the spawn.
	EXPECT_LE(dropBelow(*track_, track_->spawn + Vec3{0, 0, 100}), 120.0f);
	// The spawn is on the line and faces along it.
	EXPECT_LT(length(track_->line.front() - track_->spawn), 20.0f);
	const Vec3 along = track_->line[1] - track_->line[0];
	EXPECT_NEAR(track_->spawnYaw, std::atan2(along.y, along.x) * 32768.0f / 3.14159265f, 1.0f);
}

// One piece of road: no face without an area, and no edge gone along the
// same way by two faces, so that none is shared by more than two and each
// face is wound as its neighbours; the face under the spawn is wound
// counter-clockwise seen from above, so all face where the car drives, as
// the arena's faces do.
TEST_P(ShippedTrack, ItsSurfaceIsOnePieceFacingTheCar) {
	const auto& m = track_->surface;
	std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
	std::size_t slivers = 0;
	std::optional<Vec3> underSpawn;
	for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
		const Vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
		const Vec3 normal = cross(b - a, c - a);
		slivers += length(normal) / 2.0f < 1.0f ? 1 : 0;
		for (int k = 0; k < 3; ++k) {
			++edges[{m.indices[i + k], m.indices[i + (k + 1) % 3]}];
		}
		if (underOf(track_->spawn, a, b, c)) {
			underSpawn = normal;
		}
	}
	EXPECT_EQ(slivers, 0u);
	int sameWay = 0;
	for (const auto& [edge, count] : edges) {
		sameWay += count > 1 ? 1 : 0;
	}
	EXPECT_EQ(sameWay, 0);
	ASSERT_TRUE(underSpawn);
	EXPECT_GT(underSpawn->z, 0.0f);
}

// Driven twice round along its racing line, a car crosses every gate the way
// it faces, in order, once a lap, and finishes one lap.
TEST_P(ShippedTrack, ItsLineCrossesTheGatesInOrder) {
	sim::game::LapTimer timer(track_->gates);
	std::vector<int> crossed;
	for (int round = 0; round < 2; ++round) {
		for (std::size_t i = 0; i + 1 < track_->line.size(); ++i) {
			for (const auto& c : timer.tick(track_->line[i], track_->line[i + 1])) {
				crossed.push_back(c.gate);
			}
		}
	}
	std::vector<int> want;
	for (int round = 0; round < 2; ++round) {
		for (int g = 0; g < static_cast<int>(track_->gates.size()); ++g) {
			want.push_back(g);
		}
	}
	EXPECT_EQ(crossed, want);
	EXPECT_EQ(timer.laps(), 1);
}

INSTANTIATE_TEST_SUITE_P(Tracks, ShippedTrack, ::testing::Values("hill", "banked", "wallride", "ramp", "circuit"),
	[](const auto& row) { return test_names::caseName(row.param); });

TEST(ShippedTracks, TheCircuitIsAboutAKilometre) {
	const Track circuit =
		sim::game::readTrackFile(std::filesystem::path(BRANTEL_BUILD_ROOT) / "tracks" / "circuit.obj");
	const double length = lengthOf(circuit.line);
	EXPECT_GE(length, 90000.0);
	EXPECT_LE(length, 110000.0);
	EXPECT_GE(circuit.gates.size(), 7u);
}

} // namespace
