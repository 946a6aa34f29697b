/*
 * Decides what a run is drawn on and heard through, then feeds the module's frames and turns its
 * pictures into PNG files. Open picks a window, a headless context or neither, and Bind has to
 * follow before frames are run, pictures taken or frame times logged, since those reach through
 * the module pointer. Screenshots end in Write whichever way they were captured, and a failure
 * there is logged and remembered in picturesFailed instead of stopping the run.
 */
#include "app/FrontEnd.h"

#include <cstdio>

#include "module/embed/Module.h"
#include "platform/render/PngCodec.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/DurableFile.h"
#include "platform/window/HeadlessContext.h"
#include "platform/window/SdlAudioSink.h"
#include "platform/window/SdlWindow.h"

namespace touchline::app {

namespace {

constexpr const char* WindowTitle = "touchline";

// The window keeps its screen in the shape the module's screens are laid out for, whatever shape
// the window takes.
std::unique_ptr<platform::SdlWindow> OpenWindow(platform::Screen screen, std::string* why) {
  // The surround colour comes without an alpha, so 1 is added below to make it opaque.
  const auto [r, g, b] = Module::SurroundColor();
  return platform::SdlWindow::Open(WindowTitle, screen.width, screen.height, Module::ScreenAspect(),
                                   {r, g, b, 1}, why);
}

}  // namespace

FrontEnd::FrontEnd(platform::Log& programLog) : log(programLog) {}

// Defined here because the header only forward-declares the window and sound types, and unique_ptr
// needs the complete types to delete them.
FrontEnd::~FrontEnd() = default;

std::unique_ptr<FrontEnd> FrontEnd::Open(const FrontEndOptions& options, platform::Screen screen,
                                         platform::Log& programLog, std::string* error) {
  // The constructor is private, which std::make_unique cannot reach.
  std::unique_ptr<FrontEnd> made(new FrontEnd(programLog));
  made->screen = screen;
  if (options.window) {
    std::string why;
    if (!platform::SdlWindow::DisplayAvailable()) {
      programLog.Info("no display: running headless");
    } else if (auto opened = OpenWindow(screen, &why)) {
      made->window = std::move(opened);
      // A window without sound still plays: the mixer then runs silent.
      std::string noSound;
      made->sound = platform::SdlAudioSink::Open(&noSound);
      if (!made->sound) programLog.Info(noSound);
      // The screen is the window's from here on.
      made->screen = {made->window->DrawableWidth(), made->window->DrawableHeight()};
    } else if (why.starts_with("no window")) {
      // The start of the message decides: "no window" lets the run go on without one, while any
      // other reason fails Open. Rewording that message in SdlWindow would change which branch is
      // taken.
      programLog.Info(why + ": running headless");
    } else {
      *error = why;
      return nullptr;
    }
  }
  // Also reached when a window was wanted but could not be had. If no pictures are wanted either,
  // both pointers stay null and so does Context().
  if (!made->window && options.pictures) {
    auto context = platform::HeadlessContext::Create(screen.width, screen.height, error);
    if (!context) return nullptr;
    programLog.Info("drawing headless on " + context->RendererName());
    made->headless = std::move(context);
  }
  return made;
}

platform::GraphicsContext* FrontEnd::Context() const {
  if (window) return window.get();
  return headless.get();
}

// The size counts only for the call that creates the context. A later call gets the existing one
// whatever it asks for, and Context() returns it from then on too.
platform::GraphicsContext* FrontEnd::MakeHeadless(int width, int height, std::string* error) {
  if (window) return window.get();
  if (!headless) {
    auto context = platform::HeadlessContext::Create(width, height, error);
    if (!context) return nullptr;
    log.Info("drawing headless on " + context->RendererName());
    headless = std::move(context);
  }
  return headless.get();
}

platform::AudioSink* FrontEnd::Sound() const {
  return sound.get();
}

void FrontEnd::Bind(Module& opened) {
  // Kept as a plain pointer and not owned, so the module must still exist at every later call that
  // uses it.
  module = &opened;
}

bool FrontEnd::PumpEvents() {
  // Without a window there is nothing to close, so the answer is true and the module is not
  // touched.
  return window ? window->PumpEvents(module->Runtime()) : true;
}

bool FrontEnd::RunFrame() {
  const auto began = std::chrono::steady_clock::now();
  const bool running = module->RunFrame();
  // The frame in which the module quits is timed and counted as well.
  frameTime += std::chrono::steady_clock::now() - began;
  ++frames;
  return running;
}

bool FrontEnd::CanWrite(const std::filesystem::path& file, std::string* error) {
  if (platform::CanWriteFile(file)) return true;
  *error = "cannot write screenshot " + file.string();
  return false;
}

void FrontEnd::Write(const std::filesystem::path& file, const platform::Texture2D* picture) {
  if (picture == nullptr) {
    log.Error("no screenshot " + file.string() + ": nothing was drawn");
    picturesFailed = true;
    return;
  }
  const std::vector<std::uint8_t> png = platform::EncodePng(*picture, false);
  // Stands as the reason when the encoder returns nothing, because the || below then skips the
  // write that could set another.
  std::string error = "no PNG of it";
  if (png.empty() ||
      !platform::WriteFileDurably(file, png, 0644, platform::WhenPresent::Replace, &error)) {
    log.Error("cannot write screenshot " + file.string() + ": " + error);
    picturesFailed = true;
    return;
  }
  log.Info("screenshot " + file.string() + " (" + std::to_string(picture->Width()) + "x" +
           std::to_string(picture->Height()) + ")");
}

void FrontEnd::TakeScreenshot(const std::filesystem::path& file) {
  auto* render = module->Runtime().FindSystem<platform::RenderSystem>();
  if (render == nullptr || !render->Attached()) {
    Write(file, nullptr);
    return;
  }
  pendingPictures.push_back(file);
  // An index stays right when the vector grows, where a reference would dangle. Slots are emptied
  // but not erased, so with two requests the second keeps index 1 after the first is written. The
  // callback holds this object's address, so the front end has to outlive the render system that
  // keeps it.
  const std::size_t asked = pendingPictures.size() - 1;
  render->CaptureThisFrame([this, file, asked](std::shared_ptr<platform::Texture2D> picture) {
    // Unless the end of the run has taken it already.
    if (asked >= pendingPictures.size() || pendingPictures[asked].empty()) return;
    // Emptied before writing, so a picture whose write fails is reported once and not tried again
    // at the end of the run.
    pendingPictures[asked].clear();
    Write(file, picture.get());
  });
}

void FrontEnd::TakeMissedPictures() {
  for (std::filesystem::path& file : pendingPictures) {
    if (file.empty()) continue;
    // The slot is emptied before drawing, so if that draw delivers the waiting callback, it finds
    // nothing left to do. The clear is needed because a moved-from path is not guaranteed to be
    // empty.
    const std::filesystem::path missed = std::move(file);
    file.clear();
    ScreenshotNow(missed);
  }
}

void FrontEnd::PictureNotTaken(const std::filesystem::path& file, const std::string& why) {
  log.Error("no screenshot " + file.string() + ": " + why);
  picturesFailed = true;
}

void FrontEnd::ScreenshotNow(const std::filesystem::path& file) {
  auto* render = module->Runtime().FindSystem<platform::RenderSystem>();
  // With nothing to draw on, the picture is null and Write reports the failure.
  const auto picture = render && render->Attached() ? render->DrawAndCapture() : nullptr;
  Write(file, picture.get());
}

void FrontEnd::LogFrameTimes() const {
  // Keeps the mean below from dividing by zero.
  if (frames == 0) return;
  auto ms = [](double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1000);
    return std::string(text);
  };
  // For example, 120 frames that took 2 s together give 2 / 120 = 0.01667 s, printed as "16.67
  // ms".
  const double mean =
      std::chrono::duration<double>(frameTime).count() / static_cast<double>(frames);
  std::string line = "mean frame time " + ms(mean) + " over " + std::to_string(frames) + " frames";
  if (auto* render = module->Runtime().FindSystem<platform::RenderSystem>();
      render && render->FramesDrawn() > 0) {
    line += " (drawing " + ms(render->MeanDrawSeconds());
    if (platform::Renderer* renderer = render->GetRenderer()) {
      line += " in " + std::to_string(renderer->Stats().drawCalls) + " calls";
    }
    line += "; " + std::to_string(render->FramesDrawn()) + " drawn";
    if (render->FramesLeftUp() > 0) {
      line += ", " + std::to_string(render->FramesLeftUp()) + " left the last picture up";
    }
    line += ")";
  }
  log.Info(line);
}

}  // namespace touchline::app
