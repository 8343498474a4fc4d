#include <string>

#include "sim/app/ScriptCommands.h"
#include "sim/render/FrameRenderer.h"

namespace sim::app {
namespace {

render::FrameRenderer& rendererOf(const char* command) {
	render::FrameRenderer* renderer = render::FrameRenderer::active();
	if (renderer == nullptr) {
		throw ScriptError(std::string(command) + ": this host has no renderer");
	}
	return *renderer;
}

void simFrame(ScriptContext& ctx, const std::vector<std::string>& args) {
	if (args.size() > 1) {
		throw ScriptError("usage: sim_frame [N]");
	}
	const int count = args.empty() ? 1 : parseIntArg(args[0], "N");
	if (count < 1) {
		throw ScriptError("sim_frame: N must be at least 1");
	}
	render::FrameRenderer& renderer = rendererOf("sim_frame");
	ctx.onRenderThread([&] {
		for (int i = 0; i < count; ++i) {
			renderer.frame();
		}
	});
}

void simScreenshot(ScriptContext& ctx, const std::vector<std::string>& args) {
	if (args.size() != 1) {
		throw ScriptError("usage: sim_screenshot FILE.png");
	}
	const std::string file = ctx.resolvePath(args[0]);
	render::FrameRenderer& renderer = rendererOf("sim_screenshot");
	std::string error;
	bool written = false;
	ctx.onRenderThread([&] { written = renderer.screenshot(file, error); });
	if (!written) {
		throw ScriptError("sim_screenshot: " + error);
	}
}

void simCamera(ScriptContext& ctx, const std::vector<std::string>& args) {
	const auto mode = args.size() == 1 ? render::cameraModeNamed(args[0]) : std::nullopt;
	if (!mode) {
		throw ScriptError("usage: sim_camera car | ball | arena");
	}
	render::FrameRenderer& renderer = rendererOf("sim_camera");
	ctx.onRenderThread([&] { renderer.viewCamera().mode = *mode; });
}

} // namespace

void addRenderCommands(CommandTable& table) {
	table.add("sim_camera", simCamera);
	table.add("sim_frame", simFrame);
	table.add("sim_screenshot", simScreenshot);
}

} // namespace sim::app
