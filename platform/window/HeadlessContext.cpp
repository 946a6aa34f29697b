/*
 * Sets up OpenGL without a window through EGL and draws into an offscreen framebuffer. Create
 * works through display, API, context and framebuffer in that order, and the first step to fail
 * ends it with the reason in `error`. Resizing and freeing the framebuffer go through MakeCurrent,
 * because GL calls act on whichever context is current.
 */
#include "platform/window/HeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

#include "platform/render/GlApi.h"

namespace touchline::platform {

namespace {

// eglGetError also resets the stored code, so call this once, directly after the EGL call that
// failed.
std::string EglError(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " (EGL error " + code + ")";
}

}  // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::Create(int width, int height,
                                                         std::string* error) {
  // An extension function, so it is looked up at run time and can be null.
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) {
    *error = "no GL context: EGL has no platform displays";
    return nullptr;
  }
  EGLDisplay display =
      getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    *error = "no GL context: " + EglError("the surfaceless EGL platform is not available");
    return nullptr;
  }
  // eglCreateContext makes a context for the bound API, which is OpenGL ES unless desktop OpenGL
  // is bound first.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    *error = "no GL context: " + EglError("EGL offers no desktop OpenGL");
    return nullptr;
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                               3,
                               EGL_CONTEXT_MINOR_VERSION,
                               3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK,
                               EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                               EGL_NONE};
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) {
    *error = "no GL context: " + EglError("EGL made no OpenGL 3.3 core context");
    return nullptr;
  }
  // From here on the object owns the context, so a later failure destroys it when `made` goes out
  // of scope; its message is copied out before that.
  std::unique_ptr<HeadlessContext> made(new HeadlessContext());
  made->display = display;
  made->context = context;
  if (!made->MakeCurrent()) {
    *error = "no GL context: " + made->error;
    return nullptr;
  }
  if (const auto* name = glGetString(GL_RENDERER)) {
    made->rendererName = reinterpret_cast<const char*>(name);
  }
  if (!made->Resize(width, height)) {
    *error = "no GL context: " + made->error;
    return nullptr;
  }
  return made;
}

HeadlessContext::~HeadlessContext() {
  if (context == nullptr) return;
  // Other contexts of the process share the display, so it stays initialised.
  if (MakeCurrent()) {
    target.Free();
  } else {
    target.Forget();  // its GL objects go with the context
  }
  // Released first, because EGL puts off destroying a context for as long as it is current.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display, context);
}

bool HeadlessContext::MakeCurrent() {
  if (eglGetCurrentContext() == context) return true;
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    error = EglError("the context could not be made current");
    return false;
  }
  return true;
}

bool HeadlessContext::Resize(int columns, int rows) {
  // The framebuffer is not touched unless the context is current; either failure leaves its reason
  // in `error`.
  return MakeCurrent() && target.Resize(columns, rows, &error);
}

}  // namespace touchline::platform
