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

// Text that is not UTF-8 (a console line typed in another encoding, cut in
// the middle of a character) keeps the line valid JSON: each bad byte or cut
// sequence reads as U+FFFD; well-formed characters stay as they were.
TEST_F(TraceLines, BytesThatAreNotUtf8ReadAsReplacementCharacters) {
	const struct {
		std::string text;
		std::string read;
	} cases[] = {
		{"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
		{"caf\xe9", "caf\xef\xbf\xbd"}, // Latin-1
		{"\xff\xfe", "\xef\xbf\xbd\xef\xbf\xbd"},
		{"\xc3", "\xef\xbf\xbd"}, // cut at the end
		{"\xe2\x82 x", "\xef\xbf\xbd\xef\xbf\xbd x"},
		{"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"}, // an overlong '/'
		{"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}, // a surrogate
		{"\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}, // past U+10FFFF
	};
	for (const auto& c : cases) {
		trace.call("DrawString", {c.text, 1.0f, 1.0f});
		const auto line = only();
		EXPECT_EQ(line["args"][0].get<std::string>(), c.read) << c.text;
	}
	// A line of well-formed text is written byte for byte as it stands.
	trace.call("DrawString", {std::string("\xc3\xa9\xf0\x9f\x98\x80"), 1.0f, 1.0f});
	const auto raw = trace.takeCaptured();
	ASSERT_EQ(raw.size(), 1u);
	EXPECT_NE(raw[0].find("[\"\xc3\xa9\xf0\x9f\x98\x80\","), std::string::npos) << raw[0];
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
