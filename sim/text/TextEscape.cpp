#include "sim/text/TextEscape.h"

#include <cstdio>

namespace sim {

void appendEscaped(std::string& out, std::string_view text, Escapes style) {
	for (unsigned char c : text) {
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

} // namespace sim
