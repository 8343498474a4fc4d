/*
 * Counts each thread's nested PluginCodeGuard holds, so only the outermost guard takes and
 * releases the shared lock. Taking a shared_mutex twice on one thread is undefined.
 */
#include "sim/plugins/PluginCode.h"

namespace sim {

namespace {
thread_local int tGuardDepth = 0;
} // namespace

std::shared_mutex& pluginCodeLock() {
	static std::shared_mutex lock;
	return lock;
}

PluginCodeGuard::PluginCodeGuard() {
	if (tGuardDepth++ == 0) {
		pluginCodeLock().lock_shared();
	}
}
PluginCodeGuard::~PluginCodeGuard() {
	if (--tGuardDepth == 0) {
		pluginCodeLock().unlock_shared();
	}
}
bool PluginCodeGuard::held() {
	return tGuardDepth > 0;
}

} // namespace sim
