// What plug-ins call to draw on the canvas, and their pictures.
#include <stb_image.h>

#include <mutex>
#include <optional>
#include <set>

#include "sim/host/Host.h"
#include "sim/platform/WholeFile.h"
#include "src/host/wrappers/CanvasWrapper.h"
#include "src/host/wrappers/ImageWrapper.h"

using sim::Host;
using sim::trace::Trace;

// The picture is held by shared_ptr so DrawTexture can copy it into a command, and that command
// keeps the pixels alive even if the ImageWrapper is destroyed first.
struct ImageWrapper::Impl {
	std::string path;
	std::shared_ptr<const sim::Picture> picture;
};

namespace {
// A canvas handle is the address of a CanvasState; the caller must hand over a live one, as
// nothing here checks it.
sim::CanvasState& stateOf(std::uintptr_t address) {
	return *reinterpret_cast<sim::CanvasState*>(address);
}

// A drawing call, recorded with the colour and position it was made with.
sim::CanvasCommand& record(std::uintptr_t canvas, sim::CanvasCommand::Kind kind) {
	// The command takes the colour and position current at this call, so a later SetColor or
	// SetPosition never alters commands already recorded. The returned reference lives in the
	// frame's vector and must be filled before the next emplace_back.
	auto& state = stateOf(canvas);
	sim::CanvasCommand& command = state.frame->commands.emplace_back();
	command.kind = kind;
	command.color = state.color;
	command.position = state.position;
	return command;
}

// 64 << 20 is 67108864 bytes, 64 MiB.
constexpr std::uintmax_t kMaxPictureFileSize = 64u << 20;

// A picture that will not load is reported once, not on every attempt.
void reportUnloadable(const std::string& path, const std::string& why) {
	// These statics are shared by every thread, hence the mutex; the set keeps each failing path
	// for the life of the process, so one path is printed once however often it fails.
	static std::mutex mutex;
	static std::set<std::string> reported;
	std::lock_guard lock(mutex);
	if (reported.insert(path).second) {
		Host::get().print("Cannot load picture " + path + ": " + why, true);
	}
}
} // namespace

// With canvasLoad the file is read here; without it, loading waits for the first LoadForCanvas.
ImageWrapper::ImageWrapper(std::string path, bool canvasLoad, bool imguiLoad) : impl_(std::make_unique<Impl>()) {
	SIM_TRACE_CALL("ImageWrapper", {path, canvasLoad, imguiLoad});
	impl_->path = std::move(path);
	if (canvasLoad) {
		LoadForCanvas();
	}
}

ImageWrapper::~ImageWrapper() = default;

bool ImageWrapper::LoadForCanvas() {
	// A picture once loaded is kept and the file is not read again; a failure leaves it null, so
	// each later call tries again but reportUnloadable stays silent.
	if (!impl_->picture) {
		int width = 0, height = 0, channels = 0;
		// Read as every file the host reads: never a blocking open, a
		// pipe or a device refused, a picture no larger than a limit.
		// The plug-in's call answers; a refusal goes no further than here.
		std::string error;
		std::optional<sim::WholeFile> file;
		try {
			file = sim::readWholeFile(impl_->path, kMaxPictureFileSize);
		} catch (const sim::Refused& e) {
			error = e.what();
		}
		// Four channels are asked for, so rgba always has four bytes a pixel whatever the file
		// holds; no read file means no decode.
		unsigned char* pixels = file ? stbi_load_from_memory(reinterpret_cast<const unsigned char*>(file->text.data()),
										   static_cast<int>(file->text.size()), &width, &height, &channels, 4)
									 : nullptr;
		if (!file) {
			reportUnloadable(impl_->path, error);
		} else if (!pixels) {
			const char* why = stbi_failure_reason();
			reportUnloadable(impl_->path, why ? why : "unknown reason");
		} else {
			auto picture = std::make_shared<sim::Picture>();
			picture->path = impl_->path;
			picture->width = width;
			picture->height = height;
			// The size is computed in size_t before multiplying: 1920 by 1080 gives 8294400 bytes,
			// copied out before stb's buffer is freed.
			picture->rgba.assign(pixels,
				pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
			stbi_image_free(pixels);
			impl_->picture = std::move(picture);
		}
	}
	const bool loaded = impl_->picture != nullptr;
	SIM_TRACE_CALL_RESULT("LoadForCanvas", {}, loaded);
	return loaded;
}

Vector2 ImageWrapper::GetSize() const {
	// A picture that never loaded reports 0 by 0.
	const Vector2 size = impl_->picture ? Vector2{impl_->picture->width, impl_->picture->height} : Vector2{0, 0};
	SIM_TRACE_READ("GetSize", {}, size);
	return size;
}

void CanvasWrapper::SetColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha) {
	SIM_TRACE_CALL("SetColor", {red, green, blue, alpha});
	stateOf(memory_address).color = {red, green, blue, alpha};
}

void CanvasWrapper::SetPosition(Vector2 position) {
	SIM_TRACE_CALL("SetPosition", {position});
	stateOf(memory_address).position = position;
}

void CanvasWrapper::DrawTexture(ImageWrapper* image, float scale) {
	SIM_TRACE_CALL("DrawTexture", {scale});
	// A null image still records a texture command, one with no picture.
	sim::CanvasCommand& command = record(memory_address, sim::CanvasCommand::Kind::Texture);
	command.scale = scale;
	if (image) {
		command.picture = image->impl_->picture;
	}
}

void CanvasWrapper::DrawString(std::string text, float xScale, float yScale) {
	SIM_TRACE_CALL("DrawString", {text, xScale, yScale});
	sim::CanvasCommand& command = record(memory_address, sim::CanvasCommand::Kind::Text);
	command.xScale = xScale;
	command.yScale = yScale;
	command.text = std::move(text);
}

void CanvasWrapper::DrawLine(Vector2 start, Vector2 end) {
	SIM_TRACE_CALL("DrawLine", {start, end});
	sim::CanvasCommand& command = record(memory_address, sim::CanvasCommand::Kind::Line);
	// A line replaces the recorded position with its start, so SetPosition has no effect on where
	// lines are drawn.
	command.position = start;
	command.end = end;
}
