/*
 * Runs the simulated game and guards its arena. Each tick drains the queued events and the
 * closures that plug-ins passed to execute, raises the vehicle-input event once per car before
 * that car's physics step, steps the balls, and turns the tick's car events into console lines.
 * The arena sits behind a recursive mutex. Hold counts nested holds per thread, so plug-in code
 * that the game thread runs takes the lock once. Hooks are published as immutable shared
 * snapshots, so handlers run without hooksMutex_ and may add or remove hooks. The rule console
 * variables check their text and write into the arena's rules.
 */
#include "sim/world/World.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

#include "sim/console/Console.h"
#include "sim/console/ConsoleLine.h"
#include "sim/game/Orientation.h"
#include "sim/game/arena/Spots.h"
#include "sim/plugins/PluginCode.h"
#include "sim/text/NumberText.h"
#include "sim/text/ShownNumber.h"
#include "sim/trace/Trace.h"

namespace sim {

namespace {
// Asked by nearly every plug-in call, so kept where it costs one load.
__attribute__((tls_model("initial-exec"))) thread_local bool tIsGameThread = false;
// Nested Hold depth on this thread: only the step from 0 to 1 locks mutex_ and only the step from
// 1 to 0 unlocks it.
__attribute__((tls_model("initial-exec"))) thread_local int tWorldHolds = 0;

// The game's own variables: number texts, "inf" lifts the top speed.
std::optional<float> parseRuleValue(const std::string& text, bool allowInfinity) {
	// Only these three spellings count as infinity, and only when allowed; any other text is left
	// to readFloat.
	if (allowInfinity && (text == "inf" || text == "INF" || text == "Inf")) {
		return std::numeric_limits<float>::infinity();
	}
	return readFloat(text);
}

// %g keeps the bound short: 2300 prints as "2300" and infinity as "inf".
std::string formatRuleBound(float bound) {
	char text[32];
	std::snprintf(text, sizeof text, "%g", static_cast<double>(bound));
	return text;
}
} // namespace

// Each lock is taken and released in turn, never nested; hooks_ is left as it is.
void World::reset() {
	{
		std::lock_guard lock(tasksMutex_);
		tasks_.clear();
		queuedEvents_.clear();
	}
	{
		std::lock_guard lock(mutex_);
		arena_ = game::Arena{};
	}
	place_ = Place::Menu;
	localCarId_ = 0;
	tickCount_ = 0;
}

void World::addRuleVariables(Console& console) {
	ConsoleVariables& variables = console.variables();
	// Registers one variable plus a handler that re-reads its text and refuses unparsable or
	// out-of-range values by restoring the old text; an accepted value is written into the
	// matching Rules field.
	auto rule = [this, &console, &variables](const char* name, const char* value, const char* description,
					bool allowInfinity, float largest, float game::Rules::*field) {
		ConsoleVariable v;
		v.name = name;
		v.defaultValue = value;
		v.description = description;
		ConsoleVariable& added = variables.add(std::move(v));
		variables.addHandler(added,
			{0,
				[this, &console, &variables, allowInfinity, largest, field, name](std::string oldValue,
					CVarWrapper cvar) {
					auto* var = reinterpret_cast<ConsoleVariable*>(cvar.memory_address);
					const std::string text = variables.value(*var);
					const auto parsed = parseRuleValue(text, allowInfinity);
					if (!parsed) {
						console.print(std::string(name) + ": \"" + excerpt(text) + "\" is not a number; keeping "
								+ oldValue,
							true);
						variables.restore(*var, std::move(oldValue));
						return;
					}
					// With largest set to kAny (infinity), fabs(x) > infinity never holds, so for
					// those rules only unparsable text is refused.
					if (std::fabs(*parsed) > largest) {
						console.print(std::string(name) + ": " + excerpt(text) + " is beyond what the game holds (-"
								+ formatRuleBound(largest) + " to " + formatRuleBound(largest) + "); keeping "
								+ oldValue,
							true);
						variables.restore(*var, std::move(oldValue));
						return;
					}
					// The write is locked so that rules() and withWorld readers on other threads
					// never see it midway.
					std::lock_guard lock(mutex_);
					arena_.rules.*field = *parsed;
				}});
	};
	constexpr float kAny = std::numeric_limits<float>::infinity();
	rule("sv_freeplay_maxspeed", "2300", "Top speed of cars in an offline game (inf: no limit)", true, kAny,
		&game::Rules::maxSpeed);
	rule("sv_soccar_boostmodifier", "1", "Strength of the boost", false, game::kLargestBoostModifier,
		&game::Rules::boostModifier);
	rule("sv_soccar_gravity", "-650", "Gravity of the game (negative is down)", false, kAny, &game::Rules::gravity);
}

void World::setGameThread() {
	tIsGameThread = true;
	gameThreadSet_.store(true);
}

// tIsGameThread stays set on the old thread, but once the flag is cleared onGameThread is true on
// every thread again.
void World::forgetGameThread() {
	gameThreadSet_.store(false);
}

bool World::onGameThread() const {
	// Until setGameThread runs, gameThreadSet_ is false, so every caller counts as the game
	// thread.
	return tIsGameThread || !gameThreadSet_.load(std::memory_order_relaxed);
}

World::Hold::Hold(World& world) : world_(world) {
	// Post-increment: only the outermost Hold on this thread locks.
	if (tWorldHolds++ == 0) {
		world_.mutex_.lock();
	}
}

World::Hold::~Hold() {
	if (--tWorldHolds == 0) {
		world_.mutex_.unlock();
	}
}

bool World::heldHere() {
	return tWorldHolds > 0;
}

void World::rebuildVehicleInputHandlers() {
	auto handlers = std::make_shared<std::vector<EventHandler>>();
	for (const auto& h : hooks_) {
		if (h.event == kEventSetVehicleInput) {
			handlers->push_back(h.handler);
		}
	}
	vehicleInputHandlers_ = std::move(handlers);
	// New vectors are built rather than edited, so a raiseEvent or raiseVehicleInput still walking
	// the old snapshot keeps an unchanged copy. The caller holds hooksMutex_.
	hookSnapshot_ = std::make_shared<const std::vector<Hook>>(hooks_);
}

void World::addHook(Hook hook) {
	std::lock_guard lock(hooksMutex_);
	hooks_.push_back(std::move(hook));
	rebuildVehicleInputHandlers();
}

void World::removeHooks(std::uintptr_t plugin, const std::string& event) {
	std::lock_guard lock(hooksMutex_);
	// A hook goes only when both its plug-in and its event match.
	std::erase_if(hooks_, [&](const Hook& h) { return h.plugin == plugin && h.event == event; });
	rebuildVehicleInputHandlers();
}

void World::execute(PendingTask task) {
	std::lock_guard lock(tasksMutex_);
	tasks_.push_back(std::move(task));
}

// The hook lock is released before tasksMutex_ is taken, so the two are never held together.
// Closures that runPendingTasks has already swapped out still run.
void World::forgetPlugin(std::uintptr_t plugin) {
	{
		std::lock_guard lock(hooksMutex_);
		std::erase_if(hooks_, [plugin](const Hook& h) { return h.plugin == plugin; });
		rebuildVehicleInputHandlers();
	}
	std::lock_guard lock(tasksMutex_);
	std::erase_if(tasks_, [plugin](const PendingTask& t) { return t.plugin == plugin; });
}

void World::runPendingTasks() {
	std::vector<PendingTask> due;
	{
		std::lock_guard lock(tasksMutex_);
		// The swap empties tasks_ under the lock. A closure that calls execute therefore queues
		// for the next tick and does not deadlock.
		due.swap(tasks_);
	}
	for (auto& t : due) {
		t.run();
	}
}

void World::queueEvent(std::string name) {
	std::lock_guard lock(tasksMutex_);
	queuedEvents_.push_back(std::move(name));
}

void World::raiseEvent(const std::string& name) {
	// The snapshot is copied under hooksMutex_ and released before any handler runs. A handler may
	// add or remove hooks; that change shows from the next raise on.
	PluginCodeGuard guard;
	Hold world(*this);
	if (trace::Trace::get().active()) {
		trace::Trace::get().marker("event", "name", name);
	}
	std::shared_ptr<const std::vector<Hook>> hooks;
	{
		std::lock_guard lock(hooksMutex_);
		hooks = hookSnapshot_;
	}
	// Null until the first addHook, removeHooks or forgetPlugin.
	if (!hooks) {
		return;
	}
	for (const auto& h : *hooks) {
		if (h.event == name) {
			h.handler(name);
		}
	}
}

void World::tick() {
	{
		PluginCodeGuard guard;
		Hold world(*this);
		// Events queued while these are being raised land in the emptied queue and wait for the
		// next tick.
		std::vector<std::string> events;
		{
			std::lock_guard lock(tasksMutex_);
			events.swap(queuedEvents_);
		}
		for (const auto& e : events) {
			raiseEvent(e);
		}
		runPendingTasks();
		// The world is held for the whole tick, physics included.
		tickCars_.clear();
		for (const auto& c : arena_.cars()) {
			tickCars_.push_back(c.id);
		}
		if (game::Course* course = arena_.course()) {
			course->beforeTick(localCar(), arena_.rules, game::Arena::kTickSeconds);
		}
		for (auto id : tickCars_) {
			// With three cars, every input handler runs three times a tick, each time just before
			// one car's step.
			raiseVehicleInput();
			if (auto* car = arena_.car(id)) {
				arena_.stepCar(*car);
			}
		}
		arena_.stepBalls();
		for (const int team : arena_.goalsOfLastTick()) {
			trace::Trace::get().marker("goal", "team", team);
		}
		for (const game::Arena::CarEvent& e : arena_.carEventsOfLastTick()) {
			char line[160];
			if (e.kind == game::Arena::CarEvent::Kind::Demolished) {
				std::snprintf(line, sizeof line, "car %u is demolished by car %u", e.car, e.by);
			} else {
				std::snprintf(line, sizeof line, "car %u is back on the field at (%.0f, %.0f, %.0f)", e.car,
					shownNumber(e.at.x, 0), shownNumber(e.at.y, 0), shownNumber(e.at.z, 0));
			}
			fieldMessages_.emplace_back(line);
		}
	}
	// Counted after the Hold is released.
	const long n = ++tickCount_;
	trace::Trace::get().marker("tick", "n", static_cast<long long>(n));
}

void World::raiseVehicleInput() {
	// Raised per car; the handlers see no car argument, as in the game.
	static const std::string name(kEventSetVehicleInput);
	std::shared_ptr<const std::vector<EventHandler>> handlers;
	{
		std::lock_guard lock(hooksMutex_);
		handlers = vehicleInputHandlers_;
	}
	if (!handlers) {
		return;
	}
	for (const auto& h : *handlers) {
		h(name);
	}
}

void World::setPlace(Place where) {
	// exchange makes the check and the store one step; setting the same place leaves the arena
	// untouched.
	const Place before = place_.exchange(where);
	if (before == where) {
		return;
	}
	{
		std::lock_guard lock(mutex_);
		arena_.clearCars();
		arena_.clearBalls();
		arena_.resetScore();
	}
	localCarId_ = 0;
	// A game starts with its ball, but not on a track, which has no goals.
	if (where != Place::Menu && !onTrack()) {
		spawnBall();
	}
}

std::uint32_t World::spawnLocalCar(game::Vec3 location, float pitch, float yaw, float roll) {
	{
		std::lock_guard lock(mutex_);
		if (localCarId_ != 0) {
			arena_.removeCar(localCarId_);
		}
		localCarId_ = arena_.addCar(location, pitch, yaw, roll).id;
		arena_.lapCar = localCarId_;
		// Taken as the last index of cars() after the add: with two other cars present it is 2.
		localCarSlot_ = static_cast<std::uint32_t>(arena_.cars().size() - 1);
	}
	// Raised outside the block; raiseEvent takes its own Hold on the same recursive mutex.
	raiseEvent(kEventSetPlayerData);
	return localCarId_;
}

void World::despawnLocalCar() {
	std::lock_guard lock(mutex_);
	if (localCarId_ != 0) {
		arena_.removeCar(localCarId_);
	}
	localCarId_ = 0;
}

game::CarState* World::localCar() {
	const auto id = localCarId_.load(std::memory_order_relaxed);
	// No lock here, so the caller must already hold the world.
	return id == 0 ? nullptr : arena_.car(id);
}

void World::spawnBall() {
	{
		std::lock_guard lock(mutex_);
		arena_.addBall({0, 0, game::Arena::kBallRestHeight});
	}
	raiseEvent(kEventAddGameBall);
}

void World::clearBalls() {
	std::lock_guard lock(mutex_);
	arena_.clearBalls();
}

std::uint32_t World::addCar(game::Vec3 location, float pitch, float yaw, float roll, int team) {
	std::lock_guard lock(mutex_);
	return arena_.addCar(location, pitch, yaw, roll, team).id;
}

bool World::removeCar(std::uint32_t id) {
	std::lock_guard lock(mutex_);
	// Id 0 is never a car; it means "none" for localCarId_.
	if (id == 0 || arena_.car(id) == nullptr) {
		return false;
	}
	arena_.removeCar(id);
	return true;
}

void World::setPhysicsEnabled(bool on) {
	std::lock_guard lock(mutex_);
	arena_.physicsEnabled = on;
}

game::Rules World::rules() {
	std::lock_guard lock(mutex_);
	return arena_.rules;
}

void World::driveOnTrack(std::string name, game::Track track) {
	std::lock_guard lock(mutex_);
	arena_.setTrack(std::make_unique<game::Course>(std::move(name), std::move(track)));
	arena_.lapCar = localCarId_;
	arena_.clearBalls();
	const game::Course& course = *arena_.course();
	// Spawn order: the local car gets 0 and the others 1, 2 and so on, in cars() order.
	int behind = 0;
	if (game::CarState* local = localCar()) {
		course.placeAtSpawn(*local, behind++);
	}
	for (game::CarState& car : arena_.cars()) {
		if (car.id != localCarId_) {
			course.placeAtSpawn(car, behind++);
		}
	}
}

void World::driveOnStandardArena() {
	bool needsBall = false;
	{
		std::lock_guard lock(mutex_);
		arena_.setStandardLayout();
		// Spot counters per team; any team other than 1 counts as team 0. The modulo reuses spots:
		// with four spots, a team's fifth car takes the first spot again.
		std::array<std::size_t, 2> next{};
		for (game::CarState& car : arena_.cars()) {
			const std::size_t team = car.team == 1 ? 1 : 0;
			const auto spots = game::arena::kickoffSpots(car.team);
			const game::arena::CarStart spot = spots[next[team]++ % spots.size()];
			game::arena::putAtStart(car, {spot.location.x, spot.location.y, game::figures::kCarRestHeight},
				spot.yaw * game::kUnitsPerRadian);
			car.onGround = false;
		}
		// Decided under the lock, but spawnBall runs after it is released, since that call locks
		// and raises an event.
		needsBall = hasGameState() && arena_.balls().empty();
	}
	if (needsBall) {
		spawnBall();
	}
}

bool World::onTrack() {
	std::lock_guard lock(mutex_);
	return arena_.course() != nullptr;
}

bool World::startAutopilot(game::Autopilot::Settings settings) {
	std::lock_guard lock(mutex_);
	return arena_.course() != nullptr && arena_.course()->startAutopilot(settings);
}

bool World::stopAutopilot() {
	std::lock_guard lock(mutex_);
	game::Course* course = arena_.course();
	if (course == nullptr || course->autopilot() == nullptr) {
		return false;
	}
	course->stopAutopilot();
	// Clearing controls keeps the car from holding the autopilot's last input.
	if (game::CarState* car = localCar()) {
		car->controls = {};
	}
	return true;
}

game::LapState World::lapState() {
	std::lock_guard lock(mutex_);
	return arena_.course() != nullptr ? arena_.course()->state() : game::LapState{};
}

std::vector<std::string> World::takeFieldMessages() {
	std::lock_guard lock(mutex_);
	// exchange hands over the lines and leaves the list empty, so each line is taken once.
	return std::exchange(fieldMessages_, {});
}

std::vector<std::string> World::takeCourseMessages() {
	std::lock_guard lock(mutex_);
	return arena_.takeMessages();
}

} // namespace sim
