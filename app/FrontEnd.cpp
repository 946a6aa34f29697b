#include "app/FrontEnd.h"

#include <cstdio>
#include <fstream>

#include "module/common/Look.h"
#include "platform/render/FontFiles.h"
#include "platform/render/PngCodec.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/window/HeadlessContext.h"
#include "platform/window/SdlWindow.h"

namespace touchline::app {

namespace {
constexpr const char* WindowTitle = "touchline";
}

FrontEnd::FrontEnd(platform::Runtime& owner, platform::Log& programLog)
    : runtime(owner), log(programLog) {}

FrontEnd::~FrontEnd() {
  // The renderer's GL objects go while their context is still there.
  if (auto* render = runtime.FindSystem<platform::RenderSystem>()) render->Detach();
}

std::unique_ptr<FrontEnd> FrontEnd::Open(platform::Runtime& runtime, const FrontEndOptions& options,
                                         platform::Log& programLog, std::string* error) {
  std::unique_ptr<FrontEnd> made(new FrontEnd(runtime, programLog));
  if (options.window) {
    std::string why;
    if (!platform::SdlWindow::DisplayAvailable()) {
      programLog.Info("no display: running headless");
    } else if (auto opened = platform::SdlWindow::Open(WindowTitle, runtime.GetScreen().width,
                                                       runtime.GetScreen().height, &why)) {
      made->window = std::move(opened);
      made->window->PumpEvents(runtime);  // the screen is the window's from here on
    } else if (why.starts_with("no window")) {
      programLog.Info(why + ": running headless");
    } else {
      *error = why;
      return nullptr;
    }
  }

  // The art is rendered for the screen the run starts on.
  platform::SpriteLibrary& art = platform::SpriteLibrary::Of(runtime);
  if (options.assetsDir) art.SetFolder(*options.assetsDir);
  if (!art.LoadAll(error)) {
    *error = "art: " + *error;
    return nullptr;
  }
  platform::KeyboardFocus& focus = runtime.GetSystem<platform::KeyboardFocus>();
  focus.ringSprite = art.Get("focus_ring");
  focus.ringColor = Look::Gold;

  if (!made->window && !options.pictures) return made;
  const auto fonts = platform::FindFontFiles(options.fontsDir.value_or(""), error);
  if (!fonts) return nullptr;
  platform::GraphicsContext* target = made->window.get();
  if (target == nullptr) {
    const platform::Screen& screen = runtime.GetScreen();
    auto context = platform::HeadlessContext::Create(screen.width, screen.height, error);
    if (!context) return nullptr;
    programLog.Info("drawing headless on " + context->RendererName());
    target = context.get();
    made->headless = std::move(context);
  }
  if (!runtime.GetSystem<platform::RenderSystem>().Attach(*target, *fonts, made->window != nullptr,
                                                          error)) {
    return nullptr;
  }
  return made;
}

bool FrontEnd::PumpEvents() {
  return window ? window->PumpEvents(runtime) : true;
}

void FrontEnd::RunFrame() {
  const auto began = std::chrono::steady_clock::now();
  runtime.RunFrame();
  frameTime += std::chrono::steady_clock::now() - began;
  ++frames;
}

bool FrontEnd::CanWrite(const std::filesystem::path& file, std::string* error) {
  std::ofstream probe(file, std::ios::binary | std::ios::app);
  if (!probe) {
    *error = "cannot write screenshot " + file.string();
    return false;
  }
  return true;
}

void FrontEnd::Write(const std::filesystem::path& file, const platform::Texture2D* picture) {
  if (picture == nullptr) {
    log.Error("no screenshot " + file.string() + ": nothing was drawn");
    picturesFailed = true;
    return;
  }
  const std::vector<std::uint8_t> png = platform::EncodePng(*picture, false);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (png.empty() || !out) {
    log.Error("cannot write screenshot " + file.string());
    picturesFailed = true;
    return;
  }
  log.Info("screenshot " + file.string() + " (" + std::to_string(picture->Width()) + "x" +
           std::to_string(picture->Height()) + ")");
}

void FrontEnd::TakeScreenshot(const std::filesystem::path& file) {
  auto* render = runtime.FindSystem<platform::RenderSystem>();
  if (render == nullptr || !render->Attached()) {
    Write(file, nullptr);
    return;
  }
  render->CaptureThisFrame(
      [this, file](std::shared_ptr<platform::Texture2D> picture) { Write(file, picture.get()); });
}

void FrontEnd::ScreenshotNow(const std::filesystem::path& file) {
  auto* render = runtime.FindSystem<platform::RenderSystem>();
  const auto picture = render && render->Attached() ? render->DrawAndCapture() : nullptr;
  Write(file, picture.get());
}

void FrontEnd::LogFrameTimes() const {
  if (frames == 0) return;
  auto ms = [](double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1000);
    return std::string(text);
  };
  const double mean =
      std::chrono::duration<double>(frameTime).count() / static_cast<double>(frames);
  std::string line = "mean frame time " + ms(mean) + " over " + std::to_string(frames) + " frames";
  if (const auto* render = runtime.FindSystem<platform::RenderSystem>();
      render && render->FramesDrawn() > 0) {
    line += " (drawing " + ms(render->MeanDrawSeconds()) + ")";
  }
  log.Info(line);
}

}  // namespace touchline::app
