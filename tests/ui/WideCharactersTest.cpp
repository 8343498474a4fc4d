// Characters beyond 16 bits through a text field that keeps 16 bits: each
// goes in as a stand-in the field can hold and comes back as typed.
#include <gtest/gtest.h>

#include <string>

#include "sim/ui/WideCharacters.h"

namespace {

using sim::ui::WideCharacters;

TEST(WideCharactersTest, StandInsHoldSixteenBitsAndComeBackAsTyped) {
	WideCharacters wide;
	const std::string typed = "a😀bé𝄞c😀";
	const std::string held = wide.standIn(typed);
	EXPECT_FALSE(WideCharacters::anyIn(held));
	EXPECT_EQ(held, "a\uFDD0bé\uFDD1c\uFDD0"); // the same character, the same stand-in
	EXPECT_EQ(wide.restore(held), typed);
	// Text that had none is left alone both ways, a stand-in never given too.
	EXPECT_EQ(wide.standIn("plain é ü"), "plain é ü");
	EXPECT_EQ(wide.restore("\uFDD5 stays"), "\uFDD5 stays");
	wide.forget();
	EXPECT_EQ(wide.restore(held), held);
}

TEST(WideCharactersTest, OnceEveryStandInIsGivenNewCharactersStayAsTheyAre) {
	WideCharacters wide;
	std::string many;
	for (unsigned code = 0x1F600; code < 0x1F600 + 32; ++code) {
		many += {static_cast<char>(0xF0 | (code >> 18)), static_cast<char>(0x80 | ((code >> 12) & 0x3F)),
			static_cast<char>(0x80 | ((code >> 6) & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
	}
	EXPECT_FALSE(WideCharacters::anyIn(wide.standIn(many)));
	EXPECT_EQ(wide.restore(wide.standIn(many)), many);
	EXPECT_EQ(wide.standIn("𝄞"), "𝄞");
	// A character cut short at the end is not one to stand in for.
	EXPECT_EQ(wide.standIn(std::string("x\xF0\x9F")), std::string("x\xF0\x9F"));
}

} // namespace
