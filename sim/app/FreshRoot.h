#pragma once
#include <filesystem>
#include <string>

namespace sim::app {

// A throwaway root folder for one run: cfg/ is a copy of the real root's
// without its saved values, so every setting starts at its default while
// presets and binds are still there; everything else (plugins/, data/) is a
// link to the real root. Whatever the run saves stays in the copy, which is
// removed when this ends.
class FreshRoot {
public:
	FreshRoot() = default;
	FreshRoot(const FreshRoot&) = delete;
	FreshRoot& operator=(const FreshRoot&) = delete;
	~FreshRoot();

	// Lays out the copy of root; false with the reason in error when it cannot.
	bool make(const std::filesystem::path& root, std::string& error);
	const std::filesystem::path& folder() const { return folder_; }

private:
	std::filesystem::path folder_;
};

} // namespace sim::app
