#pragma once
#include <array>

// The help texts that close each section of the settings page, in the order
// they are shown.
extern const std::array<const char*, 4> kBasicHelpTexts;
extern const std::array<const char*, 6> kAdvancedHelpTexts;
extern const std::array<const char*, 7> kMiscHelpTexts;
