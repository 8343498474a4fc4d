/*
 * Converts script argument text into numbers and booleans, turning each refusal into a
 * ScriptError, and decides whether two file names reach one file.
 */
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <optional>

#include "sim/app/ScriptCommands.h"
#include "sim/console/ConsoleLine.h"
#include "sim/text/NumberText.h"

namespace sim::app {

bool sameFile(const std::string& a, const std::string& b) {
	if (a.empty() || b.empty()) {
		return false;
	}
	std::error_code ec;
	const bool aExists = std::filesystem::exists(a, ec);
	const bool bExists = std::filesystem::exists(b, ec);
	// Once either name exists, a match needs both to exist and to lead to one regular file, so a
	// missing name never equals an existing one.
	if (aExists || bExists) {
		return aExists && bExists && std::filesystem::is_regular_file(a, ec) && std::filesystem::equivalent(a, b, ec)
			&& !ec;
	}
	// With neither existing, absolute forms are compared lexically resolved, so "out/a.csv" and
	// "./out/a.csv" match.
	return std::filesystem::weakly_canonical(std::filesystem::absolute(a), ec)
		== std::filesystem::weakly_canonical(std::filesystem::absolute(b), ec);
}

float parseFloatArg(const std::string& text, const std::string& what) {
	try {
		return readFloatField(text, what);
	} catch (const Refused& e) {
		throw ScriptError(e.what());
	}
}

int parseIntArg(const std::string& text, const std::string& what) {
	char* end = nullptr;
	errno = 0;
	// long long: a long is 32 bits on Windows, too few to see a number out of range.
	const long long v = std::strtoll(text.c_str(), &end, 10);
	// "12x" leaves end short of the text and "3000000000" exceeds int, so both are refused.
	if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE || v < -2147483648LL || v > 2147483647LL) {
		throw ScriptError(what + ": " + shownArg(text) + " is not a whole number");
	}
	return static_cast<int>(v);
}

bool parseBoolArg(const std::string& text, const std::string& what) {
	try {
		return readBoolField(text, what);
	} catch (const Refused& e) {
		throw ScriptError(e.what());
	}
}

} // namespace sim::app
