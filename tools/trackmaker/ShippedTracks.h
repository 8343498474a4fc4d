#pragma once
#include <string>
#include <vector>

#include "tools/trackmaker/Road.h"

namespace trackmaker {

// A track we ship: its name (the file is NAME.obj), what it is for, and the
// model made from its parameters.
struct ShippedTrack {
	std::string name;
	std::vector<std::string> header;
	TrackModel model;
};

// hill, banked, wallride, ramp and circuit, each a closed loop starting at
// its spawn, in that order.
std::vector<ShippedTrack> shippedTracks();

} // namespace trackmaker
