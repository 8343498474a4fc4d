#include <array>
#include <charconv>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "src/overlay/Speedometer.h"

#include "src/carcontrol/VehicleInputTick.h"
#include "src/host/pluginsdk.h"

namespace {

// The single-precision value just below pi: the needle's half turn.
constexpr float kHalfTurn = 3.1415925f;
// The canvas font is this many pixels wide per character at scale 1.
constexpr int kGlyphWidth = 7;

// Truncation towards zero, but a value outside the int range (a huge scale,
// a gear whose top speed is 0) must not become undefined behaviour: it sticks
// to the nearest end of the range, and NaN lands on 0.
int truncToInt(float value) {
	if (std::isnan(value)) {
		return 0;
	}
	// 2^31 is exactly representable; every float below it truncates into range.
	constexpr float kLimit = 2147483648.0f;
	if (value >= kLimit) {
		return std::numeric_limits<int>::max();
	}
	if (value <= -kLimit) {
		return std::numeric_limits<int>::min();
	}
	return static_cast<int>(value);
}

// The dial's position has no upper bound, so position plus offset may leave
// the int range; keep the pixel at the edge rather than overflow.
int addSaturated(long long a, long long b) {
	const long long sum = a + b;
	if (sum > std::numeric_limits<int>::max()) {
		return std::numeric_limits<int>::max();
	}
	if (sum < std::numeric_limits<int>::min()) {
		return std::numeric_limits<int>::min();
	}
	return static_cast<int>(sum);
}

std::string gearLabel(int gear) {
	if (gear == 0) {
		return "N";
	}
	char text[16];
	char* digits = text;
	if (gear < 0) {
		*digits++ = 'R';
	}
	const long long magnitude = gear < 0 ? -static_cast<long long>(gear) : gear;
	const auto written = std::to_chars(digits, text + sizeof text, magnitude);
	return std::string(text, written.ptr);
}

} // namespace

void drawSpeedometer(CanvasWrapper canvas, GameWrapper& game, const SettingsMirror& settings,
	const CarControlState& carControl, ImageWrapper* speedometerImage) {
	if (!usableLocalCar(game)) {
		return;
	}
	if (!loadRelaxed(settings.pluginEnabled)) {
		return;
	}
	if (!loadRelaxed(settings.speedGuiEnable)) {
		return;
	}

	const int hx = loadRelaxed(settings.speedGuiHorizontal);
	const int vy = loadRelaxed(settings.speedGuiVertical);
	const float s = loadRelaxed(settings.speedGuiScale);
	// Read once so that the label and the needle's scale show the same gear.
	const int gear = loadRelaxed(carControl.currentGear);

	canvas.SetColor(255, 255, 255, 255);
	canvas.SetPosition(Vector2{hx, vy});
	canvas.DrawTexture(speedometerImage, s);

	// A picture that did not load reports (0, 0); everything below still
	// works with that, it just collapses onto the dial's corner.
	const Vector2 size = speedometerImage ? speedometerImage->GetSize() : Vector2{};
	const int imageWidth = size.X;
	const int imageHeight = size.Y;

	const std::string label = gearLabel(gear);
	const int labelLength = static_cast<int>(label.size());
	const int labelX = addSaturated(
		static_cast<long long>(truncToInt(static_cast<float>(imageWidth) * s * 0.5f))
			- static_cast<long long>(truncToInt(static_cast<float>(labelLength * kGlyphWidth) * s * 0.5f)),
		hx);
	const int labelY = addSaturated(vy, -static_cast<long long>(truncToInt((static_cast<float>(imageHeight) * s) / -1.5f)));

	canvas.SetColor(255, 255, 255, 255);
	canvas.SetPosition(Vector2{labelX, labelY});
	canvas.DrawString(label, s, s);

	canvas.SetColor(0, 0, 0, 255);

	const bool transmissionOn = loadRelaxed(settings.manualTransmissionGears[0]) != 0;
	const unsigned gearMagnitude = gear < 0 ? 0u - static_cast<unsigned>(gear) : static_cast<unsigned>(gear);
	// Neutral (or a gear the table has no entry for) has no top speed to
	// scale the needle by, so the needle rests at standstill.
	const bool needleAtRest = transmissionOn && (gearMagnitude == 0 || gearMagnitude > settings.manualTransmissionGears.size());
	const float topSpeed = (transmissionOn && !needleAtRest)
		? static_cast<float>(loadRelaxed(settings.manualTransmissionGears[gearMagnitude - 1]))
		: 0.0f;

	CarWrapper car{0};
	if (!needleAtRest) {
		car = game.GetLocalCar();
	}
	const auto needleAngle = [&]() -> float {
		if (needleAtRest) {
			return kHalfTurn;
		}
		const float speed = car.GetForwardSpeed();
		if (!transmissionOn) {
			return ((speed * kHalfTurn) / 180.0f) * 0.5f + kHalfTurn;
		}
		return (speed / topSpeed) * kHalfTurn + kHalfTurn;
	};
	// The speed is read afresh for each axis.
	const float cosine = std::cos(needleAngle());
	const float sine = std::sin(needleAngle());

	const int halfWidth = imageWidth / 2;
	const float w = static_cast<float>(halfWidth);
	const Vector2 start{
		addSaturated(hx, truncToInt(w * s)),
		addSaturated(vy, -static_cast<long long>(truncToInt((static_cast<float>(imageHeight) / -1.8f) * s)))};
	const Vector2 end{
		addSaturated(hx, truncToInt(w * cosine * s + w * s)),
		addSaturated(vy, truncToInt((static_cast<float>(imageHeight) / 1.8f) * s + w * sine * s))};
	canvas.DrawLine(start, end);
}
