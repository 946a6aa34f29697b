/*
 * Opens an SDL2 window with an OpenGL context, turns its events into the run's input and shows
 * finished frames from an offscreen framebuffer. Place measures the window and sets the letterbox
 * and pixel scales that Present and PumpEvents rely on, so it runs once in Open and again on a
 * size change. Present copies the offscreen picture into the window and marks it as one that may
 * be shown again until the box changes size.
 */
#include "platform/window/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/render/GlApi.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

namespace {

SDL_Window* Native(void* window) {
  return static_cast<SDL_Window*>(window);
}

// Maps by SDL's keycode, which follows the keyboard layout rather than the key's position. Keys
// with the same role share one KeyCode, such as both Enter keys; for any other key it returns
// false and leaves `*out` alone.
bool KeyFor(SDL_Keycode key, KeyCode* out) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      *out = KeyCode::Escape;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      *out = KeyCode::Return;
      return true;
    case SDLK_SPACE:
      *out = KeyCode::Space;
      return true;
    case SDLK_BACKSPACE:
      *out = KeyCode::Backspace;
      return true;
    case SDLK_LEFT:
      *out = KeyCode::Left;
      return true;
    case SDLK_RIGHT:
      *out = KeyCode::Right;
      return true;
    case SDLK_UP:
      *out = KeyCode::Up;
      return true;
    case SDLK_DOWN:
      *out = KeyCode::Down;
      return true;
    case SDLK_TAB:
      *out = KeyCode::Tab;
      return true;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      *out = KeyCode::Shift;
      return true;
    case SDLK_w:
      *out = KeyCode::W;
      return true;
    case SDLK_a:
      *out = KeyCode::A;
      return true;
    case SDLK_s:
      *out = KeyCode::S;
      return true;
    case SDLK_d:
      *out = KeyCode::D;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool SdlWindow::DisplayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, int width, int height,
                                           float aspect, Color surround, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  // From here an early return destroys `made`, whose destructor frees what exists so far and
  // balances the SDL_InitSubSystem above.
  std::unique_ptr<SdlWindow> made(new SdlWindow());
  made->aspect = aspect;
  made->surround = surround;
  // SDL uses these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Frames are drawn into the screen's own framebuffer; the window's only receives copies.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  // A phone-shaped screen rarely fits a laptop's: keep the shape, fit 90 % of the display.
  SDL_Rect usable{0, 0, width, height};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && width > 0 && height > 0) {
    // The smallest ratio wins, and 1.0 keeps a small window from growing. For 1000 x 1800 on a
    // usable 1600 x 1000 the ratios are 1.44 and 0.5, so both sides are halved to 500 x 900.
    const double fit = std::min({1.0, 0.9 * usable.w / width, 0.9 * usable.h / height});
    width = std::max(1, static_cast<int>(width * fit));
    height = std::max(1, static_cast<int>(height * fit));
  }
  made->window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (made->window == nullptr) {
    *error = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  made->context = SDL_GL_CreateContext(Native(made->window));
  if (made->context == nullptr) {
    *error = std::string("no GL context: the window has no OpenGL 3.3 core context (") +
             SDL_GetError() + ")";
    return nullptr;
  }
  // The frame loop paces itself; waiting for the display as well would halve the rate.
  SDL_GL_SetSwapInterval(0);
  // Place returns nothing, so a failure shows only in `error`, which is still empty before this
  // first call.
  made->Place();
  if (!made->error.empty()) {
    *error = "no GL context: " + made->error;
    return nullptr;
  }
  return made;
}

// GL objects need their context current to be freed, so the screen goes first, then the context,
// then the window. A half-opened window from Open comes through here too, hence the null checks.
SdlWindow::~SdlWindow() {
  if (context) {
    if (MakeCurrent()) {
      screen.Free();
    } else {
      screen.Forget();
    }
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
  }
  if (window) SDL_DestroyWindow(Native(window));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::Place() {
  int w = 0, h = 0, windowW = 0, windowH = 0;
  SDL_GL_GetDrawableSize(Native(window), &w, &h);
  SDL_GetWindowSize(Native(window), &windowW, &windowH);
  windowWidth = std::max(w, 1);
  windowHeight = std::max(h, 1);
  // Mouse events come in window coordinates but the letterbox works in pixels: a window 800 wide
  // with a drawable of 1600 pixels gives a scale of 2.
  pixelScaleX = windowW > 0 ? static_cast<float>(windowWidth) / static_cast<float>(windowW) : 1;
  pixelScaleY = windowH > 0 ? static_cast<float>(windowHeight) / static_cast<float>(windowH) : 1;
  box = Letterbox::Fit(windowWidth, windowHeight, aspect);
  // A new size leaves the screen's pixels undefined; the renderer draws it again for the new
  // screen before anything is shown.
  if (MakeCurrent() && screen.Resize(box.width, box.height, &error)) error.clear();
}

bool SdlWindow::MakeCurrent() {
  if (SDL_GL_GetCurrentContext() == context) return true;
  if (SDL_GL_MakeCurrent(Native(window), static_cast<SDL_GLContext>(context)) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

void SdlWindow::Present() {
  if (!MakeCurrent()) return;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth, windowHeight);
  // The scissor and the colour mask limit glClear, and the scissor limits the blit as well, so
  // whatever drawing left set is undone first. Neither is restored, and the window's framebuffer
  // stays bound for drawing, so the next frame must bind its own target.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(surround.r, surround.g, surround.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.Id());
  glBlitFramebuffer(0, 0, box.width, box.height, box.x, box.y, box.x + box.width,
                    box.y + box.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  SDL_GL_SwapWindow(Native(window));
  presented = true;
}

// SDL counts y down from the top, the letterbox up from the bottom: with a height of 1200 pixels
// and a scale of 2, y = 100 becomes 1200 - 200 = 1000.
Vector2 SdlWindow::WindowPixel(int x, int y) const {
  return {static_cast<float>(x) * pixelScaleX,
          static_cast<float>(windowHeight) - static_cast<float>(y) * pixelScaleY};
}

bool SdlWindow::PumpEvents(Runtime& runtime) {
  Input& input = runtime.GetInput();
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        // The loop goes on after a close, so events already queued still reach the input.
        open = false;
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            open = false;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            const Letterbox before = box;
            Place();
            // The same screen in a new place is shown again as it is; a new size waits for the
            // renderer to draw it.
            if (box.width != before.width || box.height != before.height) {
              // Keeps a later expose event from showing undefined pixels; Present sets it again.
              presented = false;
            } else if (presented) {
              Present();
            }
            break;
          }
          case SDL_WINDOWEVENT_EXPOSED:
            if (presented) Present();
            break;
          // Out of sight is the desktop's background; a window merely without focus is still
          // seen.
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            runtime.SetPaused(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            runtime.SetPaused(false);
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN: {
        const Vector2 at = WindowPixel(event.button.x, event.button.y);
        // A press beside the screen touches nothing.
        if (event.button.button == SDL_BUTTON_LEFT && box.Contains(at)) {
          mouseHeld = true;
          input.PointerDownAt(box.ToScreen(at));
        }
        break;
      }
      case SDL_MOUSEBUTTONUP:
        // Only a press that began on the screen is released, wherever the button comes up, so a
        // drag that ends outside still lifts the pointer.
        if (event.button.button == SDL_BUTTON_LEFT && mouseHeld) {
          mouseHeld = false;
          input.PointerUpAt(box.ToScreen(WindowPixel(event.button.x, event.button.y)));
        }
        break;
      case SDL_MOUSEMOTION:
        input.MoveMouse({static_cast<float>(event.motion.xrel) * pixelScaleX,
                         -static_cast<float>(event.motion.yrel) * pixelScaleY});
        if (mouseHeld) {
          input.PointerMoveTo(box.ToScreen(WindowPixel(event.motion.x, event.motion.y)));
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        KeyCode key{};
        // Auto-repeat is dropped, so a held key gives one press until its release.
        if (event.key.repeat == 0 && KeyFor(event.key.keysym.sym, &key)) {
          if (event.type == SDL_KEYDOWN) {
            input.PressKey(key);
          } else {
            input.ReleaseKey(key);
          }
        }
        break;
      }
      default:
        break;
    }
  }
  // Set after the whole queue is read, so that of several resizes only the last box counts.
  runtime.GetScreen() = {box.width, box.height};
  return open;
}

}  // namespace touchline::platform
