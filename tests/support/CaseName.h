#pragma once
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

// Names of the cases of a parameterised test, read as words in the test
// list: "rolled into +y" is rolled_into_plus_y, "-650" is minus_650.
namespace test_names {

// Letters and digits are kept; a sign before a word or a number is read
// out; anything else between two words becomes one '_'. Nothing at all is
// "empty".
inline std::string caseName(std::string_view words) {
	std::string name;
	bool gap = false;
	for (std::size_t i = 0; i < words.size(); ++i) {
		const auto c = static_cast<unsigned char>(words[i]);
		const bool sign = (c == '-' || c == '+') && i + 1 < words.size()
			&& std::isalnum(static_cast<unsigned char>(words[i + 1])) != 0
			&& (i == 0 || std::isalnum(static_cast<unsigned char>(words[i - 1])) == 0);
		if (std::isalnum(c) == 0 && !sign) {
			gap = true;
			continue;
		}
		if (gap && !name.empty()) {
			name += '_';
		}
		gap = false;
		if (sign) {
			name += c == '-' ? "minus" : "plus";
			gap = true;
		} else {
			name += static_cast<char>(c);
		}
	}
	return name.empty() ? "empty" : name;
}

// A number as a name's word: the shortest of "%g", so 0.5 reads 0_5.
inline std::string number(double value) {
	char text[32];
	std::snprintf(text, sizeof text, "%g", value);
	return text;
}

// The name generator of cases that carry their own description.
struct ByName {
	template <class Info>
	std::string operator()(const Info& info) const {
		return caseName(info.param.name);
	}
};

} // namespace test_names
