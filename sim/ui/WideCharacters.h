#pragma once
#include <string>
#include <vector>

namespace sim::ui {

// Dear ImGui as built here keeps a text field's characters in 16 bits, so a
// character beyond them (an emoji, a musical sign: four bytes in UTF-8)
// typed into a field becomes a replacement mark. Such a character is given a
// stand-in the field keeps (one of Unicode's 32 non-characters U+FDD0 …
// U+FDEF, which text never holds; the private use area would be dropped by
// the field, which takes it for special keys), and is put back when the text
// leaves the field. The same character keeps its stand-in until forget();
// once all are given, further new ones are left as they are.
class WideCharacters {
public:
	static bool anyIn(const std::string& text);

	// The text with every character beyond 16 bits replaced by its stand-in.
	std::string standIn(const std::string& text);
	// The text with every stand-in given so far replaced by its character.
	std::string restore(const std::string& text) const;
	// No text holds a stand-in any more (the field was emptied).
	void forget() { characters_.clear(); }

private:
	std::vector<std::string> characters_; // stand-in U+FDD0 + i is characters_[i]
};

} // namespace sim::ui
