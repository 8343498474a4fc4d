/*
 * Registers the render commands sim_camera, sim_view, sim_frame and sim_screenshot in a
 * CommandTable. Each command first checks its words and throws ScriptError with its usage line. It
 * then reaches the renderer through rendererOf and hands its renderer work to ctx.onRenderThread.
 * pictureFile decides where a picture named without a folder goes.
 */
#include <filesystem>
#include <string>

#include "sim/app/ScriptCommands.h"
#include "sim/render/FrameRenderer.h"

namespace sim::app {
namespace {

constexpr CommandHelp kFrameHelp{"[N]", "N rendered frames (one without N)"};
constexpr CommandHelp kScreenshotHelp{"FILE.png",
	"a picture of the last frame, into out/ of the folder the program runs in when FILE names no folder"};
constexpr CommandHelp kViewHelp{"racing_line | fps on | off",
	"shows or hides, in the view and the minimap, a track's racing line or the frames a second (as L and F7 in the window)"};
constexpr CommandHelp kCameraHelp{"car | ball | arena",
	"the camera that fills the frame, in the window and headless alike (the car camera unless said)"};

// Every command below checks its arguments before calling this, so a malformed line reports its
// usage even on a host without a renderer.
render::FrameRenderer& rendererOf(const ScriptContext& ctx, const char* command) {
	if (ctx.renderer == nullptr) {
		throw ScriptError(std::string(command) + ": this host has no renderer");
	}
	return *ctx.renderer;
}

void simFrame(ScriptContext& ctx, const std::vector<std::string>& args) {
	if (args.size() > 1) {
		throw ScriptError(usageOf("sim_frame", kFrameHelp));
	}
	// No argument means one frame and "3" gives three, while "0" or "-2" parse but are refused
	// just below.
	const int count = args.empty() ? 1 : parseIntArg(args[0], "N");
	if (count < 1) {
		throw ScriptError("sim_frame: N must be at least 1");
	}
	render::FrameRenderer& renderer = rendererOf(ctx, "sim_frame");
	ctx.onRenderThread([&] {
		for (int i = 0; i < count; ++i) {
			renderer.frame();
		}
	});
}

void simScreenshot(ScriptContext& ctx, const std::vector<std::string>& args) {
	if (args.size() != 1) {
		throw ScriptError(usageOf("sim_screenshot", kScreenshotHelp));
	}
	render::FrameRenderer& renderer = rendererOf(ctx, "sim_screenshot");
	// A bare name is moved under the picture folder before resolvePath sees it, so "a.png" is
	// resolved as "out/a.png".
	const std::string file = ctx.resolvePath(pictureFile(args[0]));
	try {
		ctx.onRenderThread([&] { renderer.screenshot(file); });
	} catch (const Refused& e) {
		throw ScriptError("sim_screenshot: " + std::string(e.what()));
	}
}

void simCamera(ScriptContext& ctx, const std::vector<std::string>& args) {
	// Any argument count other than one also yields an empty mode, so both cases end in the same
	// usage error.
	const auto mode = args.size() == 1 ? render::cameraModeNamed(args[0]) : std::nullopt;
	if (!mode) {
		throw ScriptError(usageOf("sim_camera", kCameraHelp));
	}
	render::FrameRenderer& renderer = rendererOf(ctx, "sim_camera");
	ctx.onRenderThread([&] { renderer.viewCamera().mode = *mode; });
}

void simView(ScriptContext& ctx, const std::vector<std::string>& args) {
	const bool known = args.size() == 2 && (args[0] == "racing_line" || args[0] == "fps") &&
					   (args[1] == "on" || args[1] == "off");
	if (!known) {
		throw ScriptError(usageOf("sim_view", kViewHelp));
	}
	render::FrameRenderer& renderer = rendererOf(ctx, "sim_view");
	const bool on = args[1] == "on";
	// The conditional picks the option field to assign: "fps" sets framesCounter, and the only
	// other word the check allows, "racing_line", sets racingLine.
	ctx.onRenderThread([&] { (args[0] == "fps" ? renderer.options().framesCounter : renderer.options().racingLine) = on; });
}

} // namespace

std::string pictureFile(const std::string& given) {
	const std::filesystem::path path(given);
	// An empty name, or one that already has a folder such as "shots/a.png", is returned unchanged
	// and no folder is created.
	if (given.empty() || path.has_parent_path()) {
		return given;
	}
	std::error_code ignored; // a folder that cannot be made shows as the picture's own failure
	std::filesystem::create_directories(kPictureFolder, ignored);
	return (std::filesystem::path(kPictureFolder) / path).string();
}

void addRenderCommands(CommandTable& table) {
	table.add("sim_camera", kCameraHelp, simCamera);
	table.add("sim_view", kViewHelp, simView);
	table.add("sim_frame", kFrameHelp, simFrame);
	table.add("sim_screenshot", kScreenshotHelp, simScreenshot);
}

} // namespace sim::app
