/*
 * Tests loading the plug-in shared library in two ways. First, dlopen/dlsym read the exported
 * record as raw bytes at fixed offsets, and nm checks which dynamic symbols the library defines.
 * Then the host fixture loads, refuses, unloads and reloads the library. The fixture tests use
 * takeCalls() to read the recorded calls, discarding them before a step so the next check sees
 * only what that step caused. The unload tests leave work pending through settings, events and
 * ticks, then check that no recorded plug-in call appears after unloadPlugin.
 */
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "tests/support/HostFixture.h"
#include "src/host/plugin/bakkesmodplugin.h"
#include "src/settings/SettingsTable.h"

namespace {

using PluginLoading = HostFixture;

// Copies a pointer-sized field out of the raw record with memcpy, which works at any alignment. A
// null pointer becomes an empty string, so a missing text fails the comparison instead of crashing
// the test.
std::string readPointerText(const unsigned char* record, std::size_t offset) {
	const char* text = nullptr;
	std::memcpy(&text, record + offset, sizeof text);
	return text ? text : "";
}

// The record the host reads by name, byte by byte as the host sees it.
TEST(PluginLibrary, ExportsTheRecordTheHostReads) {
	// RTLD_NOW resolves every symbol at open, so an unresolved reference fails here with dlerror
	// text. RTLD_LOCAL keeps the library's symbols from resolving anything loaded later.
	void* library = dlopen(BRANTEL_PLUGIN_FILE, RTLD_NOW | RTLD_LOCAL);
	ASSERT_NE(library, nullptr) << dlerror();
	const auto* record = static_cast<const unsigned char*>(dlsym(library, "exports"));
	ASSERT_NE(record, nullptr);
	std::int32_t apiVersion = 0, pluginType = 0;
	// The offsets assume 8-byte pointers: the 4-byte field at 0 is padded to 8, four text pointers
	// fill 8 to 40, the 4-byte field at 40 is padded to 48, and two function pointers sit at 48
	// and 56.
	std::memcpy(&apiVersion, record + 0, 4);
	std::memcpy(&pluginType, record + 40, 4);
	EXPECT_EQ(apiVersion, 95);
	EXPECT_EQ(pluginType, 1);
	// Only the file name has to appear in this field, so any directory in front of it is accepted.
	EXPECT_NE(readPointerText(record, 8).find("Brantel.cpp"), std::string::npos);
	EXPECT_EQ(readPointerText(record, 16), "Brantel");
	EXPECT_EQ(readPointerText(record, 24), "Brantel: Modify the config of the car");
	EXPECT_EQ(readPointerText(record, 32), "1.0.0.843");
	void* factory = nullptr;
	void* deleter = nullptr;
	std::memcpy(&factory, record + 48, sizeof factory);
	std::memcpy(&deleter, record + 56, sizeof deleter);
	// The record's function pointers must be the very addresses of the exported entry points, so a
	// host calling through the record reaches them.
	EXPECT_EQ(factory, dlsym(library, "getPlugin"));
	EXPECT_EQ(deleter, dlsym(library, "deleteMe"));
	dlclose(library);
}

// The library exports its record, its two entry points and the plug-in base
// class, and nothing else: its own Dear ImGui and the standard library stay private.
TEST(PluginLibrary, ExportsNothingElse) {
	// nm prints one "address type name" line per defined dynamic symbol, and c++filt demangles the
	// names so they can be compared with readable signatures.
	const std::string command = std::string("nm -D --defined-only ") + BRANTEL_PLUGIN_FILE + " | c++filt";
	FILE* pipe = popen(command.c_str(), "r");
	ASSERT_NE(pipe, nullptr);
	std::set<std::string> names;
	char line[4096];
	while (std::fgets(line, sizeof line, pipe)) {
		std::string text(line);
		text.erase(text.find_last_not_of("\n") + 1);
		// The name starts after the second space, for example at index 19 of "0000000000004010 D
		// exports". Demangled names contain spaces themselves, so only the first two spaces split
		// the line.
		const auto space = text.find(' ', text.find(' ') + 1);
		names.insert(text.substr(space + 1));
	}
	// pclose gives the pipeline's exit status, so a failing nm or c++filt fails the test even if
	// some lines were read.
	ASSERT_EQ(pclose(pipe), 0);
	const std::string base = "BakkesMod::Plugin::BakkesModPlugin::";
	// Comparing whole sets makes an extra exported name fail just as a missing one does.
	const std::set<std::string> expected = {"exports", "getPlugin", "deleteMe",
		base + "BakkesModPlugin()", base + "BakkesModPlugin(BakkesMod::Plugin::BakkesModPlugin const&)",
		base + "BakkesModPlugin(BakkesMod::Plugin::BakkesModPlugin&&)", base + "~BakkesModPlugin()",
		base + "operator=(BakkesMod::Plugin::BakkesModPlugin const&)", base + "operator=(BakkesMod::Plugin::BakkesModPlugin&&)",
		base + "onLoad()", base + "onUnload()", "vtable for BakkesMod::Plugin::BakkesModPlugin"};
	EXPECT_EQ(names, expected);
}

TEST_F(PluginLoading, LoadsTheRealLibraryAndRegistersEverything) {
	// One registerCvar and one addOnValueChanged per entry of kSettings ties the plug-in's
	// registration to the settings table.
	ASSERT_TRUE(host.console("plugin load BRANTEL")) << errors(); // names match whatever their case
	const auto calls = takeCalls();
	EXPECT_EQ(argsOf(calls, "registerCvar").size(), kSettings.size());
	EXPECT_EQ(argsOf(calls, "addOnValueChanged").size(), kSettings.size());
	const auto hooks = argsOf(calls, "HookEvent");
	// The three hooks must come in this order: player data, ball added, vehicle input.
	ASSERT_EQ(hooks.size(), 3u);
	EXPECT_EQ(hooks[0][0], sim::kEventSetPlayerData);
	EXPECT_EQ(hooks[1][0], sim::kEventAddGameBall);
	EXPECT_EQ(hooks[2][0], sim::kEventSetVehicleInput);
	EXPECT_EQ(argsOf(calls, "RegisterDrawable").size(), 1u);
	const auto image = argsOf(calls, "ImageWrapper");
	ASSERT_EQ(image.size(), 1u);
	EXPECT_EQ(image[0][0], (root / "data" / "Brantel" / "speedometer.png").string());
	const auto pages = host.settingsPages();
	ASSERT_EQ(pages.size(), 1u);
	EXPECT_EQ(pages[0].title, "Brantel");
	EXPECT_EQ(host.loadedPlugins(), std::vector<std::string>{"Brantel"});
}

// Three refusals come first, then a successful load: a name with no file, a file that is not ELF,
// and a real shared library without the plug-in's exports. None of them leaves a loaded plug-in.
TEST_F(PluginLoading, MissingLibraryOrPictureIsReportedAndTheHostGoesOn) {
	EXPECT_FALSE(host.loadPlugin("nothere"));
	EXPECT_NE(errors().find("nothere"), std::string::npos);
	writeFile("plugins/notaplugin.so", "not an ELF file");
	EXPECT_FALSE(host.loadPlugin("notaplugin"));
	EXPECT_NE(errors().find("cannot open"), std::string::npos);
	std::filesystem::copy_file(BRANTEL_NOT_A_PLUGIN_FILE, root / "plugins" / "library.so");
	EXPECT_FALSE(host.loadPlugin("library")); // a shared library, but without the plug-in's exported names
	EXPECT_NE(errors().find("lacks the exported exports"), std::string::npos);
	EXPECT_TRUE(host.loadedPlugins().empty());
	// With the picture gone the load still succeeds; the canvas load is tried once, the drawable
	// is still registered, and the missing file is named in the errors.
	std::filesystem::remove(root / "data" / "Brantel" / "speedometer.png");
	ASSERT_TRUE(host.loadPlugin("brantel"));
	const auto calls = takeCalls();
	const auto loads = argsOf(calls, "LoadForCanvas");
	EXPECT_EQ(loads.size(), 1u);
	EXPECT_EQ(argsOf(calls, "RegisterDrawable").size(), 1u);
	EXPECT_NE(errors().find("speedometer.png"), std::string::npos);
}

// A library cut short or with its headers pointing outside the file is
// refused before the dynamic loader maps it (a mapping past the end of a
// file kills the process when touched).
TEST_F(PluginLoading, CutOrMalformedLibrariesAreRefusedBeforeTheyAreMapped) {
	std::ifstream in(BRANTEL_PLUGIN_FILE, std::ios::binary);
	const std::string library((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	// The size guarantees that the 64 KB cut really drops part of the file.
	ASSERT_GT(library.size(), 200000u);
	// Copies the library and overwrites bytes in place without changing its size, so only the
	// patched ELF header field is wrong. In the 64-bit ELF header, byte 4 is the class, byte 5 the
	// byte order, 16 the file type, 32 the program header offset and 40 the section header offset.
	auto patched = [&](std::size_t offset, std::string bytes) { return std::string(library).replace(offset, bytes.size(), bytes); };
	const std::string farAway("\0\0\0\0\0\0\0\x10", 8);
	// A 40-byte file is shorter than the 64-byte ELF header. Exactly 64 bytes keeps a whole header
	// whose program headers start beyond the file.
	struct Case {
		const char* name;
		std::string bytes;
		const char* reported;
	} cases[] = {
		{"empty", "", "not an ELF file"},
		{"cut inside the ELF header", library.substr(0, 40), "not an ELF file"},
		{"only the ELF header", library.substr(0, 64), "program headers lie past its end"},
		{"cut to 64 KB", library.substr(0, 64 * 1024), "cut short"},
		{"cut in half", library.substr(0, library.size() / 2), "cut short"},
		{"one byte short", library.substr(0, library.size() - 1), "cut short"},
		{"32-bit", patched(4, "\x01"), "not built for this machine"},
		{"big-endian", patched(5, "\x02"), "not built for this machine"},
		{"an executable", patched(16, std::string("\x02\x00", 2)), "not a shared library"},
		{"program headers far away", patched(32, farAway), "program headers lie past its end"},
		{"section headers far away", patched(40, farAway), "section headers lie past its end"},
	};
	// Every case overwrites the same plugins/broken.so. Each refusal must say "cannot open" and
	// also give that case's reason.
	for (const auto& c : cases) {
		writeFile("plugins/broken.so", c.bytes);
		EXPECT_FALSE(host.loadPlugin("broken")) << c.name;
		const std::string reported = errors();
		EXPECT_NE(reported.find("cannot open"), std::string::npos) << c.name << ": " << reported;
		EXPECT_NE(reported.find(c.reported), std::string::npos) << c.name << ": " << reported;
	}
	EXPECT_TRUE(host.loadedPlugins().empty());
	ASSERT_TRUE(host.loadPlugin("brantel")) << errors(); // and the host goes on
}

TEST_F(PluginLoading, UnloadDropsPendingClosuresAndHandlersButKeepsValues) {
	host.setPlace(sim::Place::Freeplay);
	host.spawnLocalCar({0, 0, 17});
	ASSERT_TRUE(host.loadPlugin("brantel"));
	ASSERT_TRUE(host.console("brantel_max_speed 4000")); // schedules a follow-up
	// Unloading right after the set leaves its follow-up pending. The tick, event, drawing and
	// console change below would each reach plug-in code if anything of it were still registered.
	ASSERT_TRUE(host.unloadPlugin("brantel"));
	// Discards the calls made up to and during the unload, so the check below sees only later
	// ones.
	takeCalls();
	host.tick(3);
	host.raiseEvent(sim::kEventAddGameBall);
	host.runDrawables({1280, 720});
	ASSERT_TRUE(host.console("brantel_max_speed 4500"));
	EXPECT_TRUE(takeCalls().empty()); // no plug-in code ran after the unload
	EXPECT_TRUE(host.settingsPages().empty());
	// The variable outlives the unload and takes the new value without a handler running.
	EXPECT_EQ(host.variables().value(*host.variables().find("brantel_max_speed")), "4500");
	EXPECT_FALSE(host.unloadPlugin("brantel"));
}

TEST_F(PluginLoading, ThousandLoadUnloadCyclesWithWorkPending) {
	host.setPlace(sim::Place::Freeplay);
	host.spawnLocalCar({0, 0, 17});
	for (int cycle = 0; cycle < 1000; ++cycle) {
		ASSERT_TRUE(host.loadPlugin("brantel")) << "cycle " << cycle << ": " << errors();
		// Odd cycles enable the plug-in and even cycles change gravity. Every third cycle (0, 3,
		// 6…) ticks before unloading, so unloads happen both with and without a tick having run
		// the pending work.
		ASSERT_TRUE(host.console(cycle % 2 ? "brantel_plugin_enabled 1" : "brantel_gravity 700"));
		host.raiseEvent(sim::kEventSetPlayerData); // leaves a closure pending
		if (cycle % 3 == 0) host.tick();
		host.runDrawables({1280, 720});
		ASSERT_TRUE(host.unloadPlugin("brantel"));
		takeCalls();
		host.tick();
		ASSERT_TRUE(takeCalls().empty()) << "plug-in code ran after unload in cycle " << cycle;
	}
}

} // namespace
