// The renderer's OpenGL side for a build without OpenGL and without a window
// (the Windows build): frames are still built, so page automation works, but
// nothing is ever drawn and every request for a picture fails with the
// reason.
#include "sim/render/GlBackend.h"
#include "sim/render/GlTextures.h"
#include "sim/render/OffscreenContext.h"
#include "sim/render/SceneRenderer.h"
#include "sim/render/Screenshot.h"

namespace sim::render {

namespace {
constexpr const char* kNoOpenGl = "this build of brantel-sim has no OpenGL (pictures need the Linux build)";
}

bool GlBackend::start(TextureRegistry&) {
	return false;
}
void GlBackend::stop(TextureRegistry&) {}
void GlBackend::draw(ImDrawData*, int, int, TextureRegistry&, bool) {}

struct SceneRenderer::Gl {};
SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;
bool SceneRenderer::start() {
	return false;
}
void SceneRenderer::stop() {}
bool SceneRenderer::started() const {
	return false;
}
void SceneRenderer::draw(const GameViewSnapshot&, const CameraPose&, int, int, const ViewOptions&) {}

unsigned uploadTexture(const Picture&) {
	return 0;
}
void deleteTexture(unsigned) {}

std::unique_ptr<OffscreenContext> OffscreenContext::create(int, int) {
	throw Refused(kNoOpenGl);
}
OffscreenContext::~OffscreenContext() = default;
void OffscreenContext::makeCurrent() {}

void writeFramebufferPng(const std::filesystem::path&, int, int) {
	throw Refused(kNoOpenGl);
}

} // namespace sim::render
