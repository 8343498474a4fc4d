#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// A short, printable excerpt of a line for messages about it.
std::string excerpt(std::string_view text, std::size_t max = 60);

} // namespace sim
