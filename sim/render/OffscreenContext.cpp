/*
 * Makes an OpenGL 3.3 core context on Mesa's surfaceless EGL platform and gives it a framebuffer
 * object with an RGBA8 colour renderbuffer and a 24-bit depth renderbuffer of the asked size, so
 * drawing needs no window. create checks for the extension, opens the display, picks a config,
 * makes the context current with no surface and then builds the framebuffer, throwing Refused at
 * the first failure. makeCurrent binds both again, and the destructor frees the GL objects before
 * the context.
 */
#include "sim/render/OffscreenContext.h"

#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

namespace sim::render {
namespace {

// Finds name only as a whole space-separated word. With list "EGL_KHR_ab EGL_KHR_a" and name
// "EGL_KHR_a", the first match is followed by 'b', so the search goes on from at + 1 and finds the
// second, which ends at '\0'; a null list has none.
bool hasExtension(const char* list, const char* name) {
	if (list == nullptr) {
		return false;
	}
	const std::size_t length = std::strlen(name);
	for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
		// at[-1] is read only when at is past the start of list.
		const bool startsWord = at == list || at[-1] == ' ';
		const bool endsWord = at[length] == '\0' || at[length] == ' ';
		if (startsWord && endsWord) {
			return true;
		}
	}
	return false;
}

} // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(int width, int height) {
	// With EGL_NO_DISPLAY this asks for the client extensions, which are known before any display
	// is opened.
	const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
	if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
		throw Refused("EGL offers no surfaceless platform (EGL_MESA_platform_surfaceless)");
	}
	auto getPlatformDisplay =
		reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
	if (getPlatformDisplay == nullptr) {
		throw Refused("EGL has no eglGetPlatformDisplayEXT");
	}
	EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
	if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) == EGL_FALSE) {
		throw Refused("cannot open the surfaceless EGL display");
	}
	// Once the display is initialised, the failures before the context is current go through
	// refused, which terminates the display before the exception is thrown.
	const auto refused = [&](const char* reason) {
		eglTerminate(display);
		return Refused(reason);
	};
	if (eglBindAPI(EGL_OPENGL_API) == EGL_FALSE) {
		throw refused("EGL cannot bind desktop OpenGL");
	}
	const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
		EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
	EGLConfig config = nullptr;
	EGLint configCount = 0;
	// First a pbuffer-capable config with 8 bits for each channel; if EGL fails or finds none, any
	// config that renders OpenGL.
	if (eglChooseConfig(display, configAttributes, &config, 1, &configCount) == EGL_FALSE || configCount == 0) {
		// Surfaceless contexts need no surface type; some drivers list none.
		const EGLint anyConfig[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
		if (eglChooseConfig(display, anyConfig, &config, 1, &configCount) == EGL_FALSE || configCount == 0) {
			throw refused("EGL has no OpenGL configuration");
		}
	}
	const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
		EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
	EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
	if (context == EGL_NO_CONTEXT) {
		throw refused("cannot create an OpenGL 3.3 core context");
	}
	if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_FALSE) {
		eglDestroyContext(display, context);
		throw refused("cannot make the OpenGL context current without a surface");
	}

	// The fields are set before any GL object is made, so if the completeness check throws, the
	// destructor sees a non-null display_ and deletes each name that is not zero.
	std::unique_ptr<OffscreenContext> offscreen(new OffscreenContext());
	offscreen->display_ = display;
	offscreen->context_ = context;
	offscreen->width_ = width;
	offscreen->height_ = height;
	glGenRenderbuffers(1, &offscreen->colourBuffer_);
	glBindRenderbuffer(GL_RENDERBUFFER, offscreen->colourBuffer_);
	glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
	glGenFramebuffers(1, &offscreen->framebuffer_);
	glBindFramebuffer(GL_FRAMEBUFFER, offscreen->framebuffer_);
	glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, offscreen->colourBuffer_);
	// The 3-D view needs depth.
	glGenRenderbuffers(1, &offscreen->depthBuffer_);
	glBindRenderbuffer(GL_RENDERBUFFER, offscreen->depthBuffer_);
	glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
	glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, offscreen->depthBuffer_);
	if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
		throw Refused("the offscreen framebuffer is incomplete"); // the destructor releases what was made
	}
	return offscreen;
}

// Return values are not checked.
void OffscreenContext::makeCurrent() {
	eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
		static_cast<EGLContext>(context_));
	glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

OffscreenContext::~OffscreenContext() {
	if (display_ == nullptr) {
		return;
	}
	auto display = static_cast<EGLDisplay>(display_);
	auto context = static_cast<EGLContext>(context_);
	// The context must be current for the deletes to act on its own objects.
	eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
	if (framebuffer_ != 0) {
		glDeleteFramebuffers(1, &framebuffer_);
	}
	if (colourBuffer_ != 0) {
		glDeleteRenderbuffers(1, &colourBuffer_);
	}
	if (depthBuffer_ != 0) {
		glDeleteRenderbuffers(1, &depthBuffer_);
	}
	eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
	eglDestroyContext(display, context);
	// The display stays initialised for the rest of the process: terminating
	// it unloads the driver, which keeps allocations of its own that it never
	// frees, and the next context would only load it again.
	// EGL keeps per-thread state until told the thread is done with it.
	eglReleaseThread();
}

} // namespace sim::render
