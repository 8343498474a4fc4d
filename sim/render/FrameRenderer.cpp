#include "sim/render/FrameRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "sim/host/FrameParticipant.h"
#include "sim/host/Host.h"
#include "sim/plugins/PluginCode.h"
#include "sim/render/CanvasPainter.h"
#include "sim/render/GameView.h"
#include "sim/render/GlBackend.h"
#include "sim/render/OffscreenContext.h"
#include "sim/render/SceneRenderer.h"
#include "sim/render/Screenshot.h"
#include "sim/render/TextureRegistry.h"

namespace sim::render {
namespace {
std::atomic<FrameRenderer*> activeRenderer{nullptr};
}

FrameRenderer::FrameRenderer(Host& host, int width, int height)
	: host_(host), width_(width), height_(height), textures_(std::make_unique<TextureRegistry>()),
	  gl_(std::make_unique<GlBackend>()), scene_(std::make_unique<SceneRenderer>()) {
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
	// Draw lists carry our texture ids, valid with or without OpenGL.
	io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(TextureRegistry::kFontAtlas));
	host_.setImGuiContext(context_);
	activeRenderer.store(this);
}

FrameRenderer::~FrameRenderer() {
	FrameRenderer* self = this;
	activeRenderer.compare_exchange_strong(self, nullptr);
	ImGui::SetCurrentContext(context_);
	if (gl_->started()) {
		makeGlCurrent();
		scene_->stop();
		gl_->stop(*textures_);
	}
	offscreen_.reset();
	if (host_.imguiContext() == context_) {
		host_.setImGuiContext(nullptr);
	}
	ImGui::DestroyContext(context_);
}

FrameRenderer* FrameRenderer::active() {
	return activeRenderer.load();
}

void FrameRenderer::setSize(int width, int height) {
	width_ = width > 0 ? width : 1;
	height_ = height > 0 ? height : 1;
}

void FrameRenderer::frame() {
	// Copied before plug-in code runs: the world lock is never taken while
	// waiting for a plug-in to finish loading or unloading.
	GameViewSnapshot game = takeGameViewSnapshot(host_, ghosts_);

	{
		// Plug-in pages and drawables run in here; unloading waits for the frame to end.
		PluginCodeGuard guard;
		ImGui::SetCurrentContext(context_);
		const auto participants = host_.frameParticipants();
		for (auto* p : participants) {
			p->beforeNewFrame();
		}
		ImGuiIO& io = ImGui::GetIO();
		if (!liveTiming_) {
			io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
			io.DeltaTime = 1.0f / 60.0f;
		}
		ImGui::NewFrame();
		ImDrawList& background = *ImGui::GetBackgroundDrawList();
		camera_.takeInput();
		const ImVec2 size(static_cast<float>(width_), static_cast<float>(height_));
		const float seconds = io.DeltaTime;
		effects_.update(game, seconds);
		lastPose_ = viewCamera_.follow(game, seconds);
		lastIn3d_ = viewCamera_.mode != CameraMode::Arena;
		if (lastIn3d_) {
			const HudLayout layout = HudLayout::of(size);
			Camera minimap = camera_;
			minimap.followCar = true;
			paintGameViewIn(background, layout.minimapOrigin, layout.minimapSize, game, minimap, options_);
		} else {
			Camera whole = camera_;
			whole.followCar = false;
			paintGameViewIn(background, ImVec2(0, 0), size, game, whole, options_);
		}
		takeNotice(seconds);
		paintHud(background, size, game, notice_, options_);
		// Kept until the next frame: its pictures stay alive for a screenshot
		// of this frame, even if the plug-in that drew them unloads meanwhile.
		lastCanvas_ = host_.runDrawables({width_, height_});
		paintCanvas(background, lastCanvas_, *textures_);
		for (auto* p : participants) {
			p->drawWindows();
		}
		ImGui::Render();
		for (auto* p : participants) {
			p->afterFrame();
		}
	}
	lastScene_ = game;
	lastOptions_ = options_;
	++framesBuilt_;
	// The draw data holds no plug-in code, so OpenGL (slow on a software
	// rasteriser) does not hold up an unload.
	if (gl_->started()) {
		drawWithGl();
	}
	host_.countFrame();
}

void FrameRenderer::makeGlCurrent() {
	if (offscreen_) {
		offscreen_->makeCurrent();
	}
	// The window keeps its context current on the render thread itself.
}

void FrameRenderer::takeNotice(float seconds) {
	const ConsoleVariables::Change change = host_.variables().lastSetByHand();
	if (change.count != noticesSeen_) {
		noticesSeen_ = change.count;
		notice_.text = change.text;
		notice_.secondsLeft = kNoticeSeconds;
	} else {
		notice_.secondsLeft = std::max(notice_.secondsLeft - seconds, 0.0f);
	}
	// Only a loaded plug-in has the switch: without one there is nothing to
	// switch on.
	ConsoleVariables& variables = host_.variables();
	const ConsoleVariable* on = variables.find(kPluginSwitch);
	notice_.pluginOff = on != nullptr && !valueAsBool(variables.value(*on));
}

void FrameRenderer::drawWithGl() {
	makeGlCurrent();
	const bool scene = lastIn3d_ && scene_->started();
	if (scene) {
		scene_->draw(lastScene_, lastPose_, width_, height_, lastOptions_);
	}
	gl_->draw(ImGui::GetDrawData(), width_, height_, *textures_, !scene);
	textures_->collect(true);
}

void FrameRenderer::startGl() {
	if (!gl_->start(*textures_)) {
		throw Refused("the OpenGL renderer of Dear ImGui did not start");
	}
	if (!scene_->start()) {
		gl_->stop(*textures_);
		throw Refused("the 3-D view's shaders did not build");
	}
}

void FrameRenderer::attachWindowGl() {
	ImGui::SetCurrentContext(context_);
	startGl();
	windowGl_ = true;
}

void FrameRenderer::detachGl() {
	if (!windowGl_) {
		return;
	}
	ImGui::SetCurrentContext(context_);
	scene_->stop();
	gl_->stop(*textures_);
	windowGl_ = false;
}

void FrameRenderer::screenshot(const std::filesystem::path& file) {
	if (framesBuilt_ == 0) {
		throw Refused("no frame has been drawn yet (sim_frame draws one)");
	}
	ImGui::SetCurrentContext(context_);
	if (!gl_->started()) {
		try {
			offscreen_ = OffscreenContext::create(width_, height_);
		} catch (const Refused& e) {
			throw Refused("no display and no offscreen OpenGL context: " + std::string(e.what()));
		}
		try {
			startGl();
		} catch (const Refused&) {
			offscreen_.reset();
			throw;
		}
	}
	// The last frame's draw data stays valid until the next frame begins, so
	// drawing it again gives the frame as it was, with or without OpenGL then.
	drawWithGl();
	writeFramebufferPng(file, width_, height_);
}

} // namespace sim::render
