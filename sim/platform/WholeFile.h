#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "sim/text/Refused.h"

namespace sim {

// A text file read in one piece, with what tells it apart from every other
// file whatever name it was reached by.
struct WholeFile {
	std::string text;
	std::uint64_t device = 0;
	std::uint64_t inode = 0;
};

// Files of console lines are small; anything larger is not one.
inline constexpr std::uintmax_t kMaxLineFileSize = 16u << 20;

// Reads a regular file of at most maxSize bytes. A directory, a device, a
// pipe or a larger file is refused (Refused, naming it) without reading it.
WholeFile readWholeFile(const std::filesystem::path& file, std::uintmax_t maxSize);

// Writes the bytes to the file (created or truncated), every write checked,
// so that a full disk or a broken device is reported (Refused) and not
// claimed done.
void writeWholeFile(const std::filesystem::path& file, std::string_view bytes);

} // namespace sim
