#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/CallCapture.h"
#include "sim/host/Host.h"

// A fresh root folder holding the built plug-in, and a host reset onto it,
// with the plug-in's calls captured.
class HostFixture : public ::testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	std::string errors();
	void writeFile(const std::filesystem::path& relative, const std::string& text);
	std::string readFile(const std::filesystem::path& relative);

	sim::Host& host = sim::Host::get();
	std::filesystem::path root;
};
