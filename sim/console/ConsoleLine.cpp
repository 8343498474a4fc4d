/*
 * Splits a console line into commands at unquoted ';' and each command into words at unquoted
 * spaces, tabs, CR and LF. Inside double quotes these are kept and backslash escapes are decoded.
 * A NUL byte, a bad \x escape or an unclosed quote gives an error.
 */
#include "sim/console/ConsoleLine.h"

namespace sim {

namespace {
int hexDigit(char c) {
	if (c >= '0' && c <= '9') {
		return c - '0';
	}
	if (c >= 'a' && c <= 'f') {
		return c - 'a' + 10;
	}
	if (c >= 'A' && c <= 'F') {
		return c - 'A' + 10;
	}
	return -1;
}
} // namespace

ParsedLine parseConsoleLine(std::string_view line) {
	ParsedLine out;
	if (line.find('\0') != std::string_view::npos) {
		out.error = "the line holds a NUL byte";
		return out;
	}
	ConsoleCommand command;
	std::string word;
	bool inWord = false;
	bool inQuotes = false;
	auto endWord = [&] {
		if (inWord) {
			command.push_back(std::move(word));
		}
		word.clear();
		inWord = false;
	};
	auto endCommand = [&] {
		endWord();
		if (!command.empty()) {
			// Empty commands, from ";;" or a trailing ';', are dropped.
			out.commands.push_back(std::move(command));
		}
		command.clear();
	};
	for (std::size_t i = 0; i < line.size(); ++i) {
		const char c = line[i];
		if (inQuotes) {
			if (c == '"') {
				inQuotes = false;
			} else if (c == '\\' && i + 1 < line.size()) {
				const char n = line[++i];
				switch (n) {
				case 'n':
					word += '\n';
					break;
				case 'r':
					word += '\r';
					break;
				case 't':
					word += '\t';
					break;
				case 'x': {
					const int hi = i + 1 < line.size() ? hexDigit(line[i + 1]) : -1;
					const int lo = i + 2 < line.size() ? hexDigit(line[i + 2]) : -1;
					if (hi < 0 || lo < 0) {
						out.error = "\\x must be followed by two hex digits";
						return out;
					}
					// For example, \x41 gives hi 4 and lo 1, so the byte is 65.
					word += static_cast<char>(hi * 16 + lo);
					i += 2;
					break;
				}
				default:
					word += n; // \" \\ and anything else stand for themselves
				}
			} else {
				word += c;
			}
			continue;
		}
		if (c == '"') {
			inQuotes = true;
			// An empty pair of quotes still makes a word: `bind K ""` gives three words, the last
			// one empty.
			inWord = true;
		} else if (c == ';') {
			endCommand();
		} else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
			endWord();
		} else {
			word += c;
			inWord = true;
		}
	}
	if (inQuotes) {
		out.error = "a quote is not closed";
		// Commands already ended before the open quote are dropped too, so no part of the line
		// runs.
		out.commands.clear();
		return out;
	}
	endCommand();
	return out;
}

} // namespace sim
