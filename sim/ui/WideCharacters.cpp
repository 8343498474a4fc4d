#include "sim/ui/WideCharacters.h"

#include <algorithm>

namespace sim::ui {

namespace {

constexpr unsigned kFirstStandIn = 0xFDD0;
constexpr unsigned kLastStandIn = 0xFDEF;

bool startsWide(char c) {
	// Lead bytes of four-byte UTF-8 sequences have the bit form 11110xxx.
	return (static_cast<unsigned char>(c) & 0xF8) == 0xF0;
}

std::string utf8Of(unsigned code) {
	return {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
		static_cast<char>(0x80 | (code & 0x3F))};
}

} // namespace

bool WideCharacters::anyIn(const std::string& text) {
	return std::any_of(text.begin(), text.end(), startsWide);
}

std::string WideCharacters::standIn(const std::string& text) {
	std::string out;
	for (std::size_t at = 0; at < text.size();) {
		// A lead byte too near the end to hold a whole character is copied as a single byte.
		if (!startsWide(text[at]) || at + 4 > text.size()) {
			out += text[at++];
			continue;
		}
		const std::string character = text.substr(at, 4);
		at += 4;
		auto known = std::find(characters_.begin(), characters_.end(), character);
		if (known == characters_.end()) {
			if (characters_.size() > kLastStandIn - kFirstStandIn) {
				out += character;
				continue;
			}
			known = characters_.insert(characters_.end(), character);
		}
		out += utf8Of(kFirstStandIn + static_cast<unsigned>(known - characters_.begin()));
	}
	return out;
}

std::string WideCharacters::restore(const std::string& text) const {
	std::string out;
	for (std::size_t at = 0; at < text.size();) {
		const auto lead = static_cast<unsigned char>(text[at]);
		if ((lead & 0xF0) == 0xE0 && at + 3 <= text.size()) {
			const unsigned code = ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[at + 1]) & 0x3Fu) << 6)
				| (static_cast<unsigned char>(text[at + 2]) & 0x3Fu);
			if (code >= kFirstStandIn && code - kFirstStandIn < characters_.size()) {
				out += characters_[code - kFirstStandIn];
				at += 3;
				continue;
			}
		}
		out += text[at++];
	}
	return out;
}

} // namespace sim::ui
