/*
 * Splits a script's slash-joined item path into parts, each an integer or a label, and hashes them
 * in order from the page root's id into one Dear ImGui id. The result can then be compared with
 * the ids the page's widgets produced while drawing.
 */
#include "sim/ui/ItemPath.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <charconv>

namespace sim::ui {

namespace {

// True only when the whole part parses as an int: "12" gives 12, while "12a" leaves "a" unread and
// an out-of-range number sets an error, so both stay labels.
bool isIntegerPart(std::string_view part, int& value) {
	const char* begin = part.data();
	const char* end = part.data() + part.size();
	const auto [rest, error] = std::from_chars(begin, end, value);
	return error == std::errc{} && rest == end;
}

} // namespace

ItemPath::ItemPath(std::string_view text) : text_(text) {
	if (text.empty()) {
		throw std::invalid_argument("an empty item path");
	}
	std::size_t start = 0;
	while (true) {
		const std::size_t slash = text.find('/', start);
		const std::string_view part = text.substr(start, slash == std::string_view::npos ? text.npos : slash - start);
		if (part.empty()) {
			throw std::invalid_argument("item path \"" + text_ + "\" has an empty part");
		}
		int number = 0;
		if (isIntegerPart(part, number)) {
			parts_.emplace_back(number);
		} else {
			parts_.emplace_back(std::string(part));
		}
		if (slash == std::string_view::npos) {
			break;
		}
		start = slash + 1;
	}
}

ImGuiID ItemPath::id(ImGuiID rootSeed) const {
	ImGuiID seed = rootSeed;
	for (const Part& part : parts_) {
		if (const int* number = std::get_if<int>(&part)) {
			// The int's raw bytes are hashed, chained from the previous part's seed.
			seed = ImHashData(number, sizeof(int), seed);
		} else {
			// As ImGuiWindow::GetID: the whole label, "##" suffix included.
			seed = ImHashStr(std::get<std::string>(part).c_str(), 0, seed);
		}
	}
	return seed;
}

} // namespace sim::ui
