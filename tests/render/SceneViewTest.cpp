// The 3-D view as a person sees it: frames drawn offscreen, read back from
// the PNG where the camera says things should be.
#include <stb_image.h>

#include <cmath>
#include <memory>
#include <optional>

#include "sim/game/arena/BoostPads.h"
#include "sim/game/track/TrackFile.h"
#include "sim/render/FrameRenderer.h"
#include "sim/render/Hud.h"
#include "sim/render/ViewCamera.h"
#include "tests/support/PluginFixture.h"

namespace {

using sim::game::Vec3;

struct Rgb {
	int r = 0, g = 0, b = 0;
	int luminance() const { return (r * 299 + g * 587 + b * 114) / 1000; }
};

struct Image {
	int width = 0, height = 0;
	std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
	Rgb at(int x, int y) const {
		const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
		return {p[0], p[1], p[2]};
	}
	// Pixels in the rectangle that pass the test.
	template <typename F>
	int count(int x0, int y0, int x1, int y1, F&& test) const {
		int n = 0;
		for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
			for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) n += test(at(x, y)) ? 1 : 0;
		return n;
	}
};

class SceneView : public PluginFixture {
protected:
	void SetUp() override {
		PluginFixture::SetUp();
		host.setPlace(sim::Place::Freeplay);
		host.spawnLocalCar({0, -1500, 17}, 0, 16384, 0); // facing +y, towards the centre
		host.spawnBall();
		renderer = std::make_unique<sim::render::FrameRenderer>(host);
	}
	void TearDown() override {
		renderer.reset();
		PluginFixture::TearDown();
	}
	Image shot(const char* name, int frames = 3) {
		for (int i = 0; i < frames; ++i) renderer->frame();
		const auto file = root / name;
		EXPECT_NO_THROW(renderer->screenshot(file));
		Image image;
		int channels = 0;
		image.pixels.reset(stbi_load(file.c_str(), &image.width, &image.height, &channels, 3));
		EXPECT_TRUE(image.pixels) << stbi_failure_reason();
		return image;
	}
	ImVec2 onScreen(Vec3 point) const {
		const auto p = sim::render::projectPoint(renderer->lastPose(), 1280, 720, point);
		EXPECT_TRUE(p.has_value());
		return p.value_or(ImVec2(-1, -1));
	}
	void putBall(Vec3 at) {
		host.withBall([&](auto& ball) { ball.location = at; });
	}
	std::unique_ptr<sim::render::FrameRenderer> renderer;
};

bool ballGrey(Rgb c) {
	return c.luminance() > 120 && std::abs(c.r - c.b) < 25 && std::abs(c.r - c.g) < 25;
}
bool orange(Rgb c) {
	return c.r > 150 && c.g > 50 && c.g < 160 && c.b < 70;
}
bool blue(Rgb c) {
	return c.b > 100 && c.b > c.r + 60 && c.b > c.g + 30;
}
// The ball in the shade, against the dark ceiling.
bool shadedBall(Rgb c) {
	return c.luminance() > 70 && std::abs(c.r - c.b) < 25 && std::abs(c.r - c.g) < 25;
}
bool inFrame(ImVec2 p) {
	return p.x > 0 && p.x < 1280 && p.y > 0 && p.y < 720;
}

TEST_F(SceneView, TheCarCameraShowsBallAndCarsWhereTheyAre) {
	putBall({0, -700, 93});
	host.addCar({500, -400, 17}, 0, 0, 0, 1);
	const Image image = shot("car.png");
	ASSERT_TRUE(image.pixels);
	// Behind the local car: it sits in the middle, below the centre.
	// The car's back, lit from the side.
	const ImVec2 car = onScreen({0, -1545, 28});
	EXPECT_NEAR(car.x, 640.0f, 1.0f);
	EXPECT_GT(car.y, 400.0f);
	EXPECT_GT(image.count(int(car.x) - 10, int(car.y) - 10, int(car.x) + 10, int(car.y) + 10, blue), 300);
	const ImVec2 ball = onScreen({0, -700, 93});
	EXPECT_GT(image.count(int(ball.x) - 6, int(ball.y) - 6, int(ball.x) + 6, int(ball.y) + 6, ballGrey), 120);
	const ImVec2 other = onScreen({500, -400, 35});
	EXPECT_GT(image.count(int(other.x) - 4, int(other.y) - 4, int(other.x) + 4, int(other.y) + 4, orange), 20);
}

TEST_F(SceneView, TheBallCameraTurnsToTheBallInTheAir) {
	// High and to the right: out of the car camera's frame, in the ball's.
	putBall({2500, 0, 1500});
	shot("car.png");
	EXPECT_FALSE(sim::render::projectPoint(renderer->lastPose(), 1280, 720, {2500, 0, 1500}).has_value() &&
		std::fabs(sim::render::projectPoint(renderer->lastPose(), 1280, 720, {2500, 0, 1500})->x - 640.0f) < 640.0f);
	renderer->viewCamera().mode = sim::render::CameraMode::Ball;
	// The camera eases round: a second of frames.
	const Image image = shot("ball.png", 60);
	const ImVec2 ball = onScreen({2500, 0, 1500});
	ASSERT_TRUE(inFrame(ball));
	EXPECT_GT(image.count(int(ball.x) - 4, int(ball.y) - 4, int(ball.x) + 4, int(ball.y) + 4, shadedBall), 40);
	// The car is still in view, below the ball.
	const ImVec2 car = onScreen({0, -1500, 40});
	ASSERT_TRUE(inFrame(car));
	EXPECT_GT(car.y, ball.y + 100.0f);
	EXPECT_GT(image.count(int(car.x) - 10, int(car.y) - 10, int(car.x) + 10, int(car.y) + 10, blue), 50);
}

TEST_F(SceneView, TheGhostIsSeeThroughWhereItsDrivePutsIt) {
	putBall({0, 3000, 93});
	const Vec3 where{300, -900, 17};
	const Image without = shot("noghost.png");
	renderer->setGhostSource([&](long, std::vector<sim::render::GameViewSnapshot::Ghost>& ghosts) {
		ghosts.push_back({where, {}, {{300, -1300, 17}, {300, -1100, 17}, where}});
	});
	const Image with = shot("ghost.png");
	ASSERT_TRUE(without.pixels && with.pixels);
	const ImVec2 ghost = onScreen({where.x, where.y, 40});
	int lighter = 0, opaque = 0;
	for (int dy = -4; dy <= 4; ++dy)
		for (int dx = -4; dx <= 4; ++dx) {
			const Rgb a = without.at(int(ghost.x) + dx, int(ghost.y) + dy);
			const Rgb b = with.at(int(ghost.x) + dx, int(ghost.y) + dy);
			lighter += b.luminance() > a.luminance() + 15 ? 1 : 0;
			opaque += b.luminance() > 235 ? 1 : 0;
		}
	EXPECT_GT(lighter, 60) << "no ghost at " << ghost.x << ", " << ghost.y;
	EXPECT_EQ(opaque, 0) << "the ghost hides what is behind it";
	// Far from it, the two frames agree.
	const Rgb far0 = without.at(100, 300), far1 = with.at(100, 300);
	EXPECT_EQ(far0.luminance(), far1.luminance());
}

TEST_F(SceneView, TheGhostIsTurnedAsTheRecordedCarWas) {
	putBall({0, 3000, 93});
	const Vec3 where{300, -900, 17};
	const auto ghostTurned = [&](sim::game::Orientation rotation, const char* file) {
		renderer->setGhostSource([=](long, std::vector<sim::render::GameViewSnapshot::Ghost>& ghosts) {
			ghosts.push_back({where, rotation, {where}});
		});
		return shot(file);
	};
	const Image without = shot("noghost.png");
	const Image level = ghostTurned({}, "level.png");
	// Nose up, as on a wall: the body stands some 90 uu tall over its origin.
	const Image upright = ghostTurned({16384.0f, 0.0f, 0.0f}, "upright.png");
	ASSERT_TRUE(without.pixels && level.pixels && upright.pixels);
	const ImVec2 high = onScreen({where.x, where.y, 80});
	const auto lighterAt = [&](const Image& image) {
		int n = 0;
		for (int dy = -2; dy <= 2; ++dy)
			for (int dx = -2; dx <= 2; ++dx) {
				n += image.at(int(high.x) + dx, int(high.y) + dy).luminance() >
							 without.at(int(high.x) + dx, int(high.y) + dy).luminance() + 15
						 ? 1
						 : 0;
			}
		return n;
	};
	EXPECT_EQ(lighterAt(level), 0) << "a level ghost reaches " << high.x << ", " << high.y;
	EXPECT_GT(lighterAt(upright), 20) << "no upright ghost at " << high.x << ", " << high.y;
}

TEST_F(SceneView, AShadowFallsOnTheSurfaceStraightBelow) {
	struct Case {
		Vec3 ball;
		float lowest, highest; // where the shadow may lie, uu up
		float tilt; // at least this much of its normal towards the field (-x)
	};
	// Over the floor; over the side wall's rounded foot, which faces up and in.
	for (const Case& c : {Case{{0, 2000, 600}, -0.1f, 0.1f, 0.0f}, Case{{4040, 0, 1000}, 20.0f, 250.0f, 0.3f}}) {
		putBall(c.ball);
		const auto snapshot = sim::render::takeGameViewSnapshot(host);
		ASSERT_FALSE(snapshot.ballShadows.empty()); // the first ball is the one put
		const auto& shadow = snapshot.ballShadows[0];
		ASSERT_TRUE(shadow.cast);
		EXPECT_NEAR(shadow.at.x, c.ball.x, 0.5f);
		EXPECT_NEAR(shadow.at.y, c.ball.y, 0.5f);
		EXPECT_GE(shadow.at.z, c.lowest);
		EXPECT_LE(shadow.at.z, c.highest);
		EXPECT_NEAR(shadow.height, c.ball.z - shadow.at.z, 0.01f);
		EXPECT_GE(-shadow.normal.x, c.tilt);
		EXPECT_GT(shadow.normal.z, 0.3f);
	}
	// The car's too, on the floor at kickoff.
	const auto snapshot = sim::render::takeGameViewSnapshot(host);
	ASSERT_FALSE(snapshot.cars.empty());
	EXPECT_TRUE(snapshot.cars[0].shadow.cast);
	EXPECT_NEAR(snapshot.cars[0].shadow.at.z, 0.0f, 0.1f);
}

TEST_F(SceneView, TheBoostMeterFillsAfterABigPad) {
	const auto meterFill = [](const Image& image) {
		const auto layout = sim::render::HudLayout::of(ImVec2(1280, 720));
		const int y = int(layout.carCorner.y) - 7;
		return image.count(0, y, 1280, y + 1, [](Rgb c) { return c.r > 240 && c.g > 150 && c.g < 190 && c.b < 60; });
	};
	const Image before = shot("before.png");
	const auto& pad = sim::game::arena::BoostPads::layout()[0];
	ASSERT_TRUE(pad.big);
	host.withLocalCar([&](auto& car) {
		car.location = {pad.x, pad.y, 17};
		car.boost = 20.0f;
	});
	host.setPhysicsEnabled(true);
	tick(2);
	host.setPhysicsEnabled(false);
	float boost = 0;
	int pads = 0;
	host.withLocalCar([&](auto& car) {
		boost = car.boost;
		pads = car.padsTaken;
	});
	ASSERT_FLOAT_EQ(boost, 100.0f);
	ASSERT_EQ(pads, 1);
	const Image after = shot("after.png");
	// 33 of 100 at the start, full after: the meter is 220 px long.
	EXPECT_NEAR(meterFill(before), 73, 3);
	EXPECT_NEAR(meterFill(after), 220, 3);
	// The line above the meter says so: boost and pads taken.
	const auto layout = sim::render::HudLayout::of(ImVec2(1280, 720));
	int changed = 0;
	for (int y = int(layout.carCorner.y) - 50; y < int(layout.carCorner.y) - 18; ++y)
		for (int x = 1000; x < 1264; ++x) changed += std::abs(before.at(x, y).luminance() - after.at(x, y).luminance()) > 60;
	EXPECT_GT(changed, 100);
}

TEST_F(SceneView, TheRoofIsOpenToTheSkyAndTheStands) {
	const Image image = shot("roof.png");
	ASSERT_TRUE(image.pixels);
	// The top quarter of the car camera's frame looks up at the ceiling and
	// the upper walls: sky and stands through the open frame, its steel thin.
	const int all = 1280 * 180;
	const int dark = image.count(0, 0, 1280, 180, [](Rgb c) { return c.luminance() < 40; });
	const int sky = image.count(0, 0, 1280, 180, [](Rgb c) { return c.b > c.r + 40 && c.luminance() > 120; });
	EXPECT_LT(dark, all / 10) << "the ceiling closes the view";
	EXPECT_GT(sky, all / 3);
	// Over the far wall, beyond its open top: the stands, not sky.
	const ImVec2 stands = onScreen({0, 5120, 1500});
	ASSERT_TRUE(inFrame(stands));
	EXPECT_GT(image.count(int(stands.x) - 40, int(stands.y) - 4, int(stands.x) + 40, int(stands.y) + 4,
				  [](Rgb c) { return !(c.b > c.r + 40 && c.luminance() > 120); }),
		500);
}

bool padLit(Rgb c) {
	return c.r > 225 && c.g > 170 && c.g < 230 && c.b < 120;
}
bool padDark(Rgb c) {
	return c.r < 140 && c.r > c.b + 20;
}

TEST_F(SceneView, PadsAreLitUntilTakenThenDarkUntilTheyAreBack) {
	putBall({0, 3000, 93});
	const auto& layout = sim::game::arena::BoostPads::layout();
	const auto padAt = [&](float x, float y) {
		std::size_t found = layout.size();
		for (std::size_t i = 0; i < layout.size(); ++i) found = layout[i].x == x && layout[i].y == y ? i : found;
		EXPECT_LT(found, layout.size());
		return found;
	};
	const std::size_t small = padAt(-1024, 0), big = padAt(3072, 4096);
	ASSERT_FALSE(layout[small].big);
	ASSERT_TRUE(layout[big].big);
	// The arena camera fits the field and its goals into the frame, its middle
	// in the frame's.
	const auto fromAbove = [&](const char* name) {
		renderer->viewCamera().mode = sim::render::CameraMode::Arena;
		Image image = shot(name);
		renderer->viewCamera().mode = sim::render::CameraMode::Car;
		return image;
	};
	const float scale = (720.0f - 32.0f) / (2.0f * 6000.0f);
	const ImVec2 smallFromAbove(640.0f + layout[small].x * scale, 360.0f + layout[small].y * scale);
	// Seen from low down a pad is a flat ellipse: wide, a few pixels high.
	const auto around = [](const Image& image, ImVec2 p, int reach, auto test) {
		return image.count(int(p.x) - 3 * reach, int(p.y) - reach, int(p.x) + 3 * reach + 1, int(p.y) + reach + 1, test);
	};
	const Image before = shot("pads.png");
	ASSERT_TRUE(before.pixels);
	const ImVec2 smallPad = onScreen({-1024, 0, 1});
	ASSERT_TRUE(inFrame(smallPad));
	EXPECT_GT(around(before, smallPad, 2, padLit), 10) << "no lit pad at " << smallPad.x << ", " << smallPad.y;
	// The big one's column of light rises over it.
	const ImVec2 column = onScreen({3072, 4096, 60});
	ASSERT_TRUE(inFrame(column));
	EXPECT_GT(around(before, column, 2, [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < 150; }), 10);
	EXPECT_GT(around(fromAbove("above.png"), smallFromAbove, 1, padLit), 4);

	// Another car takes both, then goes.
	const auto other = host.addCar({-1024, 0, 17}, 0, 0, 0, 1);
	const auto second = host.addCar({3072, 4096, 17}, 0, 0, 0, 1);
	host.setPhysicsEnabled(true);
	tick(2);
	host.setPhysicsEnabled(false);
	host.removeCar(other);
	host.removeCar(second);
	const Image taken = shot("taken.png");
	ASSERT_TRUE(taken.pixels);
	EXPECT_EQ(around(taken, smallPad, 2, padLit), 0);
	EXPECT_GT(around(taken, smallPad, 2, padDark), 10);
	EXPECT_EQ(around(taken, column, 2, [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < 150; }), 0);
	const Image takenFromAbove = fromAbove("takenabove.png");
	EXPECT_EQ(around(takenFromAbove, smallFromAbove, 1, padLit), 0);
	EXPECT_GT(around(takenFromAbove, smallFromAbove, 1, padDark), 4);

	// A small pad is back 4 s later.
	host.setPhysicsEnabled(true);
	tick(4 * 120 + 1);
	host.setPhysicsEnabled(false);
	const Image back = shot("back.png");
	EXPECT_GT(around(back, smallPad, 2, padLit), 10);
}

// The pixels of the HUD's score and clock: pure white text at the top right.
int scoreText(const Image& image) {
	return image.count(960, 8, 1270, 60, [](Rgb c) { return c.r > 245 && c.g > 245 && c.b > 245; });
}
bool framesGreen(Rgb c) {
	return c.g > 235 && c.r > 140 && c.r < 200 && c.b > 140 && c.b < 200;
}

TEST_F(SceneView, TheFramesCounterShowsWhenSwitchedOn) {
	const Image off = shot("off.png");
	renderer->options().framesCounter = true;
	const Image on = shot("on.png");
	EXPECT_EQ(off.count(600, 8, 1270, 40, framesGreen), 0);
	EXPECT_GT(on.count(600, 8, 1270, 40, framesGreen), 30);
	// Beside the score, not over it.
	EXPECT_EQ(scoreText(on), scoreText(off));
}

// Blue's colour in the HUD's text: no sky, stand or field is so blue.
bool goalBlue(Rgb c) {
	return c.b > 220 && c.r < 90 && c.g > 100 && c.g < 160;
}

TEST_F(SceneView, AGoalIsShownThenLeaves) {
	const auto layout = sim::render::HudLayout::of(ImVec2(1280, 720));
	const auto goalText = [&](const Image& image) {
		return image.count(300, int(layout.goalCentre.y) - 60, 980, int(layout.goalCentre.y) + 60, goalBlue);
	};
	const Image before = shot("before.png");
	// Blue puts the ball into orange's goal.
	putBall({0, 4900, 93});
	host.withBall([](auto& ball) { ball.velocity = {0, 2000, 0}; });
	host.setPhysicsEnabled(true);
	for (int i = 0; i < 240 && sim::render::takeGameViewSnapshot(host).score[0] == 0; ++i) tick();
	host.setPhysicsEnabled(false);
	ASSERT_EQ(sim::render::takeGameViewSnapshot(host).score[0], 1);
	const Image goal = shot("goal.png", 10);
	EXPECT_LT(goalText(before), 20);
	EXPECT_GT(goalText(goal), 800);
	// Three seconds at 60 frames a second, and it has gone.
	const Image after = shot("after.png", 180);
	EXPECT_LT(goalText(after), 20);
}

// The burst's glow: brighter and yellower than the orange car.
bool fire(Rgb c) {
	return c.r > 220 && c.g > 150 && c.b < 140;
}

TEST_F(SceneView, ADemolishedCarBurstsWhereItWasAndIsNamedThenComesBack) {
	putBall({0, 3000, 93});
	const Vec3 where{500, -400, 17};
	const auto id = host.addCar(where, 0, 0, 0, 1);
	const auto layout = sim::render::HudLayout::of(ImVec2(1280, 720));
	const auto noticeBand = [&](const Image& a, const Image& b) {
		int n = 0;
		for (int y = int(layout.eventTop) - 6; y < int(layout.eventTop) + 26; ++y)
			for (int x = 440; x < 840; ++x) n += std::abs(a.at(x, y).luminance() - b.at(x, y).luminance()) > 40;
		return n;
	};
	const Image before = shot("before.png");
	const auto setDemolished = [&](bool demolished, Vec3 at) {
		host.changeWorld([&](sim::game::Arena& arena) {
			sim::game::CarState* car = arena.car(id);
			ASSERT_NE(car, nullptr);
			car->demolished = demolished;
			car->location = at;
		});
	};
	// Out of the world, as the game puts a demolished car.
	setDemolished(true, {0, 0, -3000});
	const Image burst = shot("burst.png", 12);
	const ImVec2 at = onScreen({where.x, where.y, 57});
	EXPECT_GT(burst.count(int(at.x) - 30, int(at.y) - 30, int(at.x) + 30, int(at.y) + 30, fire), 300);
	EXPECT_LT(before.count(int(at.x) - 30, int(at.y) - 30, int(at.x) + 30, int(at.y) + 30, fire), 20);
	EXPECT_GT(noticeBand(before, burst), 300) << "no notice of the demolition";
	// The burst is over in a little more than a second, the notice in three.
	const Image later = shot("later.png", 200);
	EXPECT_EQ(later.count(int(at.x) - 30, int(at.y) - 30, int(at.x) + 30, int(at.y) + 30, fire), 0);
	EXPECT_LT(noticeBand(before, later), 20);
	// Back elsewhere: a column of light there, and its notice.
	const Vec3 back{-600, -300, 17};
	setDemolished(false, back);
	const Image returned = shot("back.png", 6);
	const ImVec2 ring = onScreen({back.x, back.y, 150});
	EXPECT_GT(returned.count(int(ring.x) - 40, int(ring.y) - 40, int(ring.x) + 40, int(ring.y) + 40,
				  [](Rgb c) { return c.b > 200 && c.g > 180 && c.r > 150; }),
		100);
	EXPECT_GT(noticeBand(later, returned), 300) << "no notice of the car's return";
}

// A track in the view: the car at the circuit's spawn faces along +x the
// start line under gate_0, 1000 uu ahead.
class TrackView : public SceneView {
protected:
	void SetUp() override {
		SceneView::SetUp();
		host.driveOnTrack("circuit", sim::game::readTrackFile(BRANTEL_SOURCE_DIR "/assets/tracks/circuit.obj"));
		host.clearBalls();
	}
};

bool cyan(Rgb c) {
	return c.r < 140 && c.g > 190 && c.b > 200;
}

TEST_F(TrackView, TheStartLineGatesAndEdgesAreDrawnAndNoScore) {
	const Image image = shot("track.png", 30);
	ASSERT_TRUE(image.pixels);
	// Chequered across the road under gate_0.
	const ImVec2 line = onScreen({1000, 0, 0});
	ASSERT_TRUE(inFrame(line));
	const auto black = [](Rgb c) { return c.luminance() < 40; };
	const auto white = [](Rgb c) { return c.luminance() > 220; };
	EXPECT_GT(image.count(int(line.x) - 150, int(line.y) - 6, int(line.x) + 150, int(line.y) + 6, black), 100);
	EXPECT_GT(image.count(int(line.x) - 150, int(line.y) - 6, int(line.x) + 150, int(line.y) + 6, white), 100);
	// A white post at each end of the gate.
	for (float y : {-600.0f, 600.0f}) {
		const ImVec2 post = onScreen({1000, y, 250});
		ASSERT_TRUE(inFrame(post));
		EXPECT_GT(image.count(int(post.x) - 3, int(post.y) - 3, int(post.x) + 4, int(post.y) + 4,
					  [](Rgb c) { return c.luminance() > 165 && std::abs(c.r - c.b) < 20; }),
			20)
			<< y;
	}
	EXPECT_EQ(scoreText(image), 0) << "a score on a track";
	// From above, the track in place of the field.
	renderer->viewCamera().mode = sim::render::CameraMode::Arena;
	const Image above = shot("above.png");
	const auto grass = [](Rgb c) { return std::abs(c.r - 34) < 8 && std::abs(c.g - 92) < 8 && std::abs(c.b - 52) < 8; };
	const auto road = [](Rgb c) { return std::abs(c.r - 112) < 8 && std::abs(c.g - 114) < 8 && std::abs(c.b - 122) < 8; };
	EXPECT_EQ(above.count(0, 0, 1280, 720, grass), 0);
	EXPECT_GT(above.count(0, 0, 1280, 720, road), 20000);
	EXPECT_GT(above.count(0, 0, 1280, 720, [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; }), 500) << "no edges";
}

TEST_F(TrackView, TheRacingLineShowsWhenSwitchedOn) {
	const auto layout = sim::render::HudLayout::of(ImVec2(1280, 720));
	const auto onMinimap = [&](const Image& image) {
		return image.count(int(layout.minimapOrigin.x), int(layout.minimapOrigin.y),
			int(layout.minimapOrigin.x + layout.minimapSize.x), int(layout.minimapOrigin.y + layout.minimapSize.y), cyan);
	};
	const auto inView = [&](const Image& image) { return image.count(340, 300, 1280, 720, cyan); };
	const Image off = shot("off.png", 30);
	renderer->options().racingLine = true;
	const Image on = shot("on.png");
	EXPECT_LT(inView(off), 10);
	EXPECT_GT(inView(on), 1000);
	EXPECT_EQ(onMinimap(off), 0);
	EXPECT_GT(onMinimap(on), 100);
}

TEST_F(SceneView, AVariableSetOnTheConsoleIsShownForTwoSeconds) {
	const auto layout = sim::render::HudLayout::of(ImVec2(1280, 720));
	// The pixels of the notice's place that differ between two frames.
	const auto differing = [&](const Image& a, const Image& b) {
		const int y = int(layout.noticeTop);
		int n = 0;
		for (int py = y - 8; py < y + 24; ++py)
			for (int px = 900; px < 1280; ++px) n += std::abs(a.at(px, py).luminance() - b.at(px, py).luminance()) > 30;
		return n;
	};
	console("brantel_plugin_enabled 0");
	const Image shown = shot("shown.png");
	// 60 frames a second headless: still there after 100, gone after 130.
	const Image still = shot("still.png", 100);
	const Image gone = shot("gone.png", 30);
	const Image later = shot("later.png", 30);
	EXPECT_GT(differing(shown, gone), 500);
	EXPECT_GT(differing(still, gone), 500);
	EXPECT_EQ(differing(gone, later), 0);
}

} // namespace
