// Any text read as a console line: no crash, and every quoted value reads
// back as the same single word.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sim/console/ConsoleLine.h"
#include "sim/console/ConsoleVariables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const std::string text(reinterpret_cast<const char*>(data), size);
	const auto parsed = sim::parseConsoleLine(text);
	(void)parsed;
	const auto again = sim::parseConsoleLine("E " + sim::quoteValue(text));
	if (text.find('\0') == std::string::npos) {
		if (again.error || again.commands.size() != 1 || again.commands[0].size() != 2 || again.commands[0][1] != text) std::abort();
	}
	(void)sim::valueAsInt(text);
	(void)sim::valueAsFloat(text);
	return 0;
}
