#pragma once
#include <imgui.h>

// A Dear ImGui context of its own for frames built without a window: no
// settings file, a fixed display size and time step, the font atlas built.
// Current once made; the caller destroys it.
inline ImGuiContext* makeHeadlessImGuiContext(float width, float height) {
	ImGuiContext* context = ImGui::CreateContext();
	ImGuiIO& io = ImGui::GetIO();
	io.IniFilename = nullptr;
	io.DisplaySize = ImVec2(width, height);
	io.DeltaTime = 1.0f / 60.0f;
	unsigned char* pixels = nullptr;
	int atlasWidth = 0, atlasHeight = 0;
	io.Fonts->GetTexDataAsRGBA32(&pixels, &atlasWidth, &atlasHeight);
	return context;
}
