#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <imgui.h>

#include "sim/host/Canvas.h"

namespace sim::render {

// Draw lists are built whether or not an OpenGL context exists, so they carry
// our own texture ids; this maps them to OpenGL textures when a frame is
// finally drawn. The font atlas has a fixed id, each canvas picture its own
// for as long as the picture lives.
class TextureRegistry {
public:
	static constexpr std::uintptr_t kFontAtlas = 1;

	TextureRegistry() = default;
	~TextureRegistry();
	TextureRegistry(const TextureRegistry&) = delete;
	TextureRegistry& operator=(const TextureRegistry&) = delete;

	ImTextureID idFor(const std::shared_ptr<const Picture>& picture);

	// With an OpenGL context current: the texture for an id, uploaded on
	// first use; 0 for a picture that is gone.
	unsigned glTexture(ImTextureID id);
	// With an OpenGL context current: the texture the backend made for the fonts.
	void setFontTexture(unsigned texture) { fontTexture_ = texture; }
	// Forgets pictures no canvas command holds any more, and their textures
	// when an OpenGL context is current.
	void collect(bool glCurrent);
	// Drops every OpenGL texture (the context is about to go away).
	void releaseTextures();

private:
	struct Entry {
		std::weak_ptr<const Picture> picture;
		unsigned texture = 0;
	};
	std::unordered_map<std::uintptr_t, Entry> entries_;
	std::unordered_map<const Picture*, std::uintptr_t> idsByPicture_;
	std::uintptr_t nextId_ = kFontAtlas + 1;
	unsigned fontTexture_ = 0;
};

} // namespace sim::render
