// Track files: what a good one gives, and every kind of bad one refused with
// the line it is about.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>

#include "sim/game/track/LapTimer.h"
#include "sim/game/track/TrackFile.h"

namespace {

using sim::game::readTrackFile;
using sim::game::Track;

// Each test gets a folder of its own under the system's temporary directory, made before the test
// and deleted with everything in it afterwards.
class TrackFiles : public ::testing::Test {
protected:
	void SetUp() override {
		// The random suffix keeps two runs at once from writing into one folder;
		// create_directories does not fail if the folder is already there.
		folder_ = std::filesystem::temp_directory_path() / ("brantel-tracks-" + std::to_string(std::random_device{}()));
		std::filesystem::create_directories(folder_);
	}
	// remove_all also takes what tests leave besides written files, such as the named pipe and the
	// subfolder made below.
	void TearDown() override { std::filesystem::remove_all(folder_); }

	// Writes the text byte for byte, so CRLF line ends reach the reader as written; the stream is
	// a temporary, closed at the end of its statement, so the file is complete before its path is
	// returned.
	std::filesystem::path write(const std::string& name, const std::string& text) {
		const auto file = folder_ / name;
		std::ofstream(file, std::ios::binary) << text;
		return file;
	}

	std::filesystem::path folder_;
};

// What reading the file is refused with; "" when it is a track.
std::string refusalOf(const std::filesystem::path& file) {
	// Only sim::Refused is caught: any other exception escapes and fails the test, and a file that
	// reads as a track gives the empty string.
	try {
		readTrackFile(file);
	} catch (const sim::Refused& e) {
		return e.what();
	}
	return "";
}

// A road, a spawn and a gate: what every bad case below starts from, so
// that each one holds exactly one fault.
const std::string kRoad = "o road\n"
						  "v 0 -500 0\n"
						  "v 4000 -500 0\n"
						  "v 4000 500 0\n"
						  "v 0 500 0\n"
						  "f 1 2 3 4\n"; // lines 1-6
// Seventeen above the road at z 0, facing along +x; it has no face, so the surface is only the
// road's square.
const std::string kSpawn = "o spawn\n"
						   "v 100 0 17\n"
						   "v 200 0 17\n"; // lines 7-9, vertices 5-6
// Its face uses relative indices, the last four vertices before it, so it stays right wherever it
// is placed, as in kRoad + kGate0, where its vertices are 5-8.
const std::string kGate0 = "o gate_0\n"
						   "v 1000 -500 0\n"
						   "v 1000 500 0\n"
						   "v 1000 500 300\n"
						   "v 1000 -500 300\n"
						   "f -4 -3 -2 -1\n"; // lines 10-15, vertices 7-10

// The same upright gate as kGate0 at another x; std::to_string writes six decimals, so 2000
// becomes "2000.000000", which the reader must accept as a number.
std::string quad(const std::string& name, float x) {
	const std::string at = std::to_string(x);
	return "o " + name + "\nv " + at + " -500 0\nv " + at + " 500 0\nv " + at + " 500 300\nv " + at
		+ " -500 300\nf -4 -3 -2 -1\n";
}

// what names the case in test names and printouts; message is compared after the path and a colon,
// so it begins with the line it is about.
struct BadFile {
	const char* what;
	std::string text;
	std::string message; // after "FILE:"
};

// gtest finds this through argument-dependent lookup and prints only the label, not the whole file
// text, when a case fails.
void PrintTo(const BadFile& bad, std::ostream* out) {
	*out << bad.what;
}

// Joins the folder fixture to a BadFile parameter, so each case writes bad.obj into a fresh
// folder.
class BadTrackFiles : public TrackFiles, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadTrackFiles, AreRefusedNamingTheLine) {
	const BadFile& bad = GetParam();
	const auto file = write("bad.obj", bad.text);
	// The refusal must be exactly the path as written, a colon and the message; a file read as a
	// track gives "" and fails here too.
	EXPECT_EQ(refusalOf(file), file.string() + ":" + bad.message);
}

// n vertices and one face through all of them, the face on line n + 1; y = i*i % 7 keeps the
// corners off one straight line, so only the count is wrong. For example, i = 1..4 give y = 1, 4,
// 2, 2.
std::string manyCorners(int n) {
	std::string text;
	std::string face = "f";
	for (int i = 1; i <= n; ++i) {
		text += "v " + std::to_string(i) + " " + std::to_string(i * i % 7) + " 0\n";
		face += " " + std::to_string(i);
	}
	return text + face + "\n";
}

INSTANTIATE_TEST_SUITE_P(Table, BadTrackFiles,
	::testing::Values(BadFile{"another format", "solid road\n  facet normal 0 0 1\n",
						  "1: not an OBJ line: \"solid road\""},
		BadFile{"a statement OBJ does not have", kRoad + "t crease 2/1/0 1 2\n" + kSpawn + kGate0,
			"7: not an OBJ line: \"t crease 2/1/0 1 2\""},
		BadFile{"a NUL byte", kRoad + kSpawn + std::string("# \0\n", 4) + kGate0, "10: not an OBJ file: a NUL byte"},
		BadFile{"nothing at all", "",
			"1: no faces: a track needs a surface, faces of objects other than spawn, gate_N and line"},
		BadFile{"only named objects have faces", kSpawn + kGate0,
			"9: no faces: a track needs a surface, faces of objects other than spawn, gate_N and line"},
		BadFile{"a word for a number", "o road\nv 0 0 0\nv 1 0 x0\n", "3: bad number \"x0\""},
		BadFile{"a number with something after it", "v 0 0 0\nv 1.5e3 2.0.1 0\n", "2: bad number \"2.0.1\""},
		BadFile{"a number of two signs", "v 0 +-1 0\n", "1: bad number \"+-1\""},
		BadFile{"a number beyond a float", "v 1e39 0 0\n", "1: bad number \"1e39\""},
		BadFile{"not a number", kRoad + "vn nan 0 1\n", "7: bad number \"nan\""},
		BadFile{"a vertex of two numbers", "v 0 0 0\nv 1 2\n",
			"2: a vertex is three numbers, x y z (a weight or a colour may follow)"},
		BadFile{"a face of two corners", "v 0 0 0\nv 1 0 0\nf 1 2\n",
			"3: a face needs at least 3 vertices, this one has 2"},
		BadFile{"a face of more corners than the reader counts", manyCorners(256),
			"257: a face of 256 corners: at most 255 are read"},
		BadFile{"a vertex not defined yet", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 4\nv 0 1 0\n",
			"4: vertex 4 is not defined before this line (3 so far)"},
		BadFile{"a relative vertex before the first", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf -1 -2 -4\n",
			"4: vertex -4 is not defined before this line (3 so far)"},
		BadFile{"vertex 0", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 0 1 2\n",
			"4: bad vertex reference \"0\": a vertex number, not 0, as v, v/vt, v/vt/vn or v//vn"},
		BadFile{"a texture reference left empty", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/ 2 3\n",
			"4: bad vertex reference \"1/\": a vertex number, not 0, as v, v/vt, v/vt/vn or v//vn"},
		BadFile{"an index beyond an int", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/99999999999 2 3\n",
			"4: bad vertex reference \"1/99999999999\": a vertex number, not 0, as v, v/vt, v/vt/vn or v//vn"},
		BadFile{"a gate of three corners", kRoad + kSpawn + "o gate_0\nv 1 0 0\nv 1 1 0\nv 1 1 1\nf -3 -2 -1\n",
			"14: gate_0 is not a quad: its face has 3 corners"},
		BadFile{"a gate of two faces",
			kRoad + kSpawn + "o gate_0\nv 1 0 0\nv 1 1 0\nv 1 1 1\nv 1 0 1\nf -4 -3 -2\nf -4 -2 -1\n",
			"16: gate_0 is not a quad: a gate is one face of four corners, it has 2 faces"},
		BadFile{"a gate of bare vertices", kRoad + kSpawn + "o gate_0\nv 1 0 0\nv 1 1 0\nv 1 1 1\nv 1 0 1\n",
			"10: gate_0 is not a quad: a gate is one face of four corners, it has none"},
		BadFile{"a gate along a line", kRoad + kSpawn + "o gate_0\nv 1 0 0\nv 1 1 0\nv 1 2 0\nv 1 3 0\nf -4 -3 -2 -1\n",
			"15: gate_0 is not a quad: its corners enclose no area"},
		BadFile{"a gate folded in", kRoad + kSpawn + "o gate_0\nv 0 0 0\nv 4 0 0\nv 1 1 0\nv 0 4 0\nf -4 -3 -2 -1\n",
			"15: gate_0 is not a quad: its corners do not go round a convex quad"},
		BadFile{"a checkpoint missing", kRoad + kSpawn + kGate0 + quad("gate_2", 2000),
			"16: gate_2 but no gate_1: gates are numbered from gate_0 without a gap"},
		BadFile{"no start line", kRoad + kSpawn + quad("gate_1", 2000),
			"10: gate_1 but no gate_0: gates are numbered from gate_0 without a gap"},
		BadFile{"a gate named twice", kRoad + kSpawn + kGate0 + quad("gate_0", 2000),
			"16: a second object named gate_0 (the first is at line 10)"},
		BadFile{"a gate's number with a leading zero", kRoad + kSpawn + kGate0 + quad("gate_01", 2000),
			"16: \"gate_01\" is not a gate's name: gate_ and a number, as gate_0, gate_1, ..."},
		BadFile{"no spawn", kRoad + kGate0 + "# end\n",
			"13: no spawn: an object named spawn whose first vertex is where the car starts, its second the way it faces"},
		BadFile{"a spawn of one vertex", kRoad + "o spawn\nv 100 0 17\n" + kGate0,
			"7: the spawn needs two vertices, where the car starts and the way it faces; it has 1"},
		BadFile{"a spawn facing straight up", kRoad + "o spawn\nv 100 0 17\nv 100 0 117\nl -2 -1\n" + kGate0,
			"7: the spawn's second vertex is straight above or below its first: it gives no way to face"},
		BadFile{"two spawns", kRoad + kSpawn + kGate0 + kSpawn,
			"16: a second object named spawn (the first is at line 7)"},
		BadFile{"a line of faces only", kRoad + kSpawn + kGate0 + "o line\nv 0 0 0\nv 1 0 0\nv 1 1 0\nf -3 -2 -1\n",
			"16: the line has no l elements: the racing line is a polyline"},
		BadFile{"a line in two pieces",
			kRoad + kSpawn + kGate0 + "o line\nv 0 0 0\nv 1 0 0\nv 2 0 0\nv 3 0 0\nl 11 12\nl 13 14\n",
			"22: the line breaks here: this element starts at vertex 13, the line before it ends at vertex 12"},
		BadFile{"a vertex beyond the track's reach", kRoad + kSpawn + kGate0 + "o far\nv 0 0 0\nv 0 1 0\nv 2e6 0 0\n",
			"19: the vertex lies beyond 1000000 uu of the origin: a track's coordinates lie within it"},
		BadFile{"a vertex near the float limit", "v -3e38 0 0\n",
			"1: the vertex lies beyond 1000000 uu of the origin: a track's coordinates lie within it"},
		BadFile{"a racing line of no length", kRoad + kSpawn + kGate0 + "o line\nv 500 0 0\nv 500 0 0\nl -2 -1 -2\n",
			"16: the racing line has no length: its vertices all lie on one point"},
		BadFile{"a spawn beneath the surface", kRoad + "o spawn\nv 100 0 -17\nv 200 0 -17\n" + kGate0,
			"7: the spawn is beneath the surface: no face lies straight below it within 500 uu"},
		BadFile{"a spawn off the road", kRoad + "o spawn\nv 5000 0 17\nv 5100 0 17\n" + kGate0,
			"7: the spawn is off the surface: no face lies straight below it within 500 uu"},
		BadFile{"a spawn high over the road", kRoad + "o spawn\nv 100 0 900\nv 200 0 900\n" + kGate0,
			"7: the spawn is off the surface: no face lies straight below it within 500 uu"}),
	[](const ::testing::TestParamInfo<BadFile>& param) {
		// Test names may hold only letters, digits and underscores, so every other character of
		// what becomes '_'; two labels that differ only in such characters would give the same
		// name.
		std::string name;
		for (const char c : std::string(param.param.what)) {
			name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
		}
		return name;
	});

// A path that is not a regular file is refused for what it is, before any read.
TEST_F(TrackFiles, WhatIsNoFileIsRefusedWithoutReadingIt) {
	const auto missing = folder_ / "missing.obj";
	// The message ends in the system's text for the failed open.
	EXPECT_EQ(refusalOf(missing), "cannot open " + missing.string() + ": No such file or directory");

	std::filesystem::create_directory(folder_ / "folder.obj");
	EXPECT_EQ(refusalOf(folder_ / "folder.obj"), (folder_ / "folder.obj").string() + " is a folder, not a file");

	// Nobody writes to the pipe: a blocking open would hang here.
	const auto pipe = folder_ / "pipe.obj";
	// If the pipe cannot be made the test stops here, rather than going on to the check below with
	// a missing path, which would give the no-such-file message instead.
	ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
	EXPECT_EQ(refusalOf(pipe), pipe.string() + " is not a regular file");
}

// EXPECT_FLOAT_EQ allows only a few units in the last place, so despite its name this asks for the
// values as written, with each component checked and reported on its own.
void expectNear(sim::game::Vec3 got, sim::game::Vec3 want) {
	EXPECT_FLOAT_EQ(got.x, want.x);
	EXPECT_FLOAT_EQ(got.y, want.y);
	EXPECT_FLOAT_EQ(got.z, want.z);
}

// The manual's example (docs/tracks.md), as a player would write it by hand.
TEST_F(TrackFiles, TheMinimalExampleIsATrack) {
	const Track track = readTrackFile(std::filesystem::path(BRANTEL_SOURCE_DIR) / "tests/game/track/minimal.obj");
	EXPECT_EQ(track.surface.vertices.size(), 4u);
	// The file's one quad face is split into a fan from its first corner, 0 1 2 and 0 2 3, with
	// indices counted from 0.
	EXPECT_EQ(track.surface.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
	expectNear(track.spawn, {-1500, -250, 17});
	// A yaw of 0 faces along +x, as the example's spawn does.
	EXPECT_FLOAT_EQ(track.spawnYaw, 0.0f);
	ASSERT_EQ(track.gates.size(), 2u);
	// Gates are indexed by their number, and corners from 0.
	expectNear(track.gates[1].corners[2], {1000, 500, 300});
	ASSERT_EQ(track.line.size(), 5u);
	EXPECT_TRUE(track.lineClosed);
	// Round its line twice: out through both gates, back past them the
	// other way, which does not count, and out again to finish the lap.
	sim::game::LapTimer timer(track.gates);
	for (int round = 0; round < 2; ++round) {
		for (std::size_t i = 0; i + 1 < track.line.size(); ++i) {
			timer.tick(track.line[i], track.line[i + 1]);
		}
	}
	EXPECT_EQ(timer.laps(), 1);
	// After the lap the timer waits for gate_0 again.
	EXPECT_EQ(timer.nextGate(), 0);
}

// What editors write besides: groups, CRLF line ends, texture and normal
// references, relative indices, smoothing and materials; objects in any
// order; a polygon face; a line in pieces; the spawn as loose vertices.
TEST_F(TrackFiles, EditorsOutputIsRead) {
	const std::string text = "# exported\r\n"
							 "mtllib track.mtl\r\n"
							 "g line\r\n"
							 "v 0 0 5\r\nv 10 0 5\r\nv 10 10 5\r\n"
							 "l 1 2\r\nl 2 3\r\nl 3 1\r\n"
							 "g gate_1\r\n"
							 "v 5 -1 0\r\nv 5 1 0\r\nv 5 1 2\r\nv 5 -1 2\r\n"
							 "vn 1 0 0\r\n"
							 "f 4//1 5//1 6//1 7//1\r\n"
							 "o spawn\r\n"
							 "v 1 1 0\r\nv 1 2 0\r\n"
							 "g road part\r\n"
							 "vt 0 0\r\nvt 1 0\r\nvt 1 1\r\n"
							 "usemtl asphalt\r\ns off\r\n"
							 "v -10 -10 0\r\nv 20 -10 0\r\nv 25 5 0\r\nv 20 20 0\r\nv -10 20 0\r\n"
							 "f -5/1 -4/2 -3/3 -2/3 -1/1\r\n"
							 "o gate_0\r\n"
							 "v 1 -1 0\r\nv 1 1 0\r\nv 1 1 2\r\nv 1 -1 2\r\n"
							 "f 15 16 17 18";
	const Track track = readTrackFile(write("editor.obj", text));
	// Five corners, three triangles, only the road's vertices.
	EXPECT_EQ(track.surface.vertices.size(), 5u);
	// The five-corner face becomes a fan of three triangles.
	EXPECT_EQ(track.surface.indices.size(), 9u);
	expectNear(track.surface.vertices[2], {25, 5, 0});
	expectNear(track.spawn, {1, 1, 0});
	// The spawn's second vertex lies straight +y of its first, a quarter turn from +x, and 16384
	// is a quarter of 65536.
	EXPECT_FLOAT_EQ(track.spawnYaw, 16384.0f);
	ASSERT_EQ(track.gates.size(), 2u);
	// Gates are ordered by their number, not by where they stand in the file: gate_1 comes first
	// in the text, yet gates[0] is gate_0 at x 1.
	EXPECT_FLOAT_EQ(track.gates[0].corners[0].x, 1.0f);
	EXPECT_FLOAT_EQ(track.gates[1].corners[0].x, 5.0f);
	// The pieces 1-2, 2-3 and 3-1 join into one polyline of four points that comes back to vertex
	// 1, and the line is closed.
	ASSERT_EQ(track.line.size(), 4u);
	EXPECT_TRUE(track.lineClosed);
	expectNear(track.line[2], {10, 10, 5});
}

TEST_F(TrackFiles, ALineThatDoesNotComeBackIsOpen) {
	// The absolute indices 11-13 are the line's own vertices, after kRoad's 1-4, kSpawn's 5-6 and
	// kGate0's 7-10.
	const Track track =
		readTrackFile(write("open.obj", kRoad + kSpawn + kGate0 + "o line\nv 0 0 0\nv 1 0 0\nv 2 0 0\nl 11 12 13\n"));
	EXPECT_EQ(track.line.size(), 3u);
	// It ends at vertex 13, not at vertex 11 where it began, so it stays open.
	EXPECT_FALSE(track.lineClosed);
}

} // namespace
