#include "sim/text/TextEscape.h"

#include <cstdio>

namespace sim {

namespace {
// The length of the well-formed UTF-8 character of two to four bytes that
// starts at text[at], or 0 when the bytes there are not one.
std::size_t utf8Length(std::string_view text, std::size_t at) {
	const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
	const unsigned char lead = byte(at);
	std::size_t length = 0;
	unsigned char low = 0x80, high = 0xbf; // the second byte's range
	if (lead >= 0xc2 && lead <= 0xdf) {
		length = 2;
	} else if (lead >= 0xe0 && lead <= 0xef) {
		length = 3;
		low = lead == 0xe0 ? 0xa0 : 0x80; // no overlong forms
		high = lead == 0xed ? 0x9f : 0xbf; // no surrogates
	} else if (lead >= 0xf0 && lead <= 0xf4) {
		length = 4;
		low = lead == 0xf0 ? 0x90 : 0x80;
		high = lead == 0xf4 ? 0x8f : 0xbf; // nothing past U+10FFFF
	} else {
		return 0;
	}
	if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) {
		return 0;
	}
	for (std::size_t i = 2; i < length; ++i) {
		if ((byte(at + i) & 0xc0) != 0x80) {
			return 0;
		}
	}
	return length;
}
} // namespace

void appendEscaped(std::string& out, std::string_view text, Escapes style) {
	for (std::size_t at = 0; at < text.size(); ++at) {
		const unsigned char c = static_cast<unsigned char>(text[at]);
		// JSON is Unicode text: a byte that is not part of a UTF-8 character
		// is written as the replacement character, so the line stays valid
		// and shows where the text was not UTF-8.
		if (style == Escapes::Json && c >= 0x80) {
			const std::size_t length = utf8Length(text, at);
			if (length == 0) {
				out += "\\ufffd";
			} else {
				out.append(text.substr(at, length));
				at += length - 1;
			}
			continue;
		}
		if (style != Escapes::ControlOnly) {
			switch (c) {
			case '"':
				out += "\\\"";
				continue;
			case '\\':
				out += "\\\\";
				continue;
			case '\n':
				out += "\\n";
				continue;
			case '\r':
				out += "\\r";
				continue;
			case '\t':
				out += "\\t";
				continue;
			default:
				break;
			}
		}
		const bool control = c < 0x20 || (c == 0x7f && style != Escapes::Json);
		if (!control) {
			out += static_cast<char>(c);
			continue;
		}
		char buf[8];
		std::snprintf(buf, sizeof buf, style == Escapes::Json ? "\\u%04x" : "\\x%02x", c);
		out += buf;
	}
}

std::string quoteValue(std::string_view value) {
	std::string out = "\"";
	appendEscaped(out, value, Escapes::Console);
	out += '"';
	return out;
}

std::string excerpt(std::string_view text, std::size_t max) {
	std::string out;
	appendEscaped(out, text.substr(0, max), Escapes::ControlOnly);
	if (text.size() > max) {
		out += "...";
	}
	return out;
}

std::string shownArg(std::string_view text) {
	constexpr std::size_t kShown = 40;
	std::string shown = "\"" + excerpt(text, kShown) + "\"";
	if (text.size() > kShown) {
		shown += " (" + std::to_string(text.size()) + " bytes)";
	}
	return shown;
}

} // namespace sim
