#include "src/ui/HelpTextSizes.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>

HelpTextSizes::Size HelpTextSizes::measured(const char* text, float wrapWidth) {
	const void* font = ImGui::GetFont();
	const float fontSize = ImGui::GetFontSize();
	Entry* free = nullptr;
	for (Entry& entry : entries_) {
		if (entry.text == text) {
			if (entry.wrapWidth != wrapWidth || entry.font != font || entry.fontSize != fontSize) {
				free = &entry;
				break;
			}
			return entry.size;
		}
		if (entry.text == nullptr && free == nullptr) {
			free = &entry;
		}
	}
	const ImVec2 size = ImGui::CalcTextSize(text, nullptr, false, wrapWidth);
	if (free != nullptr) {
		*free = Entry{text, wrapWidth, font, fontSize, {size.x, size.y}};
	}
	return {size.x, size.y};
}

// What TextWrapped("%s", text) does (push a wrap position at the window's
// edge unless one is set, lay the text out, draw it unless clipped), with
// the measuring done once. A clipped text is logged all the same while the
// log runs, as the item test decides.
void HelpTextSizes::drawWrapped(const char* text) {
	ImGuiWindow* window = ImGui::GetCurrentWindow();
	if (window->SkipItems) {
		return;
	}
	const float wrapPos = window->DC.TextWrapPos < 0.0f ? 0.0f : window->DC.TextWrapPos;
	const char* const textEnd = text + std::strlen(text);
	const ImVec2 position(window->DC.CursorPos.x, window->DC.CursorPos.y + window->DC.CurrLineTextBaseOffset);
	const float wrapWidth = ImGui::CalcWrapWidthForPos(window->DC.CursorPos, wrapPos);
	const Size size = measured(text, wrapWidth);
	const ImVec2 textSize(size.width, size.height);
	const ImRect box(position, ImVec2(position.x + textSize.x, position.y + textSize.y));
	ImGui::ItemSize(textSize, 0.0f);
	if (!ImGui::ItemAdd(box, 0)) {
		return;
	}
	ImGui::RenderTextWrapped(box.Min, text, textEnd, wrapWidth);
}
