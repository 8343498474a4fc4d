#pragma once
#include <string>
#include <string_view>

namespace sim {

// How text is written so that it cannot break the line or quotes it stands in.
enum class Escapes {
	Json, // inside a JSON string: \" \\ \n \r \t, other control bytes as \u00XX
	Console, // inside a quoted console word: \" \\ \n \r \t, other control bytes as \xHH
	ControlOnly, // a message quoting outside text: control bytes as \xHH, the rest as it is
};

void appendEscaped(std::string& out, std::string_view text, Escapes style);

// A value in double quotes as one console word, so that it reads back unchanged.
std::string quoteValue(std::string_view value);

// A short, printable excerpt of outside text for messages about it.
std::string excerpt(std::string_view text, std::size_t max = 60);

// An argument or a field quoted for a message: control bytes escaped, and a
// long one cut short with its length said, so that a message stays a line.
std::string shownArg(std::string_view text);

} // namespace sim
