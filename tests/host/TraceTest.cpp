#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <limits>

#include "sim/trace/Trace.h"

namespace {

class TraceLines : public ::testing::Test {
protected:
	void SetUp() override {
		trace.capture(true, true);
		trace.takeCaptured();
	}
	void TearDown() override { trace.capture(false); }
	nlohmann::json only() {
		auto lines = trace.takeCaptured();
		EXPECT_EQ(lines.size(), 1u);
		return lines.empty() ? nlohmann::json() : nlohmann::json::parse(lines[0]);
	}
	sim::trace::Trace& trace = sim::trace::Trace::get();
};

TEST_F(TraceLines, AnyTextStaysOneValidJsonString) {
	const std::string text = std::string("a\"b\\c\nd\te\x01\x1f\x7f", 13) + '\0' + "end";
	trace.call("DrawString", {text, 1.0f, 2.0f});
	const auto line = only();
	EXPECT_EQ(line["call"], "DrawString");
	EXPECT_EQ(line["thread"], "main");
	EXPECT_EQ(line["args"][0].get<std::string>(), text);
}

TEST_F(TraceLines, FloatsReadBackAsTheSame32BitValue) {
	const float values[] = {0.1f, 1.1f, 3.1415925f, -650.0f, 1e-30f, 3.4028235e38f, 82.799995f};
	for (float v : values) {
		trace.call("SetCarScale", {v});
		const auto text = only()["args"][0].dump();
		EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
	}
	trace.call("SetVelocity", {Vector{std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), std::nanf("")}});
	EXPECT_EQ(only()["args"][0], nlohmann::json::parse(R"(["inf","-inf","nan"])"));
}

TEST_F(TraceLines, ReadsOnlyWhenAskedFor) {
	trace.read("IsOnGround", {}, true);
	EXPECT_EQ(only()["result"], true);
	trace.capture(true, false);
	trace.read("IsOnGround", {}, true);
	EXPECT_TRUE(trace.takeCaptured().empty());
}

} // namespace
