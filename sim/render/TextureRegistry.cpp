/*
 * Gives each canvas picture an ImTextureID and turns those ids into OpenGL textures only when a
 * frame is drawn. idFor keys pictures by address but checks a weak_ptr, so an address reused by a
 * new picture gets a new id. glTexture uploads a picture the first time its id is drawn. collect
 * drops entries whose pictures have expired, deleting their textures only when a context is
 * current. releaseTextures zeroes each texture but keeps the entries, so they upload again under a
 * new context.
 */
#include "sim/render/TextureRegistry.h"

#include "sim/render/GlTextures.h"

namespace sim::render {
namespace {

ImTextureID toTextureId(std::uintptr_t id) {
	return reinterpret_cast<ImTextureID>(id);
}

std::uintptr_t fromTextureId(ImTextureID id) {
	return reinterpret_cast<std::uintptr_t>(id);
}

} // namespace

TextureRegistry::~TextureRegistry() = default;

ImTextureID TextureRegistry::idFor(const std::shared_ptr<const Picture>& picture) {
	// A null picture gets id 0, which glTexture never finds: the font atlas is 1 and picture ids
	// start at 2.
	if (!picture) {
		return toTextureId(0);
	}
	auto known = idsByPicture_.find(picture.get());
	if (known != idsByPicture_.end()) {
		// The address may belong to a new picture once the old one is gone.
		auto entry = entries_.find(known->second);
		if (entry != entries_.end() && entry->second.picture.lock() == picture) {
			return toTextureId(known->second);
		}
	}
	// Ids are never reused; a stale entry left behind by a reused address is removed later by
	// collect.
	const std::uintptr_t id = nextId_++;
	entries_[id] = Entry{picture, 0};
	idsByPicture_[picture.get()] = id;
	return toTextureId(id);
}

unsigned TextureRegistry::glTexture(ImTextureID textureId) {
	const std::uintptr_t id = fromTextureId(textureId);
	if (id == kFontAtlas) {
		return fontTexture_;
	}
	auto entry = entries_.find(id);
	if (entry == entries_.end()) {
		return 0;
	}
	// A texture of 0 means the picture was never uploaded or was dropped by releaseTextures;
	// either way it is uploaded again here.
	if (entry->second.texture == 0) {
		auto picture = entry->second.picture.lock();
		if (!picture || picture->width <= 0 || picture->height <= 0) {
			return 0;
		}
		entry->second.texture = uploadTexture(*picture);
	}
	return entry->second.texture;
}

void TextureRegistry::collect(bool glCurrent) {
	for (auto it = entries_.begin(); it != entries_.end();) {
		if (!it->second.picture.expired()) {
			++it;
			continue;
		}
		if (it->second.texture != 0) {
			if (!glCurrent) {
				++it; // keep it until the texture can be deleted
				continue;
			}
			deleteTexture(it->second.texture);
		}
		// This is a linear search, because the map is keyed by address; it finds nothing if a
		// newer picture has taken the address.
		for (auto byPicture = idsByPicture_.begin(); byPicture != idsByPicture_.end(); ++byPicture) {
			if (byPicture->second == it->first) {
				idsByPicture_.erase(byPicture);
				break;
			}
		}
		it = entries_.erase(it);
	}
}

void TextureRegistry::releaseTextures() {
	for (auto& [id, entry] : entries_) {
		if (entry.texture != 0) {
			deleteTexture(entry.texture);
			entry.texture = 0;
		}
	}
	// The font texture is only forgotten here, not deleted, so setFontTexture must be called again
	// under a new context.
	fontTexture_ = 0;
}

} // namespace sim::render
