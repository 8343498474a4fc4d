/*
 * Builds the single process-wide host and joins its parts: console, world, plug-ins, binds and
 * presets are wired together in the constructor, and startup then loads plug-ins, binds and config
 * in that order. tick drives the game thread: it runs deferred plug-in work, advances the world
 * and moves the world's messages into the console. The drawable list and the frame participant
 * list share framesMutex_, because the game thread fills them and the render thread reads them.
 * The held-key flags are atomics written by setKey and read by every tick.
 */
#include "sim/host/Host.h"

#include <atomic>
#include <utility>

#include "sim/console/Binds.h"
#include "sim/console/ConfigFile.h"
#include "sim/console/Presets.h"
#include "sim/plugins/PluginCode.h"

namespace sim {

namespace {
// Set once the host exists: every host call asks for it, and a function's own
// static would cost a check of its guard each time.
std::atomic<Host*> gHost{nullptr};

// A function-local static is built once even if two threads get here together, and both then store
// the same address, so a race only repeats the store.
Host& makeHost() {
	static Host host;
	gHost.store(&host, std::memory_order_release);
	return host;
}
} // namespace

Host& Host::get() {
	// The acquire load pairs with the release store in makeHost. Once the pointer is set, each
	// call costs one load and never checks a static's guard.
	Host* host = gHost.load(std::memory_order_acquire);
	return host ? *host : makeHost();
}

Host::Host()
	: around_(console_,
		  {[this] { return world_.onGameThread(); }, [this](std::function<void()> work) { world_.execute({0, std::move(work)}); }},
		  [this](const ConsoleVariable& variable) { return plugins_.ownedByLoaded(variable.owner); }) {
	world_.addRuleVariables(console_);
	console_.addCommand("plugin", [this](const std::vector<std::string>& words) { return plugins_.command(words); });
	binds_ = std::make_unique<Binds>(around_);
	presetMemory_ = std::make_unique<PresetMemory>();
	addPresetCommands(around_, *presetMemory_);
}
Host::~Host() = default;

// Plug-ins unload first, while the console and world still hold what they registered. The emptied
// console then gets the world's rule variables again, as the constructor gave them.
void Host::reset(std::filesystem::path root) {
	plugins_.unloadAll();
	root_ = std::move(root);
	console_.clear();
	world_.addRuleVariables(console_);
	plugins_.forgetDeferred();
	world_.reset();
	frameCount_ = 0;
	refusedValues_ = 0;
	for (auto& key : heldKeys_) {
		key.store(false);
	}
	binds_->clear();
	presetMemory_->forget();
	world_.forgetGameThread(); // the next game thread names itself again
}

namespace {
// Whether a file the host saves into is there to be run. One it cannot read
// is put aside, with a message: left in place, it would be refused at every
// start, and every later write of it would fail.
bool savedFileToRun(Host& host, const std::filesystem::path& file, const char* without) {
	// A refused file and one that was put aside both print an error and are not run. A missing
	// file returns false from exists with no message, and a filesystem error does the same.
	const std::string name = file.filename().string();
	SavedFile saved;
	try {
		saved = readSavedFile(file);
	} catch (const Refused& e) {
		host.print(name + " not run: " + e.what(), true);
		return false;
	}
	if (!saved.putAside.empty()) {
		host.print(name + " not run: " + saved.putAside + " (" + without + ")", true);
		return false;
	}
	std::error_code ec;
	return std::filesystem::exists(file, ec);
}
} // namespace

// Plug-ins load before binds and config run, so those lines meet a console that already holds
// whatever the plug-ins added.
void Host::startup() {
	// What writes killed midway left behind, of every file written whole.
	removeStaleTemporaries(configFile());
	removeStaleTemporaries(binds_->file());
	removeStalePresetTemporaries(root_);
	std::error_code ec;
	const auto plugins = root_ / "cfg" / "plugins.cfg";
	if (std::filesystem::exists(plugins, ec)) {
		plugins_.loadListed(plugins);
	}
	if (savedFileToRun(*this, binds_->file(), "no key has a bind; the next bind writes a new one")) {
		binds_->load();
	}
	if (savedFileToRun(*this, configFile(), "every setting starts at its default; writeconfig writes a new one")) {
		execFile(configFile());
	}
}

// Each tick runs deferred plug-in work first, then the world, then prints that tick's messages. A
// count of zero or below does nothing.
void Host::tick(int count) {
	for (int i = 0; i < count; ++i) {
		plugins_.runDeferred();
		world_.tick();
		for (std::string& message : world_.takeFieldMessages()) {
			console_.print(std::move(message));
		}
		for (std::string& message : world_.takeCourseMessages()) {
			console_.print(std::move(message));
		}
	}
}

void Host::forgetPlugin(std::uintptr_t plugin) {
	world_.forgetPlugin(plugin);
	{
		std::lock_guard lock(framesMutex_);
		// A runDrawables that has already copied this plug-in's draw still calls it once in the
		// frame it is drawing.
		std::erase_if(drawables_, [plugin](const Drawable& d) { return d.plugin == plugin; });
	}
	console_.variables().removeHandlers(plugin);
}

// ---------------------------------------------------------------- keys

void Host::setKey(const std::string& name, bool held) {
	// Only names whose index falls in the game's key table have a flag; any other name is ignored.
	// Relaxed order is enough, because each flag stands alone.
	const int index = keyIndex(name);
	if (index >= kFirstKeyIndex && index < kFirstKeyIndex + kKeyCount) {
		heldKeys_[static_cast<std::size_t>(index - kFirstKeyIndex)].store(held, std::memory_order_relaxed);
	}
}

bool Host::isKeyHeld(int nameIndex) const {
	if (nameIndex < kFirstKeyIndex || nameIndex >= kFirstKeyIndex + kKeyCount) {
		return false;
	}
	return heldKeys_[static_cast<std::size_t>(nameIndex - kFirstKeyIndex)].load(std::memory_order_relaxed);
}

// Flags are walked in table order, so with slots 0 and 3 held the result is the name of slot 0,
// then '+', then the name of slot 3. The result is empty when no key is held.
void Host::heldKeyNames(std::string& out) const {
	out.clear();
	for (int i = 0; i < kKeyCount; ++i) {
		if (!heldKeys_[static_cast<std::size_t>(i)].load(std::memory_order_relaxed)) {
			continue;
		}
		if (!out.empty()) {
			out.push_back('+');
		}
		out.append(keyName(kFirstKeyIndex + i));
	}
}

// ---------------------------------------------------------------- frames

CanvasFrame Host::runDrawables(Vector2 canvasSize) {
	PluginCodeGuard guard;
	CanvasFrame frame;
	frame.size = canvasSize;
	// The draws are copied under the lock and called outside it. A draw that calls addDrawable
	// would otherwise block on the non-recursive mutex this thread already holds.
	std::vector<std::function<void(CanvasWrapper)>> draws;
	{
		std::lock_guard lock(framesMutex_);
		for (const auto& d : drawables_) {
			draws.push_back(d.draw);
		}
	}
	for (auto& draw : draws) {
		// Each draw starts from a fresh state with default color and position, so nothing carries
		// over from the previous drawable. The wrapper holds the address of this local, which is
		// gone once the call returns.
		CanvasState state;
		state.frame = &frame;
		draw(CanvasWrapper(reinterpret_cast<std::uintptr_t>(&state)));
	}
	return frame;
}

void Host::countFrame() {
	// The pre-increment returns the new count, so the first frame is marked n = 1.
	const long n = ++frameCount_;
	trace::Trace::get().marker("frame", "n", static_cast<long long>(n));
}

void Host::addDrawable(Drawable drawable) {
	std::lock_guard lock(framesMutex_);
	drawables_.push_back(std::move(drawable));
}

void Host::addFrameParticipant(FrameParticipant* participant) {
	std::lock_guard lock(framesMutex_);
	participants_.push_back(participant);
}

void Host::removeFrameParticipant(FrameParticipant* participant) {
	std::lock_guard lock(framesMutex_);
	// std::erase removes every copy, so one call drops a participant that was added twice. The
	// pointers are not owned.
	std::erase(participants_, participant);
}

std::vector<FrameParticipant*> Host::frameParticipants() const {
	std::lock_guard lock(framesMutex_);
	// Returns a copy, so the caller can walk the list without holding the lock.
	return participants_;
}

void Host::countRefusedValue(const char* what) {
	++refusedValues_;
	print(std::string("refused a value that is not a finite number for ") + what, true);
}

void Host::countRefusedValue(const char* what, const std::string& reason) {
	++refusedValues_;
	print(std::string("refused a value for ") + what + ": " + reason, true);
}

} // namespace sim
