#pragma once
#include <array>

#include "src/ui/PageLayout.h"

// The laid-out sizes of the page's help texts. Wrapping a long text is the
// dearest part of a page pass, and its size only changes with the wrap width
// and the font, so each text is measured once for those. Render thread only.
class HelpTextSizes {
public:
	struct Size {
		float width;
		float height;
	};

	// A help text wrapped at the window's edge, exactly as Dear ImGui's
	// TextWrapped lays it out and draws it, with its size measured once.
	void drawWrapped(const char* text);

private:
	struct Entry {
		const char* text = nullptr;
		float wrapWidth = 0.0f;
		const void* font = nullptr;
		float fontSize = 0.0f;
		Size size{};
	};
	Size measured(const char* text, float wrapWidth);

	// One for each help text of the page; a text beyond them would be
	// measured every time.
	std::array<Entry, kPageHelpTexts.size()> entries_{};
};
