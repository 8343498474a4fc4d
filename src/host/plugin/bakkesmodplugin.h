#pragma once
#include <memory>

#include "src/host/HostApi.h"
#include "src/host/wrappers/CVarManagerWrapper.h"
#include "src/host/wrappers/GameWrapper.h"

namespace BakkesMod::Plugin {

// The base of every plug-in object. Its members are defined and exported by
// the plug-in library, which gets the handles filled by the host before onLoad.
// It has no virtual destructor: the object is destroyed through the settings
// window interface or by the owner that made it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class HOST_API BakkesModPlugin {
public:
	BakkesModPlugin();
	BakkesModPlugin(const BakkesModPlugin& other);
	BakkesModPlugin(BakkesModPlugin&& other) noexcept;
	~BakkesModPlugin();
	BakkesModPlugin& operator=(const BakkesModPlugin& other);
	BakkesModPlugin& operator=(BakkesModPlugin&& other) noexcept;

	virtual void onLoad();
	virtual void onUnload();

	std::shared_ptr<CVarManagerWrapper> cvarManager;
	std::shared_ptr<GameWrapper> gameWrapper;
};
#pragma GCC diagnostic pop

// The record a plug-in library exports under the name "exports".
struct PluginInfo {
	int apiVersion;
	const char* sourceFileName;
	const char* className;
	const char* displayName;
	const char* versionString;
	int pluginType;
	std::shared_ptr<BakkesModPlugin>* (*factory)();
	void (*deleter)();
};

} // namespace BakkesMod::Plugin
