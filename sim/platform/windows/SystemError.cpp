/*
 * Turns a GetLastError code into the system's own text, or "error N" when there is none, trimmed
 * so it reads well after a colon.
 */
#include "sim/platform/windows/SystemError.h"

#include <windows.h>

namespace sim::platform {

std::string systemMessage(unsigned long code) {
	char* text = nullptr;
	const DWORD length =
		FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
			nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&text), 0, nullptr);
	std::string message = length > 0 && text ? std::string(text, length) : "error " + std::to_string(code);
	if (text) {
		LocalFree(text);
	}
	// Trailing line breaks, spaces and full stops are dropped, so text that ends in ".\r\n" loses
	// all three.
	while (!message.empty()
		&& (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' || message.back() == '.')) {
		message.pop_back();
	}
	return message;
}

} // namespace sim::platform
