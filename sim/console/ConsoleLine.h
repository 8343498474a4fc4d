#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What writes the words this reads back (quoteValue), and excerpt, which
// every message about a line uses.
#include "sim/text/TextEscape.h"

namespace sim {

using ConsoleCommand = std::vector<std::string>;

// Splits a console line into commands (separated by ';' outside quotes) and
// each command into words. A word in double quotes may hold spaces and ';';
// inside quotes \" \\ \n \r \t and \xHH stand for their characters. Returns
// the reason when the line cannot be read.
struct ParsedLine {
	std::vector<ConsoleCommand> commands;
	std::optional<std::string> error;
};
ParsedLine parseConsoleLine(std::string_view line);

} // namespace sim
