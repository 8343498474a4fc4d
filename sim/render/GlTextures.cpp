/*
 * Uploads a canvas Picture as an RGBA8 OpenGL texture with mipmaps and returns its name, and
 * deletes such a name; both need a context current.
 */
#include "sim/render/GlTextures.h"

// Makes glext.h declare functions such as glGenerateMipmap.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

namespace sim::render {

unsigned uploadTexture(const Picture& picture) {
	GLuint texture = 0;
	glGenTextures(1, &texture);
	glBindTexture(GL_TEXTURE_2D, texture);
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
		picture.rgba.data());
	// Mipmaps keep a dial drawn at a fifth of its size smooth.
	glGenerateMipmap(GL_TEXTURE_2D);
	// Trilinear filtering uses the mipmaps made above; clamping keeps the edges from sampling the
	// opposite side.
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	return texture;
}

void deleteTexture(unsigned texture) {
	const GLuint name = texture;
	glDeleteTextures(1, &name);
}

} // namespace sim::render
