/*
 * Writes a comma-separated log of one car's state, controls and the game's rules to a file opened
 * by start, one row per record call. start closes any earlier file, resets the error text and row
 * count, and writes the header. record appends rows only while the file is open, stop closes it,
 * and the destructor calls stop. Each value after the time brings its own leading comma.
 */
#include "Telemetry.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "Arena.h"
#include "VecMath.h"

namespace sim::game {

Telemetry::~Telemetry() { stop(); }

// 27 columns, in the order record appends them.
const char* Telemetry::header() {
	return "time,x,y,z,vx,vy,vz,speed,forward_speed,on_ground,"
	       "throttle,steer,pitch,yaw,roll,boost,jump,handbrake,gravity,max_speed,"
	       "car_pitch,car_yaw,car_roll,ang_vel_x,ang_vel_y,ang_vel_z,keys\n";
}

bool Telemetry::start(const std::filesystem::path& file) {
	stop();
	error_.clear();
	rows_ = 0;
	file_ = std::fopen(file.c_str(), "w");
	if (file_ == nullptr) {
		// On failure file_ stays null, so record writes nothing until a later start succeeds.
		error_ = "cannot write " + file.string() + ": " + std::strerror(errno);
		return false;
	}
	std::fputs(header(), file_);
	return true;
}

void Telemetry::stop() {
	if (file_ == nullptr) return;
	std::fclose(file_);
	file_ = nullptr;
}

namespace {
// Shortest text that reads back as the same float; inf as "inf".
void appendNumber(std::string& row, float value) {
	char text[32];
	// The comma comes first, so a row needs no separator handling between values.
	text[0] = ',';
	const auto end = std::to_chars(text + 1, text + sizeof text, value).ptr;
	row.append(text, end);
}

void appendFlag(std::string& row, bool value) { row.append(value ? ",1" : ",0"); }
} // namespace

void Telemetry::record(double seconds, const CarState* car, const Rules& rules, std::string_view keys) {
	if (file_ == nullptr) return;
	char time[32];
	// Six decimals, e.g. 1.5 s gives "1.500000".
	std::snprintf(time, sizeof time, "%.6f", seconds);
	std::string row = time;
	if (car != nullptr) {
		const CarControls& in = car->controls;
		for (float value : {car->location.x, car->location.y, car->location.z, car->velocity.x, car->velocity.y,
			     car->velocity.z, length(car->velocity), forwardSpeed(*car)})
			appendNumber(row, value);
		appendFlag(row, car->onGround);
		for (float value : {in.throttle, in.steer, in.pitch, in.yaw, in.roll}) appendNumber(row, value);
		for (bool value : {in.boost, in.jump, in.handbrake}) appendFlag(row, value);
	} else {
		// The seventeen car columns stay empty.
		row.append(17, ',');
	}
	appendNumber(row, rules.gravity);
	appendNumber(row, rules.maxSpeed);
	if (car != nullptr) {
		for (float value : {car->pitch, car->yaw, car->roll, car->angularVelocity.x, car->angularVelocity.y,
			     car->angularVelocity.z})
			appendNumber(row, value);
	} else {
		// The six angle and spin columns stay empty, so every row still has the header's 27
		// fields.
		row.append(6, ',');
	}
	// Key names hold only letters, digits and '_', so they need no quoting.
	row.push_back(',');
	row.append(keys);
	row.push_back('\n');
	std::fputs(row.c_str(), file_);
	// Counts rows since the last start.
	++rows_;
}

} // namespace sim::game
