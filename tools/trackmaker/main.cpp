// Makes the tracks we ship from their parameters and writes them as OBJ
// files; with --pictures, reads each back as the host does and draws it
// from above, to look at.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>
#include <stb_image_write.h>

#include "sim/game/track/TrackFile.h"
#include "sim/platform/WholeFile.h"
#include "tools/trackmaker/ShippedTracks.h"
#include "tools/trackmaker/TrackPicture.h"

namespace {

// Sums the straight distances between each pair of consecutive racing-line points, with no segment
// from the last point back to the first; a line of (0,0,0) then (3,4,0) gives 5, and an empty or
// single-point line gives 0.
double lineLength(const trackmaker::TrackModel& model) {
	double total = 0.0;
	// Writing i + 1 < size rather than i < size - 1 keeps an empty line from wrapping the unsigned
	// size around.
	for (std::size_t i = 0; i + 1 < model.line.size(); ++i) {
		const trackmaker::V3 d = model.line[i + 1] - model.line[i];
		total += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
	}
	return total;
}

} // namespace

int main(int argc, char** argv) {
	CLI::App app{"Makes the tracks we ship, NAME.obj each."};
	std::string output;
	std::string pictures;
	app.add_option("output", output, "folder to write the tracks into")->required();
	app.add_option("--pictures", pictures, "folder to draw each track into as NAME.png, read back from its file");
	CLI11_PARSE(app, argc, argv);

	// Folder-creation errors land in ec and are not checked, so a folder that could not be made is
	// noticed only when a file is written into it.
	std::error_code ec;
	std::filesystem::create_directories(output, ec);
	if (!pictures.empty()) {
		std::filesystem::create_directories(pictures, ec);
	}
	for (const trackmaker::ShippedTrack& track : trackmaker::shippedTracks()) {
		// An unclosed line stops the whole run with status 1; tracks already written stay on disk.
		if (!track.model.lineClosed) {
			std::fprintf(stderr, "trackmaker: %s does not come back to its start\n", track.name.c_str());
			return 1;
		}
		const auto file = std::filesystem::path(output) / (track.name + ".obj");
		try {
			sim::writeWholeFile(file, trackmaker::objText(track.model, track.header));
		} catch (const sim::Refused& e) {
			std::fprintf(stderr, "trackmaker: %s\n", e.what());
			return 1;
		}
		// Starting from front() needs at least one vertex.
		double low = track.model.vertices.front().z, high = low;
		for (const trackmaker::V3& v : track.model.vertices) {
			low = std::min(low, v.z);
			high = std::max(high, v.z);
		}
		// A lowest height within 0.5 of zero prints as 0, so that -0.3 does not appear as "-0".
		std::printf("%s: line %.0f uu, %zu gates, %zu faces, heights %.0f to %.0f\n", track.name.c_str(),
			lineLength(track.model), track.model.gates.size(), track.model.road.size() + track.model.rails.size(),
			std::fabs(low) < 0.5 ? 0.0 : low, high);
		if (pictures.empty()) {
			continue;
		}
		sim::game::Track read;
		try {
			// Reads back the file just written, so the picture shows what the file holds rather
			// than the model.
			read = sim::game::readTrackFile(file);
		} catch (const sim::Refused& e) {
			std::fprintf(stderr, "trackmaker: %s\n", e.what());
			return 1;
		}
		const trackmaker::Picture picture = trackmaker::pictureOf(read, 1400);
		const auto png = std::filesystem::path(pictures) / (track.name + ".png");
		// Each row is width * 4 bytes of RGBA; stbi_write_png returns 0 when it fails.
		if (stbi_write_png(png.c_str(), picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4)
			== 0) {
			std::fprintf(stderr, "trackmaker: cannot write %s\n", png.c_str());
			return 1;
		}
	}
	return 0;
}
