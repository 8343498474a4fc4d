#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "sim/core/Host.h"

// A fresh root folder holding the built plug-in, and a host reset onto it,
// with the plug-in's calls captured.
class HostFixture : public ::testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	// The calls captured since the last take, parsed.
	std::vector<nlohmann::json> takeCalls();
	// Only the calls named NAME, as their argument arrays.
	static std::vector<nlohmann::json> argsOf(const std::vector<nlohmann::json>& calls, const std::string& name);
	std::string errors();
	void writeFile(const std::filesystem::path& relative, const std::string& text);
	std::string readFile(const std::filesystem::path& relative);

	sim::Host& host = sim::Host::get();
	std::filesystem::path root;
};
