// Headless GL: an EGL context with no surface (the surfaceless platform),
// drawing only into framebuffer objects.
#include <epoxy/egl.h>

#include "platform/render/gl_context.h"

namespace pl::render {

namespace {

// Owns the display connection and the context, and ends both when destroyed. The context is first
// released from the thread, since EGL puts off destroying one that is still current.
class EglContext final : public GlContext {
 public:
  EglContext(EGLDisplay d, EGLContext c) : display_(d), context_(c) {}
  ~EglContext() override {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    eglTerminate(display_);
  }
  bool makeCurrent() override { return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE; }
  bool hasWindow() const override { return false; }
  void swapBuffers() override {}

 private:
  EGLDisplay display_;
  EGLContext context_;
};

}  // namespace

std::unique_ptr<GlContext> createHeadlessContext(std::string* error) {
  auto fail = [&](const char* why) -> std::unique_ptr<GlContext> {
    if (error) *error = why;
    return nullptr;
  };
  EGLDisplay d = EGL_NO_DISPLAY;
  // This asks for a client extension, which has to be known before there is a display; calling the
  // platform function without it isn't allowed.
  if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
    d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (d == EGL_NO_DISPLAY) d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (d == EGL_NO_DISPLAY) return fail("no EGL display (install libegl-mesa0 or set EGL_PLATFORM=surfaceless)");
  EGLint major = 0, minor = 0;
  if (!eglInitialize(d, &major, &minor)) return fail("eglInitialize failed");
  // eglCreateContext makes a context for the API bound here, and EGL's default is OpenGL ES.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    eglTerminate(d);
    return fail("EGL has no desktop OpenGL");
  }
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  eglChooseConfig(d, configAttribs, &config, 1, &count);
  const EGLint ctxAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  // When no config matches, the context is made without one, which suits a context that has no
  // surface.
  EGLContext c = eglCreateContext(d, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ctxAttribs);
  if (c == EGL_NO_CONTEXT) {
    eglTerminate(d);
    return fail("no GL 3.3 core context from EGL");
  }
  // From here the object owns display and context, so the failure below needs no cleanup of its
  // own.
  auto ctx = std::make_unique<EglContext>(d, c);
  if (!ctx->makeCurrent()) return fail("eglMakeCurrent failed");
  return ctx;
}

}  // namespace pl::render
