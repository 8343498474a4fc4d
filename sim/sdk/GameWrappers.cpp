// What plug-ins call on the game: events, drawables, deferred work, the
// local car, the game state and the keys.
#include "sim/host/Host.h"
#include "sim/sdk/Handles.h"
#include "src/host/wrappers/ArrayWrapper.h"
#include "src/host/wrappers/GameWrapper.h"
#include "src/host/wrappers/ServerWrapper.h"

using sim::Host;
using sim::trace::Trace;
namespace handles = sim::handles;

void GameWrapper::HookEvent(std::string eventName, std::function<void(const std::string& eventName)> callback) {
	SIM_TRACE_CALL("HookEvent", {eventName});
	// Hooks and drawables are stored with this wrapper's plugin_id, so they can be told apart by
	// the plug-in that added them.
	Host::get().addHook({plugin_id, std::move(eventName), std::move(callback)});
}

void GameWrapper::RegisterDrawable(std::function<void(CanvasWrapper canvas)> callback) {
	SIM_TRACE_CALL("RegisterDrawable", {});
	Host::get().addDrawable({plugin_id, std::move(callback)});
}

void GameWrapper::Execute(std::function<void(GameWrapper*)> function) {
	SIM_TRACE_CALL("Execute", {});
	// The queued work captures this, so the GameWrapper must still exist when it runs.
	Host::get().execute({plugin_id, [function = std::move(function), self = this] { function(self); }});
}

std::filesystem::path GameWrapper::GetDataFolder() {
	return Host::get().dataFolder();
}

CarWrapper GameWrapper::GetLocalCar() {
	auto& host = Host::get();
	const std::uintptr_t address =
		host.hasGameState() ? handles::make(handles::Kind::Car, host.localCarSlot(), host.localCarId()) : 0;
	SIM_TRACE_READ("GetLocalCar", {},
		address == 0 ? sim::trace::Arg(nullptr) : sim::trace::Arg(static_cast<long long>(address)));
	return CarWrapper(address);
}

bool GameWrapper::IsInGame() {
	const bool result = Host::get().place() != sim::Place::Menu;
	SIM_TRACE_READ("IsInGame", {}, result);
	return result;
}

bool GameWrapper::IsInOnlineGame() {
	const bool result = Host::get().place() == sim::Place::Online;
	SIM_TRACE_READ("IsInOnlineGame", {}, result);
	return result;
}

ServerWrapper GameWrapper::GetCurrentGameState() {
	// Slot 0 and id 1 are fixed; the id is nonzero so make returns a non-null handle.
	const std::uintptr_t address = Host::get().hasGameState() ? handles::make(handles::Kind::GameState, 0, 1) : 0;
	SIM_TRACE_READ("GetCurrentGameState", {},
		address == 0 ? sim::trace::Arg(nullptr) : sim::trace::Arg(static_cast<long long>(address)));
	return ServerWrapper(address);
}

int GameWrapper::GetFNameIndexByString(std::string name) {
	const int index = Host::keyIndex(name);
	SIM_TRACE_READ("GetFNameIndexByString", {name}, index);
	return index;
}

bool GameWrapper::IsKeyPressed(int keyName) {
	const bool held = Host::get().isKeyHeld(keyName);
	SIM_TRACE_READ("IsKeyPressed", {keyName}, held);
	return held;
}

bool ServerWrapper::IsNull() const {
	// A ServerWrapper kept after the game state ends turns null, as does any handle of another
	// kind.
	const bool null = handles::kindOf(memory_address) != handles::Kind::GameState || !Host::get().hasGameState();
	SIM_TRACE_READ("IsNull", {}, null);
	return null;
}

ArrayWrapper<BallWrapper> ServerWrapper::GetGameBalls() const {
	std::vector<std::uintptr_t> balls;
	auto& host = Host::get();
	if (handles::kindOf(memory_address) == handles::Kind::GameState && host.hasGameState()) {
		// Each handle records the ball's slot now; resolve still finds the ball by id if it later
		// moves.
		host.withWorld([&](const sim::game::Arena& arena) {
			const auto& all = arena.balls();
			for (std::uint32_t slot = 0; slot < all.size(); ++slot) {
				balls.push_back(handles::make(handles::Kind::Ball, slot, all[slot].id));
			}
		});
	}
	SIM_TRACE_READ("GetGameBalls", {}, static_cast<int>(balls.size()));
	return ArrayWrapper<BallWrapper>(std::move(balls));
}

void ServerWrapper::DestroyBalls() {
	SIM_TRACE_CALL("DestroyBalls", {});
	auto& host = Host::get();
	if (handles::kindOf(memory_address) == handles::Kind::GameState && host.hasGameState()) {
		// Balls are cleared only through a valid game-state handle; a null or stale one does
		// nothing.
		host.clearBalls();
	}
}

template <class T>
int ArrayWrapper<T>::Count() const {
	const int count = static_cast<int>(addresses_.size());
	SIM_TRACE_READ("Count", {}, count);
	return count;
}

// Count is defined in this file, so only ArrayWrapper<BallWrapper> gets it through this explicit
// instantiation.
template class ArrayWrapper<BallWrapper>;
