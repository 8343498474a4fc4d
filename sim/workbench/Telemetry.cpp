#include "sim/workbench/Telemetry.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "sim/game/Arena.h"
#include "sim/game/Orientation.h"
#include "sim/game/VecMath.h"
#include "sim/platform/Platform.h"

namespace sim::game {

Telemetry::~Telemetry() {
	close();
}

const char* Telemetry::header() {
	return "time,x,y,z,vx,vy,vz,speed,forward_speed,on_ground,"
		   "throttle,steer,pitch,yaw,roll,boost,jump,handbrake,gravity,max_speed,"
		   "car_pitch,car_yaw,car_roll,ang_vel_x,ang_vel_y,ang_vel_z,"
		   "boost_amount,wheels,supersonic,roof_x,roof_y,roof_z,quat_w,quat_x,quat_y,quat_z,lap,gate,keys\n";
}

void Telemetry::start(const std::filesystem::path& file) {
	close();
	error_.clear();
	rows_ = 0;
	path_ = file;
	file_ = platform::openFile(file, "wb");
	if (file_ == nullptr) {
		throw Refused("cannot write " + file.string() + ": " + std::strerror(errno));
	}
	// Written through at once: a file that cannot take the header is known now.
	if (std::fputs(header(), file_) == EOF || std::fflush(file_) != 0) {
		noteWriteError();
		std::fclose(file_);
		file_ = nullptr;
		throw Refused(error_);
	}
}

void Telemetry::stop() {
	const std::string failure = close();
	if (!failure.empty()) {
		throw Refused(failure);
	}
}

std::string Telemetry::close() {
	if (file_ == nullptr) {
		return {}; // nothing recorded since the last stop
	}
	if (std::fflush(file_) != 0 || std::ferror(file_)) {
		noteWriteError();
	}
	if (std::fclose(file_) != 0) {
		noteWriteError();
	}
	file_ = nullptr;
	return std::exchange(error_, {});
}

void Telemetry::noteWriteError() {
	if (error_.empty()) {
		error_ = "cannot write " + path_.string() + ": " + std::strerror(errno != 0 ? errno : EIO);
	}
}

namespace {
// Shortest text that reads back as the same float; inf as "inf".
void appendNumber(std::string& row, float value) {
	char text[32];
	text[0] = ',';
	const auto end = std::to_chars(text + 1, text + sizeof text, value).ptr;
	row.append(text, end);
}

void appendFlag(std::string& row, bool value) {
	row.append(value ? ",1" : ",0");
}
} // namespace

void Telemetry::record(
	double seconds, const CarState* car, const Rules& rules, std::string_view keys, const Course* course) {
	if (file_ == nullptr) {
		return;
	}
	char time[32];
	std::snprintf(time, sizeof time, "%.6f", seconds);
	std::string row = time;
	if (car != nullptr) {
		const CarControls& in = car->controls;
		for (float value : {car->location.x, car->location.y, car->location.z, car->velocity.x, car->velocity.y,
				 car->velocity.z, length(car->velocity), forwardSpeed(*car)}) {
			appendNumber(row, value);
		}
		appendFlag(row, car->onGround);
		for (float value : {in.throttle, in.steer, in.pitch, in.yaw, in.roll}) {
			appendNumber(row, value);
		}
		for (bool value : {in.boost, in.jump, in.handbrake}) {
			appendFlag(row, value);
		}
	} else {
		// The seventeen car columns stay empty.
		row.append(17, ',');
	}
	appendNumber(row, rules.gravity);
	appendNumber(row, rules.maxSpeed);
	if (car != nullptr) {
		for (float value :
			{car->pitch, car->yaw, car->roll, car->angularVelocity.x, car->angularVelocity.y, car->angularVelocity.z}) {
			appendNumber(row, value);
		}
		appendNumber(row, car->boost);
		row.append(",").append(1, static_cast<char>('0' + car->wheelsTouching));
		appendFlag(row, car->supersonic);
		const Vec3 roof = roofVector(*car);
		for (float value : {roof.x, roof.y, roof.z}) {
			appendNumber(row, value);
		}
		// The orientation the angles above were read from, so that a replay
		// starts from the car's exact rotation; none while the angles were set
		// from outside and are the rotation themselves.
		if (rotationShown(*car)) {
			const Quat& q = car->orientation;
			for (float value : {q.w, q.x, q.y, q.z}) {
				appendNumber(row, value);
			}
		} else {
			row.append(4, ',');
		}
	} else {
		row.append(16, ',');
	}
	// On a track: the lap under way (0 until gate_0 is first crossed) and the
	// gate due next; empty on the standard arena.
	row.push_back(',');
	if (course != nullptr) {
		const LapTimer& laps = course->timer();
		row.append(std::to_string(laps.lapStarted() ? laps.laps() + 1 : 0));
	}
	row.push_back(',');
	if (course != nullptr) {
		row.append(std::to_string(course->timer().nextGate()));
	}
	// Key names hold only letters, digits and '_', so they need no quoting.
	row.push_back(',');
	row.append(keys);
	row.push_back('\n');
	if (std::fputs(row.c_str(), file_) == EOF) {
		noteWriteError();
	}
	++rows_;
}

} // namespace sim::game
