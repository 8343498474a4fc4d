#include "sim/window/Window.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "sim/console/Binds.h"
#include "sim/game/Arena.h"
#include "sim/game/VecMath.h"
#include "sim/game/Orientation.h"
#include "sim/game/arena/Spots.h"
#include "sim/game/track/Course.h"
#include "sim/host/Host.h"
#include "sim/render/FrameRenderer.h"
#include "sim/text/ShownNumber.h"
#include "sim/trace/Trace.h"
#include "sim/ui/HostWindows.h"
#include "sim/window/DriveRecorder.h"
#include "sim/window/DriverInput.h"
#include "sim/window/FrameEvents.h"
#include "sim/window/PlayMenus.h"
#include "sim/window/ReplayBanner.h"
#include "sim/window/WindowScript.h"
#include "sim/workbench/TickFeed.h"

namespace sim::render {
namespace {

using Clock = std::chrono::steady_clock;

// The game in real time on its own thread: 120 ticks a second, the driver's
// controls applied to the local car before each tick.
class RealTimeGame {
public:
	RealTimeGame(Host& host, std::function<void(const std::string&)> simCommands)
		: host_(host), simCommands_(std::move(simCommands)) {}
	~RealTimeGame() { stop(); }
	RealTimeGame(const RealTimeGame&) = delete;
	RealTimeGame& operator=(const RealTimeGame&) = delete;

	void start() {
		thread_ = std::thread([this] { run(); });
	}
	void stop() {
		running_ = false;
		if (thread_.joinable()) {
			thread_.join();
		}
	}
	void setControls(const game::CarControls& controls) {
		std::lock_guard lock(mutex_);
		controls_ = controls;
	}
	void console(std::string line) {
		std::lock_guard lock(mutex_);
		consoleLines_.push_back(std::move(line));
	}
	// Keys change between ticks, never inside one, so that what a tick saw
	// is what a recording of it holds.
	void setKey(std::string name, bool held) {
		std::lock_guard lock(mutex_);
		keyChanges_.emplace_back(std::move(name), held);
	}
	// Work run on the game thread at the start of the next tick.
	void post(std::function<void()> work) {
		std::lock_guard lock(mutex_);
		posted_.push_back(std::move(work));
	}
	long ticks() const { return ticks_.load(); }
	// Paused, the game does not tick; console lines, keys and posted work
	// still reach it, so the pause menu's reset shows at once.
	void setPaused(bool paused) { paused_ = paused; }

private:
	void run() {
		trace::setThreadName("game");
		host_.setGameThread();
		host_.startup();
		// The window is for driving: put the player on the field with a car.
		if (host_.place() == Place::Menu) {
			host_.setPlace(Place::Freeplay);
		}
		// Short of the ball, facing it and the orange goal beyond.
		if (host_.localCarId() == 0) {
			const game::Vec3 at = host_.withWorld([](const game::Arena& arena) {
				return arena.clearOfBalls({0.0f, -1500.0f, game::figures::kCarRestHeight}, 16384.0f);
			});
			host_.spawnLocalCar(at, 0.0f, 16384.0f, 0.0f);
		}
		const auto tickLength = std::chrono::duration_cast<Clock::duration>(
			std::chrono::duration<double>(static_cast<double>(game::Arena::kTickSeconds)));
		auto next = Clock::now();
		while (running_) {
			std::deque<std::string> lines;
			std::vector<std::pair<std::string, bool>> keyChanges;
			std::vector<std::function<void()>> posted;
			game::CarControls controls;
			{
				std::lock_guard lock(mutex_);
				lines.swap(consoleLines_);
				keyChanges.swap(keyChanges_);
				posted.swap(posted_);
				controls = controls_;
			}
			for (const auto& line : lines) {
				if (simCommands_ && line.rfind("sim_", 0) == 0) {
					simCommands_(line);
				} else {
					host_.console(line);
				}
			}
			for (const auto& [name, held] : keyChanges) {
				host_.setKey(name, held);
			}
			for (const auto& work : posted) {
				work();
			}
			if (!paused_) {
				// A replay under way drives the car this tick instead of the driver.
				if (!app::tickfeed::step()) {
					host_.withLocalCar(
						[&](game::CarState& car) { car.controls = withAirRoll(controls, car.onGround); });
				}
				host_.tick(1);
				++ticks_;
			}
			next += tickLength;
			const auto now = Clock::now();
			if (next < now - std::chrono::milliseconds(250)) {
				next = now; // a stall is not caught up
			}
			std::this_thread::sleep_until(next);
		}
		// Leaving the game unloads every plug-in, on the thread they live on.
		for (const auto& name : host_.loadedPlugins()) {
			host_.unloadPlugin(name);
		}
	}

	Host& host_;
	std::function<void(const std::string&)> simCommands_;
	std::thread thread_;
	std::atomic<bool> running_{true};
	std::atomic<bool> paused_{false};
	std::atomic<long> ticks_{0};
	std::mutex mutex_;
	game::CarControls controls_;
	std::deque<std::string> consoleLines_;
	std::vector<std::pair<std::string, bool>> keyChanges_;
	std::vector<std::function<void()>> posted_;
};

struct SdlWindow {
	SDL_Window* window = nullptr;
	SDL_GLContext gl = nullptr;
	~SdlWindow() {
		if (gl != nullptr) {
			SDL_GL_DeleteContext(gl);
		}
		if (window != nullptr) {
			SDL_DestroyWindow(window);
		}
		SDL_Quit();
	}
};

void pushKeyEvent(SDL_Window* window, SDL_Keycode key, bool down) {
	SDL_Event event{};
	event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
	event.key.windowID = SDL_GetWindowID(window);
	event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
	event.key.keysym.sym = key;
	event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
	SDL_PushEvent(&event);
}

void pushTextEvents(const std::string& text) {
	// SDL carries typed text in pieces of at most 31 bytes; split between characters.
	std::size_t at = 0;
	while (at < text.size()) {
		std::size_t end = std::min(text.size(), at + 31);
		while (end > at + 1 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
			--end;
		}
		SDL_Event event{};
		event.type = SDL_TEXTINPUT;
		std::memcpy(event.text.text, text.data() + at, end - at);
		SDL_PushEvent(&event);
		at = end;
	}
}

void pushMouseButton(SDL_Window* window, bool down) {
	SDL_Event event{};
	event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
	event.button.windowID = SDL_GetWindowID(window);
	event.button.button = SDL_BUTTON_LEFT;
	event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
	event.button.clicks = 1;
	SDL_GetMouseState(&event.button.x, &event.button.y);
	SDL_PushEvent(&event);
}

void pushWheel(SDL_Window* window, long notches) {
	// One event a notch, as a wheel sends them.
	for (long i = 0; i < std::labs(notches); ++i) {
		SDL_Event event{};
		event.type = SDL_MOUSEWHEEL;
		event.wheel.windowID = SDL_GetWindowID(window);
		event.wheel.y = notches > 0 ? 1 : -1;
		event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
		SDL_PushEvent(&event);
	}
}

// The local car at rest on a kickoff spot of its team, the next one each
// time; game thread.
void resetToKickoff(Host& host, std::size_t& nextSpot) {
	host.changeWorld([&](game::Arena& arena) {
		game::CarState* local = host.localCar();
		if (local == nullptr) {
			return;
		}
		game::CarState& car = *local;
		// A fresh start has the tank a kickoff gives.
		car.boost = game::figures::kBoostAtSpawn;
		// On a track the start is its spawn.
		if (const game::Course* course = arena.course()) {
			course->placeAtSpawn(car, 0);
			return;
		}
		const auto spots = game::arena::kickoffSpots(car.team);
		const game::arena::CarStart spot = spots[nextSpot % spots.size()];
		++nextSpot;
		// At the car's resting height, as the window puts the first car.
		game::arena::putAtStart(car, {spot.location.x, spot.location.y, game::figures::kCarRestHeight},
			spot.yaw * game::kUnitsPerRadian);
		car.onGround = true;
	});
}

void printLocalCar(Host& host) {
	host.withWorld([&](const game::Arena& arena) {
		if (const game::CarState* car = host.localCar()) {
			std::printf("car %.3f %.3f %.3f %.3f yaw %.0f boost %.1f\n", static_cast<double>(car->location.x),
				static_cast<double>(car->location.y), static_cast<double>(car->location.z),
				static_cast<double>(game::forwardSpeed(*car)), shownNumber(static_cast<double>(car->yaw), 0),
				shownNumber(static_cast<double>(car->boost), 1));
		} else {
			std::printf("car none\n");
		}
		const auto& balls = arena.balls();
		if (!balls.empty()) {
			const game::BallState& ball = balls.front();
			std::printf("ball %.3f %.3f %.3f %.3f\n", static_cast<double>(ball.location.x),
				static_cast<double>(ball.location.y), static_cast<double>(ball.location.z),
				static_cast<double>(game::length(ball.velocity)));
		}
		std::fflush(stdout);
	});
}


// The --script's steps, then those of the window script BRANTEL_WINDOW_SCRIPT
// names, if any; false with the reason printed.
bool gatherSteps(std::vector<WindowStep>& steps) {
	const char* scriptFile = std::getenv("BRANTEL_WINDOW_SCRIPT");
	if (scriptFile == nullptr || *scriptFile == '\0') {
		return true;
	}
	try {
		const std::vector<WindowStep> more = readWindowScript(scriptFile);
		steps.insert(steps.end(), more.begin(), more.end());
	} catch (const Refused& e) {
		std::cerr << "brantel-sim: " << e.what() << "\n";
		return false;
	}
	return true;
}

// The window with its OpenGL 3.3 context current; false with the reason
// printed.
bool openWindow(SdlWindow& sdl) {
	if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
		std::cerr << "brantel-sim: cannot open a window (" << SDL_GetError()
				  << "); without a display use --headless --script FILE\n";
		return false;
	}
	// With no display SDL falls back to drivers that show nothing; a window
	// nobody can see would run until killed. Asked for by name, they are fine.
	const char* driver = SDL_GetCurrentVideoDriver();
	const bool invisible =
		driver != nullptr && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
	if (invisible && std::getenv("SDL_VIDEODRIVER") == nullptr) {
		std::cerr << "brantel-sim: no display to open a window on; use --headless --script FILE\n";
		return false;
	}
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
	SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
	SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24); // the 3-D view
	sdl.window = SDL_CreateWindow("Brantel - simulated host", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
		SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
	if (sdl.window == nullptr) {
		std::cerr << "brantel-sim: cannot open a window (" << SDL_GetError() << ")\n";
		return false;
	}
	sdl.gl = SDL_GL_CreateContext(sdl.window);
	if (sdl.gl == nullptr) {
		std::cerr << "brantel-sim: cannot create an OpenGL 3.3 context (" << SDL_GetError() << ")\n";
		return false;
	}
	SDL_GL_MakeCurrent(sdl.window, sdl.gl);
	SDL_GL_SetSwapInterval(1);
	return true;
}

// One run of the window once it is open: what a frame does, in order.
class PlaySession {
public:
	PlaySession(Host& host, ui::HostWindows& windows, SdlWindow& sdl, FrameRenderer& renderer, RealTimeGame& game,
		DriveRecorder& drives, std::vector<WindowStep> steps)
		: host_(host), windows_(windows), sdl_(sdl), renderer_(renderer), game_(game), drives_(drives), menus_(host),
		  steps_(std::move(steps)) {}
	~PlaySession() {
		for (SDL_GameController* pad : pads_) {
			SDL_GameControllerClose(pad);
		}
	}
	PlaySession(const PlaySession&) = delete;
	PlaySession& operator=(const PlaySession&) = delete;

	bool quit() const { return quit_; }
	int exitCode() const { return exitCode_; }

	// Keys, pad, mouse and text of the frame: to the host windows, the key
	// map and binds, the menus and the camera.
	void takeEvents();
	// The window script's steps, up to the next that waits.
	void runSteps();
	// The frame drawn, the menus' requests taken, a screenshot the steps
	// asked for written, the frame shown.
	void showFrame();

private:
	void takeEvent(const SDL_Event& event);
	void resetCar() {
		game_.post([this] { resetToKickoff(host_, nextKickoffSpot_); });
	}
	// False when the rest of the steps wait (for ticks, frames, or a key to
	// reach the game).
	bool runStep(const WindowStep& step);

	Host& host_;
	ui::HostWindows& windows_;
	SdlWindow& sdl_;
	FrameRenderer& renderer_;
	RealTimeGame& game_;
	DriveRecorder& drives_;
	DriverInput input_;
	FrameEvents events_;
	// The modifier keys as the events handed on so far leave them.
	struct Modifiers {
		std::set<SDL_Keycode> down;
		void hold(SDL_Keycode key, bool held) { held ? void(down.insert(key)) : void(down.erase(key)); }
		bool held(SDL_Keycode left, SDL_Keycode right) const { return down.contains(left) || down.contains(right); }
	} modifiers_;
	PlayMenus menus_;
	std::vector<SDL_GameController*> pads_;
	std::size_t nextKickoffSpot_ = 0;
	std::vector<WindowStep> steps_;
	std::size_t nextStep_ = 0;
	long waitUntilTick_ = -1;
	long waitUntilFrame_ = -1;
	long frames_ = 0;
	std::string pendingScreenshot_;
	bool quit_ = false;
	int exitCode_ = 0;
};

void PlaySession::takeEvents() {
	const auto handle = [this](const SDL_Event& event) { takeEvent(event); };
	events_.startFrame(handle, windows_.readyForEvents());
	SDL_Event event;
	while (SDL_PollEvent(&event)) {
		events_.add(event, handle, windows_.readyForEvents());
	}
	game_.setControls(input_.controls());
	game_.setPaused(menus_.paused());
}

void PlaySession::takeEvent(const SDL_Event& event) {
	// Text Dear ImGui would spoil goes straight to the console's line.
	if (event.type != SDL_TEXTINPUT || !windows_.console().takeTypedText(event.text.text)) {
		ImGui_ImplSDL2_ProcessEvent(&event);
	}
	if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && event.key.repeat == 0) {
		modifiers_.hold(event.key.keysym.sym, event.type == SDL_KEYDOWN);
	}
	if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
		// The backend reads the modifiers as they are now, after every event
		// polled; an event handed on a frame later needs them as they were.
		ImGuiIO& io = ImGui::GetIO();
		io.KeyCtrl = modifiers_.held(SDLK_LCTRL, SDLK_RCTRL);
		io.KeyShift = modifiers_.held(SDLK_LSHIFT, SDLK_RSHIFT);
		io.KeyAlt = modifiers_.held(SDLK_LALT, SDLK_RALT);
		io.KeySuper = modifiers_.held(SDLK_LGUI, SDLK_RGUI);
	}
	if (event.type == SDL_QUIT) {
		quit_ = true;
	}
	if (event.type == SDL_CONTROLLERDEVICEADDED) {
		if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
			pads_.push_back(pad);
		}
	}
	if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && event.key.repeat != 0) {
		return;
	}
	if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F5) {
		drives_.toggle();
	}
	// Keys pressed while typing into a host window write text; they do not
	// drive. Releases always pass, so no key sticks.
	if (event.type == SDL_KEYDOWN && windows_.takesKeys()) {
		return;
	}
	if (const KeyRow* row = pressedAction(event)) {
		if (row->action == KeyAction::Pause) {
			menus_.setPaused(!menus_.paused());
		} else if (row->action == KeyAction::Help) {
			menus_.setHelpShown(!menus_.helpShown());
		} else if (row->action == KeyAction::ResetCar) {
			resetCar();
		} else if (row->action == KeyAction::SwitchCamera) {
			renderer_.viewCamera().cycle();
		} else if (row->action == KeyAction::RacingLine) {
			renderer_.options().racingLine = !renderer_.options().racingLine;
		} else if (row->action == KeyAction::FramesCounter) {
			renderer_.options().framesCounter = !renderer_.options().framesCounter;
		}
	}
	const DriverInput::KeyChange change = input_.handle(event);
	if (change.hostName.empty()) {
		return;
	}
	game_.setKey(change.hostName, change.held);
	// A bound key runs its line, unless the keys are typing into a text field.
	if (change.held && !windows_.takesKeys()) {
		game_.post([this, key = change.hostName] { host_.binds().press(key); });
	}
}

void PlaySession::runSteps() {
	while (nextStep_ < steps_.size() && pendingScreenshot_.empty() && !quit_) {
		if (!runStep(steps_[nextStep_])) {
			break;
		}
	}
}

bool PlaySession::runStep(const WindowStep& step) {
	if (step.kind == WindowStep::Kind::Wait) {
		if (waitUntilTick_ < 0) {
			waitUntilTick_ = game_.ticks() + step.count;
		}
		if (game_.ticks() < waitUntilTick_) {
			return false;
		}
		waitUntilTick_ = -1;
	} else if (step.kind == WindowStep::Kind::Frames) {
		if (waitUntilFrame_ < 0) {
			waitUntilFrame_ = frames_ + step.count;
		}
		if (frames_ < waitUntilFrame_) {
			return false;
		}
		waitUntilFrame_ = -1;
	} else if (step.kind == WindowStep::Kind::Key || step.kind == WindowStep::Kind::Tap) {
		const SDL_Keycode key = SDL_GetKeyFromName(step.text.c_str());
		if (key == SDLK_UNKNOWN) {
			std::cerr << "brantel-sim: window script line " << step.line << ": no key named \"" << step.text << "\"\n";
			exitCode_ = 2;
			quit_ = true;
			return false;
		}
		if (step.kind == WindowStep::Kind::Tap) {
			// Both reach the next poll together: pressed and released within one frame.
			pushKeyEvent(sdl_.window, key, true);
			pushKeyEvent(sdl_.window, key, false);
		} else {
			pushKeyEvent(sdl_.window, key, step.down);
		}
	} else if (step.kind == WindowStep::Kind::Console) {
		game_.console(step.text);
	} else if (step.kind == WindowStep::Kind::Screenshot) {
		pendingScreenshot_ = step.text; // taken after this iteration's frame
	} else if (step.kind == WindowStep::Kind::Print) {
		printLocalCar(host_);
	} else if (step.kind == WindowStep::Kind::Type) {
		pushTextEvents(step.text);
	} else if (step.kind == WindowStep::Kind::MouseMove) {
		SDL_WarpMouseInWindow(sdl_.window, step.x, step.y);
	} else if (step.kind == WindowStep::Kind::MouseButton) {
		pushMouseButton(sdl_.window, step.down);
	} else if (step.kind == WindowStep::Kind::MouseTap) {
		pushMouseButton(sdl_.window, true);
		pushMouseButton(sdl_.window, false);
	} else if (step.kind == WindowStep::Kind::Wheel) {
		pushWheel(sdl_.window, step.count);
	} else if (step.kind == WindowStep::Kind::Camera) {
		renderer_.viewCamera().mode = *cameraModeNamed(step.text);
	} else {
		quit_ = true;
	}
	++nextStep_;
	// A pushed key reaches the game on the next poll.
	return step.kind != WindowStep::Kind::Key && step.kind != WindowStep::Kind::Tap;
}

void PlaySession::showFrame() {
	int width = 0, height = 0;
	SDL_GetWindowSize(sdl_.window, &width, &height);
	renderer_.setSize(width, height);
	ImGui_ImplSDL2_NewFrame();
	renderer_.frame();
	++frames_;
	switch (menus_.takeRequest()) {
	case PlayMenus::Request::Reset:
		resetCar();
		break;
	case PlayMenus::Request::Quit:
		quit_ = true;
		break;
	case PlayMenus::Request::None:
		break;
	}
	game_.setPaused(menus_.paused());
	if (!pendingScreenshot_.empty()) {
		try {
			renderer_.screenshot(pendingScreenshot_);
		} catch (const Refused& e) {
			std::cerr << "brantel-sim: screenshot " << pendingScreenshot_ << ": " << e.what() << "\n";
			exitCode_ = 1;
		}
		pendingScreenshot_.clear();
	}
	SDL_GL_SwapWindow(sdl_.window);
}

} // namespace

int runWindow(Host& host, ui::HostWindows& windows, GhostSource ghosts,
	std::function<void(const std::string&)> simCommands, std::vector<WindowStep> firstSteps) {
	trace::setThreadName("render");
	std::vector<WindowStep> steps = std::move(firstSteps);
	if (!gatherSteps(steps)) {
		return 2;
	}
	SdlWindow sdl;
	if (!openWindow(sdl)) {
		return 2;
	}
	int exitCode = 0;
	{
		// Made before the plug-ins load, so that their pages bind its context.
		FrameRenderer renderer(host, 1280, 720);
		renderer.setLiveTiming(true);
		renderer.setGhostSource(std::move(ghosts));
		ImGui_ImplSDL2_InitForOpenGL(sdl.window, sdl.gl);
		try {
			renderer.attachWindowGl();
		} catch (const Refused& e) {
			std::cerr << "brantel-sim: " << e.what() << "\n";
			ImGui_ImplSDL2_Shutdown();
			return 2;
		}
		// What the console prints shows in the terminal too, as in a script run.
		host.setConsoleEcho([](const ConsoleMessage& message) {
			std::FILE* out = message.error ? stderr : stdout;
			std::fprintf(out, "%s\n", message.text.c_str());
			std::fflush(out);
		});
		RealTimeGame game(host, std::move(simCommands));
		DriveRecorder drives(host, [&game](std::function<void()> work) { game.post(std::move(work)); });
		const ReplayBanner replayBanner(host);
		game.start();
		{
			PlaySession session(host, windows, sdl, renderer, game, drives, std::move(steps));
			const auto frameLength = std::chrono::microseconds(1000000 / 60);
			while (!session.quit()) {
				const auto frameStart = Clock::now();
				session.takeEvents();
				session.runSteps();
				session.showFrame();
				// Without vertical sync (a virtual display) keep to about 60 frames a second.
				std::this_thread::sleep_until(frameStart + frameLength);
			}
			exitCode = session.exitCode();
			game.stop();
			drives.finish(); // a drive under way ends with the window
			host.setConsoleEcho(nullptr);
		}
		renderer.detachGl();
		ImGui_ImplSDL2_Shutdown();
	}
	return exitCode;
}

} // namespace sim::render
