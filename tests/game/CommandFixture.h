#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sim/app/ScriptCommands.h"
#include "sim/host/Host.h"
#include "sim/workbench/Ghost.h"
#include "tests/support/TestRoot.h"

// A host on a root of its own, no plug-in, and a table of script commands
// run as the script runner runs them (the game's and the render thread's
// work done at once, paths taken from the root). A test adds the commands it
// needs and sets up the game it needs.
class CommandFixture : public ::testing::Test {
protected:
	void SetUp() override {
		root = makeTestRoot("brantel-commands");
		host.reset(root);
	}
	void TearDown() override {
		host.reset(root);
		removeTestRoot(root);
	}

	// Throws what the command throws; a command the table lacks fails the test.
	void run(const std::string& name, const std::vector<std::string>& args) {
		const sim::app::ScriptCommand* command = table.find(name);
		ASSERT_NE(command, nullptr) << name;
		sim::app::ScriptContext ctx{host, "test.sim", 1, [](std::function<void()> f) { f(); },
			[](std::function<void()> f) { f(); }, [this](const std::string& p) { return (root / p).string(); }};
		ctx.ghost = &ghost;
		(*command)(ctx, args);
	}

	sim::Host& host = sim::Host::get();
	std::filesystem::path root;
	sim::app::CommandTable table;
	sim::workbench::ShownGhost ghost; // the one this test's commands show
};
