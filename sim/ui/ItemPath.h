#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using ImGuiID = unsigned int;

namespace sim::ui {

// An item named the way a script names it: the labels and pushed integer
// ids from the page's root down to the item, joined by '/', for example
// "Basic/1/Reset" or "Basic/Max speed". A part made only of digits (with an
// optional '-') is a pushed integer id, any other part a label.
class ItemPath {
public:
	using Part = std::variant<int, std::string>;

	// Throws std::invalid_argument for an empty path or an empty part.
	explicit ItemPath(std::string_view text);

	const std::string& text() const { return text_; }
	const std::vector<Part>& parts() const { return parts_; }

	// The Dear ImGui id of the item, hashed the way the id stack does from
	// the id of the page's root.
	ImGuiID id(ImGuiID rootSeed) const;

private:
	std::string text_;
	std::vector<Part> parts_;
};

} // namespace sim::ui
