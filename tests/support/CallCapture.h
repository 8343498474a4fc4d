#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "src/host/wrappers/WrapperStructs.h"

// The plug-in's traced calls, as the tests read them.

// Starts capturing the calls (without writing them out) and drops any held.
void startCapturingCalls();
void stopCapturingCalls();
// The calls captured since the last take, parsed.
std::vector<nlohmann::json> takeCalls();
// Only the calls named name, as their argument arrays, in order.
std::vector<nlohmann::json> argsOf(const std::vector<nlohmann::json>& calls, const std::string& name);
// The command texts run with executeCommand, in order.
std::vector<std::string> commandsOf(const std::vector<nlohmann::json>& calls);

// A traced float argument read back as the 32-bit value that was passed.
float traced(const nlohmann::json& value);
// A traced vector argument ([x, y, z]) read back likewise.
Vector tracedVector(const nlohmann::json& value);

// Holds when args (as argsOf gives them) is exactly one call whose first
// argument is the vector expected, to the bit.
::testing::AssertionResult oneCallWith(const std::vector<nlohmann::json>& args, const Vector& expected);
