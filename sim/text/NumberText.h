#pragma once
#include <optional>
#include <string_view>

namespace sim {

// A number the host is given as text (a script's argument, a drive's field,
// a console value) read as a 32-bit float: the whole text is one number as
// strtof spells them, decimal or hexadecimal, rounded to the nearest float.
// A number too small for a float's normal range is still a number: it is
// read as the subnormal float it rounds to (or zero), exactly as written by
// the host's shortest or %.9g text. Nothing for text that is no number or
// more than one, for inf and nan, and for a number beyond the largest float.
std::optional<float> readFloat(std::string_view text);
// The same, a field named what of outside input: Refused ("what: "text" is
// not a finite number") for what readFloat gives nothing.
float readFloatField(std::string_view text, std::string_view what);
// A field that is 0 or 1; Refused ("what: "text" must be 0 or 1") else.
bool readBoolField(std::string_view text, std::string_view what);

} // namespace sim
