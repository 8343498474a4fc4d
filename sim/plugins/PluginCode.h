#pragma once
#include <shared_mutex>

namespace sim {

// Plug-in code runs under a shared hold of this lock, taken through
// PluginCodeGuard; loading and unloading take it exclusively, so no plug-in
// code runs on another thread meanwhile. One for the process, as the host is.
std::shared_mutex& pluginCodeLock();

// Held while plug-in code may run; plug-in load and unload wait for every
// holder to leave. Nested holds on one thread count as one.
class PluginCodeGuard {
public:
	PluginCodeGuard();
	~PluginCodeGuard();
	PluginCodeGuard(const PluginCodeGuard&) = delete;
	PluginCodeGuard& operator=(const PluginCodeGuard&) = delete;
	static bool held();
};

} // namespace sim
