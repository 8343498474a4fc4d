#include "FrameRenderer.h"

#include <imgui.h>

#include "../core/FrameParticipant.h"
#include "../core/Host.h"

namespace sim::render {

FrameRenderer::FrameRenderer(Host& host, int width, int height) : host_(host), width_(width), height_(height) {
	IMGUI_CHECKVERSION();
	context_ = ImGui::CreateContext();
	ImGui::SetCurrentContext(context_);
	ImGuiIO& io = ImGui::GetIO();
	io.IniFilename = nullptr; // section states must not leak from one run into the next
	io.LogFilename = nullptr;
	io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
	io.DeltaTime = 1.0f / 60.0f;
	unsigned char* pixels = nullptr;
	int w = 0, h = 0;
	io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
	host_.setImGuiContext(context_);
}

FrameRenderer::~FrameRenderer() {
	if (host_.imguiContext() == context_) host_.setImGuiContext(nullptr);
	ImGui::DestroyContext(context_);
}

void FrameRenderer::frame() {
	// Plug-in pages and drawables run in here; unloading waits for the frame to end.
	PluginCodeGuard guard;
	ImGui::SetCurrentContext(context_);
	const auto participants = host_.frameParticipants();
	for (auto* p : participants) p->beforeNewFrame();
	ImGuiIO& io = ImGui::GetIO();
	io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
	io.DeltaTime = 1.0f / 60.0f;
	ImGui::NewFrame();
	const CanvasFrame canvas = host_.runDrawables({width_, height_});
	(void)canvas;
	for (auto* p : participants) p->drawWindows();
	ImGui::Render();
	for (auto* p : participants) p->afterFrame();
	host_.countFrame();
}

bool FrameRenderer::screenshot(const std::filesystem::path&, std::string& error) {
	error = "screenshots need the OpenGL renderer";
	return false;
}

} // namespace sim::render
