#include "sim/render/GlBackend.h"

#include <GL/gl.h>
#include <backends/imgui_impl_opengl3.h>

#include <cstdint>
#include <vector>

namespace sim::render {
namespace {

ImTextureID logicalFontAtlas() {
	return reinterpret_cast<ImTextureID>(TextureRegistry::kFontAtlas);
}

} // namespace

bool GlBackend::start(TextureRegistry& textures) {
	if (started_) {
		return true;
	}
	if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
		return false;
	}
	if (!ImGui_ImplOpenGL3_CreateDeviceObjects()) {
		ImGui_ImplOpenGL3_Shutdown();
		return false;
	}
	// The backend names its font texture in the atlas; draw lists keep ours.
	ImGuiIO& io = ImGui::GetIO();
	textures.setFontTexture(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(io.Fonts->TexID)));
	io.Fonts->SetTexID(logicalFontAtlas());
	started_ = true;
	return true;
}

void GlBackend::stop(TextureRegistry& textures) {
	if (!started_) {
		return;
	}
	textures.releaseTextures();
	ImGui_ImplOpenGL3_Shutdown();
	ImGui::GetIO().Fonts->SetTexID(logicalFontAtlas());
	started_ = false;
}

void GlBackend::draw(ImDrawData* drawData, int width, int height, TextureRegistry& textures, bool clear) {
	glViewport(0, 0, width, height);
	if (clear) {
		glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT);
	}
	if (drawData == nullptr || !started_) {
		return;
	}
	// Swap our ids for OpenGL names, draw, then put ours back so that the
	// same frame can be drawn again (a screenshot after the frame).
	std::vector<ImTextureID> ours;
	for (int list = 0; list < drawData->CmdListsCount; ++list) {
		for (ImDrawCmd& command : drawData->CmdLists[list]->CmdBuffer) {
			ours.push_back(command.TextureId);
			command.TextureId =
				reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(textures.glTexture(command.TextureId)));
		}
	}
	ImGui_ImplOpenGL3_RenderDrawData(drawData);
	std::size_t next = 0;
	for (int list = 0; list < drawData->CmdListsCount; ++list) {
		for (ImDrawCmd& command : drawData->CmdLists[list]->CmdBuffer) {
			command.TextureId = ours[next++];
		}
	}
}

} // namespace sim::render
