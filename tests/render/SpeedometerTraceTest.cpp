// The overlay's canvas calls, exact to the pixel, for the 256 x 256 dial.
#include <climits>

#include "tests/render/SpeedometerFixture.h"
#include "tests/support/CaseName.h"
#include "src/carcontrol/CarControlState.h"
#include "src/settings/SettingsMirror.h"

namespace {

using nlohmann::json;

struct OverlayCase {
	const char* name;
	std::array<int, 3> gears; // top speeds of gears 1..3; 0 leaves the transmission off
	int gear;
	float speed;
	float scale;
	int hx, vy;
	const char* label;
	Vector2 labelAt;
	Vector2 needleStart, needleEnd;
};

void PrintTo(const OverlayCase& c, std::ostream* out) {
	*out << c.name;
}

json point(Vector2 p) { return json::array({p.X, p.Y}); }

json expectedCalls(const OverlayCase& c) {
	return json::array({
		json::array({"SetColor", {255, 255, 255, 255}}),
		json::array({"SetPosition", json::array({point({c.hx, c.vy})})}),
		json::array({"DrawTexture", {c.scale}}),
		json::array({"SetColor", {255, 255, 255, 255}}),
		json::array({"SetPosition", json::array({point(c.labelAt)})}),
		json::array({"DrawString", {c.label, c.scale, c.scale}}),
		json::array({"SetColor", {0, 0, 0, 255}}),
		json::array({"DrawLine", json::array({point(c.needleStart), point(c.needleEnd)})}),
	});
}

// Worked by hand: pivot at (128, 142.2) of the dial, label two thirds down
// (170.7), 7 pixels a character, needle 128 pixels long, everything scaled.
const OverlayCase kCases[] = {
	{"first gear at rest", {1000, 1500, 2000}, 1, 0.0f, 1.0f, 0, 0, "1", {125, 170}, {128, 142}, {0, 142}},
	{"third gear at a quarter, scale 2, moved", {1000, 1500, 2000}, 3, 500.0f, 2.0f, 100, 50, "3", {349, 391},
		{356, 334}, {174, 153}},
	{"third gear at top speed points right", {1000, 1500, 2000}, 3, 2000.0f, 1.0f, 0, 0, "3", {125, 170}, {128, 142},
		{256, 142}},
	{"second reverse gear rolling backwards", {1000, 1500, 2000}, -2, -375.0f, 1.0f, 0, 0, "R2", {121, 170},
		{128, 142}, {37, 232}},
	{"neutral rests whatever the speed", {1000, 1500, 2000}, 0, 800.0f, 1.0f, 0, 0, "N", {125, 170}, {128, 142},
		{0, 142}},
	{"no transmission: a quarter at 90", {0, 0, 0}, 1, 90.0f, 1.0f, 10, 20, "1", {135, 190}, {138, 162}, {47, 71}},
	{"no transmission: right at 360", {0, 0, 0}, 1, 360.0f, 1.0f, 0, 0, "1", {125, 170}, {128, 142}, {256, 142}},
	{"no transmission: round again by 720", {0, 0, 0}, 1, 720.0f, 1.0f, 0, 0, "1", {125, 170}, {128, 142}, {0, 142}},
	{"half scale", {1000, 1500, 2000}, 1, 0.0f, 0.5f, 0, 0, "1", {63, 85}, {64, 71}, {0, 71}},
};

class SpeedometerTrace : public SpeedometerFixture, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(SpeedometerTrace, DrawsDialLabelAndNeedleWhereTheyBelong) {
	const OverlayCase& c = GetParam();
	console("brantel_speedgui_horizontal " + std::to_string(c.hx));
	console("brantel_speedgui_vertical " + std::to_string(c.vy));
	console("brantel_speedgui_scale " + std::to_string(c.scale));
	for (std::size_t i = 0; i < c.gears.size(); ++i) {
		console("brantel_manual_transmission_" + std::to_string(i) + " " + std::to_string(c.gears[i]));
	}
	storeRelaxed(carControlState.currentGear, c.gear); // the gear handlers put it back to 1
	setForwardSpeed(c.speed);
	takeCalls();
	EXPECT_EQ(json(drawOnce()), expectedCalls(c));
}

INSTANTIATE_TEST_SUITE_P(Cases, SpeedometerTrace, ::testing::ValuesIn(kCases), test_names::ByName());

using SpeedometerEdges = SpeedometerFixture;

// The position has no upper bound; a dial pushed to the end of the int range
// must stay there instead of wrapping round to negative pixels.
TEST_F(SpeedometerEdges, PositionAtTheEndOfTheIntRangeSticksThere) {
	storeRelaxed(settingsMirror.speedGuiHorizontal, INT_MAX);
	storeRelaxed(settingsMirror.speedGuiVertical, INT_MAX);
	console("brantel_speedgui_scale 5");
	const auto calls = drawOnce();
	ASSERT_EQ(calls.size(), 8u);
	EXPECT_EQ(calls[4], json::array({"SetPosition", json::array({point({INT_MAX, INT_MAX})})}));
	EXPECT_EQ(calls[7], json::array({"DrawLine", json::array({point({INT_MAX, INT_MAX}), point({INT_MAX, INT_MAX})})}));
}

// A gear whose top speed is 0 (reached before the table changed) would divide
// by zero; the needle must still land on a defined pixel.
TEST_F(SpeedometerEdges, GearWithoutTopSpeedGivesADefinedNeedle) {
	console("brantel_manual_transmission_0 1000");
	storeRelaxed(carControlState.currentGear, 2);
	setForwardSpeed(100.0f);
	const auto calls = drawOnce();
	ASSERT_EQ(calls.size(), 8u);
	EXPECT_EQ(calls[7][1][0], point({128, 142}));
	EXPECT_EQ(calls[7][1][1], point({0, 0}));
}

TEST_F(SpeedometerEdges, ReadsTheSpeedOnceForEachAxis) {
	sim::trace::Trace::get().capture(true, true);
	setForwardSpeed(500.0f);
	host.runDrawables({1280, 720});
	int speedReads = 0;
	for (const auto& call : takeCalls()) {
		speedReads += call.value("call", "") == "GetForwardSpeed" ? 1 : 0;
	}
	EXPECT_EQ(speedReads, 2);
}

struct GuardCase {
	const char* name;
	bool pluginOn;
	bool overlayOn;
	sim::Place place;
	bool car;
};

void PrintTo(const GuardCase& g, std::ostream* out) {
	*out << g.name;
}

const GuardCase kGuards[] = {
	{"plugin_off", false, true, sim::Place::Freeplay, true},
	{"overlay_off", true, false, sim::Place::Freeplay, true},
	{"online", true, true, sim::Place::Online, true},
	{"no_car", true, true, sim::Place::Freeplay, false},
	{"main_menu", true, true, sim::Place::Menu, true},
};

class SpeedometerGuards : public SpeedometerFixture, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(SpeedometerGuards, DrawNothing) {
	const GuardCase& g = GetParam();
	console(std::string("brantel_plugin_enabled ") + (g.pluginOn ? "1" : "0"));
	console(std::string("brantel_speedgui_enable ") + (g.overlayOn ? "1" : "0"));
	if (!g.car) host.despawnLocalCar();
	host.setPlace(g.place);
	takeCalls();
	const sim::CanvasFrame frame = host.runDrawables({1280, 720});
	EXPECT_TRUE(frame.commands.empty());
	EXPECT_TRUE(takeCalls().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SpeedometerGuards, ::testing::ValuesIn(kGuards),
	[](const auto& test) { return std::string(test.param.name); });

// A dial that cannot be read has size (0, 0): everything collapses onto the
// dial's corner, and the host says so once, not every frame.
class BrokenPicture : public SpeedometerFixture, public ::testing::WithParamInterface<bool> {
protected:
	BrokenPicture() {
		if (GetParam()) {
			pictureText = "this is not a PNG";
		} else {
			noPicture = true;
		}
	}
};

TEST_P(BrokenPicture, IsReportedOnceAndDrawnAtSizeZero) {
	console("brantel_speedgui_horizontal 30");
	console("brantel_speedgui_vertical 40");
	takeCalls();
	host.takeConsoleOutput();
	const auto first = drawOnce();
	const auto second = drawOnce();
	const OverlayCase collapsed{"", {0, 0, 0}, 1, 0.0f, 1.0f, 30, 40, "1", {27, 40}, {30, 40}, {30, 40}};
	EXPECT_EQ(json(first), expectedCalls(collapsed));
	EXPECT_EQ(first, second);
	// The one report came when onLoad tried to load it; drawing adds none.
	ASSERT_EQ(loadMessages.size(), 1u);
	EXPECT_TRUE(loadMessages[0].error);
	EXPECT_NE(loadMessages[0].text.find("speedometer.png"), std::string::npos);
	EXPECT_TRUE(host.takeConsoleOutput().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenPicture, ::testing::Values(false, true),
	[](const auto& test) { return std::string(test.param ? "not_a_png" : "missing"); });

} // namespace
