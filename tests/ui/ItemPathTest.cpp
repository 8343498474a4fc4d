/*
 * Checks that sim::ui::ItemPath hashes a slash-separated path from a window's root id into the
 * same ImGuiID that Dear ImGui gives the item. The ids are taken from a headless context. Paths
 * with empty parts are refused.
 */
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include "sim/ui/ItemPath.h"
#include "tests/support/HeadlessImGui.h"

namespace {

// The ids a page's items get from Dear ImGui itself, against the ids the
// automation computes from their paths.
TEST(ItemPath, HashesLikeTheIdStack) {
	ImGuiContext* context = makeHeadlessImGuiContext(400, 300);

	ImGui::NewFrame();
	ImGui::Begin("Page");
	// The window's top id is the seed each path is hashed from.
	const ImGuiID root = ImGui::GetCurrentWindow()->IDStack.back();
	ImGuiID sectionReset = 0;
	ImGuiID negativeId = 0;
	ImGuiID hiddenLabel = 0;
	const ImGuiID checkbox = ImGui::GetID("Enable plugin");
	ImGui::SetNextItemOpen(true);
	if (ImGui::TreeNode("Basic")) {
		// Number parts stand for integer ids pushed with PushID; -3 checks that a negative one
		// hashes the same way.
		ImGui::PushID(1);
		sectionReset = ImGui::GetID("Reset");
		ImGui::PopID();
		ImGui::PushID(-3);
		hiddenLabel = ImGui::GetID("##v");
		negativeId = ImGui::GetID("x###same");
		ImGui::PopID();
		ImGui::TreePop();
	}
	ImGui::End();
	ImGui::EndFrame();
	// The ids are kept as plain values, so ItemPath needs only the root once the context is gone.
	ImGui::DestroyContext(context);

	EXPECT_EQ(sim::ui::ItemPath("Enable plugin").id(root), checkbox);
	EXPECT_EQ(sim::ui::ItemPath("Basic/1/Reset").id(root), sectionReset);
	EXPECT_EQ(sim::ui::ItemPath("Basic/-3/##v").id(root), hiddenLabel);
	// "###" keeps only what follows it, as ImGui does.
	EXPECT_EQ(sim::ui::ItemPath("Basic/-3/y###same").id(root), negativeId);
	// Changing the number part alone gives a different id.
	EXPECT_NE(sim::ui::ItemPath("Basic/2/Reset").id(root), sectionReset);
}

TEST(ItemPath, RefusesEmptyParts) {
	EXPECT_THROW(sim::ui::ItemPath(""), std::invalid_argument);
	// An empty part in the middle or at the end throws, as a wholly empty path does.
	EXPECT_THROW(sim::ui::ItemPath("Basic//Reset"), std::invalid_argument);
	EXPECT_THROW(sim::ui::ItemPath("Basic/"), std::invalid_argument);
}

} // namespace
