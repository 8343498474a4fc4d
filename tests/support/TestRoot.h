#pragma once
#include <filesystem>
#include <string>

// A root folder of its own for one test or benchmark, laid out as the host
// expects it (plugins/, data/Brantel/, cfg/), empty, under the system's
// temporary folder; the name starts with prefix.
std::filesystem::path makeTestRoot(const std::string& prefix);

// The built plug-in library in root's plugins/, with the dial picture of the
// build's root when there is one.
void installBuiltPlugin(const std::filesystem::path& root);

// Removes the root and all in it; a root already gone is fine.
void removeTestRoot(const std::filesystem::path& root);
