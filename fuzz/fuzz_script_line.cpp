// Any text as a script line: comments stripped, words read, numbers parsed.
#include <cstdint>
#include <string>

#include "sim/app/ScriptCommands.h"
#include "sim/app/ScriptRunner.h"
#include "sim/console/ConsoleLine.h"

// Runs each word of the stripped line through both number parsers. A ScriptError is an expected
// refusal and is swallowed, so only a crash or another exception ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const std::string text(reinterpret_cast<const char*>(data), size);
	const auto parsed = sim::parseConsoleLine(sim::app::withoutComment(text));
	for (const auto& command : parsed.commands) {
		for (const auto& word : command) {
			// Each parser has its own try, so a word the float parser refuses still reaches the
			// int parser.
			try {
				(void)sim::app::parseFloatArg(word, "x");
			} catch (const sim::app::ScriptError&) {
			}
			try {
				(void)sim::app::parseIntArg(word, "x");
			} catch (const sim::app::ScriptError&) {
			}
		}
	}
	return 0;
}
