/*
 * Turns a plug-in canvas frame into Dear ImGui draw-list calls, in the frame's order. A texture
 * becomes an image sized by its picture's pixels times the command's scale, and a line becomes a
 * segment of fixed width. Text is placed glyph by glyph from the first loaded font, stretched by
 * separate across and down scales.
 */
#include "sim/render/CanvasPainter.h"

#include <imgui_internal.h>

namespace sim::render {
namespace {

constexpr float kLineWidth = 2.0f;

ImU32 toImColour(CanvasColor colour) {
	return IM_COL32(colour.r, colour.g, colour.b, colour.a);
}

ImVec2 toImVec(Vector2 point) {
	return ImVec2(static_cast<float>(point.X), static_cast<float>(point.Y));
}

// Glyph by glyph, because the canvas scales text differently across and down,
// which a font size alone cannot do.
void paintText(ImDrawList& list, const CanvasCommand& command) {
	// The first loaded font is the only one used; with no fonts loaded, text draws nothing.
	ImFont* font = ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
	if (font == nullptr) {
		return;
	}
	const ImTextureID atlas = font->ContainerAtlas->TexID;
	const ImU32 colour = toImColour(command.color);
	const ImVec2 origin = toImVec(command.position);
	float penX = origin.x;
	float penY = origin.y;
	for (const char* at = command.text.c_str(); *at != '\0';) {
		unsigned int codepoint = 0;
		const int length = ImTextCharFromUtf8(&codepoint, at, nullptr);
		// A decode that reports no length still steps one byte, so the loop always moves on to the
		// terminator.
		at += length > 0 ? length : 1;
		if (codepoint == '\n') {
			penX = origin.x;
			penY += font->FontSize * command.yScale;
			continue;
		}
		const ImFontGlyph* glyph = font->FindGlyph(static_cast<ImWchar>(codepoint));
		if (glyph == nullptr) {
			continue;
		}
		// Glyphs without ink, such as a space, draw nothing but still move the pen on.
		if (glyph->Visible) {
			const ImVec2 topLeft(penX + glyph->X0 * command.xScale, penY + glyph->Y0 * command.yScale);
			const ImVec2 bottomRight(penX + glyph->X1 * command.xScale, penY + glyph->Y1 * command.yScale);
			list.AddImage(atlas, topLeft, bottomRight, ImVec2(glyph->U0, glyph->V0), ImVec2(glyph->U1, glyph->V1),
				colour);
		}
		penX += glyph->AdvanceX * command.xScale;
	}
}

} // namespace

void paintCanvas(ImDrawList& list, const CanvasFrame& frame, TextureRegistry& textures) {
	for (const CanvasCommand& command : frame.commands) {
		switch (command.kind) {
		case CanvasCommand::Kind::Texture: {
			if (!command.picture || command.picture->width <= 0 || command.picture->height <= 0) {
				break; // a picture that did not load has no size to draw
			}
			const ImVec2 topLeft = toImVec(command.position);
			// A 64 by 32 picture at scale 0.5 placed at (10, 20) ends at (42, 36).
			const ImVec2 bottomRight(topLeft.x + static_cast<float>(command.picture->width) * command.scale,
				topLeft.y + static_cast<float>(command.picture->height) * command.scale);
			list.AddImage(textures.idFor(command.picture), topLeft, bottomRight, ImVec2(0, 0), ImVec2(1, 1),
				toImColour(command.color));
			break;
		}
		case CanvasCommand::Kind::Text:
			paintText(list, command);
			break;
		case CanvasCommand::Kind::Line:
			list.AddLine(toImVec(command.position), toImVec(command.end), toImColour(command.color), kLineWidth);
			break;
		}
	}
}

} // namespace sim::render
