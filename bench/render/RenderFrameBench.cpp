/*
 * Times the launch scene under forty extra rows, once with a change in every frame and once left
 * still, beside a bare clear and quad as the baseline. LaunchSceneWithRows owns the headless
 * context, the virtual clock and the runtime; its Open has to succeed before Frame or Renderer is
 * used. Open also runs the warm-up frames, so the loops start from a settled scene. Each timed
 * pass calls Finish on the device, and allocations are counted across the whole loop, then divided
 * by the iterations.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "module/common/Settings.h"
#include "module/scenes/SceneCatalog.h"
#include "platform/render/FontFiles.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "platform/window/HeadlessContext.h"

namespace {

namespace tp = touchline::platform;

// Shared by the framebuffer, the screen, the rows' canvas and the floor's quad, so that the frame
// and its floor cover the same 1080 x 1920 pixels.
constexpr int Width = 1080, Height = 1920;

// Anchors and pivot all sit at zero, so x and y place the element's own corner from the parent's,
// and w and h are its full size.
tp::Object& Element(tp::Runtime& runtime, tp::Object& parent, float x, float y, float w, float h) {
  tp::Object& object = runtime.CreateObject("Element", &parent);
  auto& rect = object.AddComponent<tp::RectTransform>();
  rect.SetAnchors({0, 0}, {0, 0});
  rect.SetPivot({0, 0});
  rect.SetSizeDelta({w, h});
  rect.SetAnchoredPosition({x, y});
  return object;
}

// Forty list rows over the launch scene, each a nine-slice card, an icon, a picture, a plain
// divider and a line of text: 200 quads of four kinds and 40 texts.
void BuildRows(tp::Runtime& runtime, const std::shared_ptr<tp::Texture2D>& picture) {
  tp::Object& root = runtime.CreateObject("Rows");
  auto& canvas = root.AddComponent<tp::Canvas>();
  canvas.SetReferenceResolution({Width, Height});
  canvas.SetSortingOrder(1);
  tp::SpriteLibrary& art = tp::SpriteLibrary::Of(runtime);
  const auto card = art.Get("card_frame");
  const auto icon = art.Get("icon_tick");
  for (int row = 0; row < 40; ++row) {
    // Rows are 44 high and 46 apart, which leaves a gap of 2. The last starts at 40 + 39 * 46 =
    // 1834 and ends at 1878, within the 1920 of the canvas.
    const float y = 40 + static_cast<float>(row) * 46;
    Element(runtime, root, 48, y, 984, 44).AddComponent<tp::Image>().SetSprite(card);
    Element(runtime, root, 60, y + 4, 36, 36).AddComponent<tp::Image>().SetSprite(icon);
    Element(runtime, root, 110, y + 4, 36, 36).AddComponent<tp::RawImage>().SetTexture(picture);
    Element(runtime, root, 160, y + 2, 2, 40).AddComponent<tp::Image>().SetColor({1, 1, 1, 0.3f});
    auto& text = Element(runtime, root, 180, y, 800, 44).AddComponent<tp::Text>();
    // The row number makes each text different, and the dots and the ü bring in glyphs beyond
    // ASCII.
    text.SetText("Player " + std::to_string(row + 1) + " · Müller · 12 votes");
    // Sizes go 28, 32, 36 in turn: row 5 gives 28 + 2 * 4 = 36.
    text.SetFontSize(28 + row % 3 * 4);
    text.SetAlignment(tp::HorizontalAlignment::Left, tp::VerticalAlignment::Middle);
  }
}

struct Headless {
  std::unique_ptr<tp::HeadlessContext> context;
  std::string error;
  // Runs in the body, when both members exist, because Create writes to error. A null context is
  // how callers see the failure.
  Headless() { context = tp::HeadlessContext::Create(Width, Height, &error); }
};

// The launch scene with the forty rows over it, drawn as a window draws: every frame that
// changes what shows.
struct LaunchSceneWithRows {
  // Declared first so that it is destroyed last: the runtime and its render system go while the
  // context still exists. The clock likewise comes before the runtime that refers to it.
  Headless gl;
  tp::VirtualClock clock;
  tp::Runtime runtime{clock};
  tp::RenderSystem* render = nullptr;
  std::string error;

  // False (with `error`) when there is no GL or no fonts.
  bool Open() {
    if (!gl.context) {
      error = gl.error;
      return false;
    }
    runtime.GetScreen() = {Width, Height};
    runtime.GetContext().Get<touchline::Settings>().routes = touchline::Settings::StandardRoutes();
    touchline::scenes::RegisterModuleScenes(runtime);
    runtime.LoadSceneNow(touchline::scenes::Launch);
    auto picture = std::make_shared<tp::Texture2D>(128, 128);
    for (int y = 0; y < 128; ++y) {
      for (int x = 0; x < 128; ++x) {
        // 127 * 2 = 254, so neither gradient wraps within a byte.
        picture->SetPixel(
            x, y, {static_cast<std::uint8_t>(x * 2), 90, static_cast<std::uint8_t>(y * 2), 255});
      }
    }
    BuildRows(runtime, picture);
    const auto fonts = tp::FindFontFiles({}, &error);
    // Set before the checks below, so the destructor calls Detach even when there are no fonts or
    // Attach fails.
    render = &runtime.GetSystem<tp::RenderSystem>();
    if (!fonts || !render->Attach(*gl.context, *fonts, true, &error)) return false;
    // Warm up: uploads, glyphs in the atlas, layouts cached, buffers at their sizes.
    for (int i = 0; i < 10; ++i) Frame();
    Renderer().Device().Finish();
    return true;
  }
  // render is still null when Open stopped for want of a context. Otherwise it is detached here,
  // before the runtime and the context are destroyed.
  ~LaunchSceneWithRows() {
    if (render) render->Detach();
  }
  // Valid only after Open has returned true; nothing is checked here.
  tp::Renderer& Renderer() { return *render->GetRenderer(); }
  void Frame() {
    // A fixed step of virtual time, so what a frame computes does not depend on how long the last
    // one took.
    clock.Advance(1.0 / 60.0);
    runtime.RunFrame();
  }
};

// To be called after the timed loop, when the iteration count is final. Only the allocations are
// divided by it; draw calls and quads are passed on as the renderer's statistics give them.
void Report(benchmark::State& state, tp::Renderer& renderer, std::size_t allocations) {
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
  state.counters["draw_calls"] = renderer.Stats().drawCalls;
  state.counters["quads"] = renderer.Stats().quads;
}

// Every frame changes one colour, so every frame is drawn whole.
void BM_RenderFrame(benchmark::State& state) {
  LaunchSceneWithRows scene;
  if (!scene.Open()) return state.SkipWithError(scene.error.c_str());
  // Looked up ahead of the loop, so that the search is neither timed nor counted.
  tp::Object* crest = scene.runtime.FindObject("Crest");
  auto* image = crest ? crest->GetComponent<tp::Image>() : nullptr;
  if (image == nullptr) return state.SkipWithError("the launch scene has no crest");
  const std::size_t before = touchline::bench::AllocationCount();
  bool flip = false;
  for (auto _ : state) {
    // The alpha alternates between 0.99 and 1, so each pass sets a value unlike the one before.
    image->SetColor({1, 1, 1, (flip = !flip) ? 0.99f : 1.0f});
    scene.Frame();
    scene.Renderer().Device().Finish();
  }
  Report(state, scene.Renderer(), touchline::bench::AllocationCount() - before);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// The floor, run next to the frame so both meet the same load: clear the same framebuffer and draw
// one full-screen textured quad.
void BM_RenderFloor(benchmark::State& state) {
  Headless gl;
  if (!gl.context) return state.SkipWithError(gl.error.c_str());
  // Both are held by pointer so that they can be released at the end, textures before device,
  // while the context is alive. An early return destroys them in the same order.
  auto device = std::make_unique<tp::GlDevice>();
  auto textures = std::make_unique<tp::TextureCache>();
  std::string error;
  if (!device->Create(&error)) return state.SkipWithError(error.c_str());
  auto picture = std::make_shared<tp::Texture2D>(Width, Height);
  for (auto& byte : picture->Pixels()) byte = 200;
  const unsigned texture = textures->Get(picture);
  // White corners that leave the texture's colour as it is. The v coordinate runs against y: y = 0
  // takes v = 1 and y = Height takes v = 0.
  const auto corner = [](float x, float y, float u, float v) {
    return tp::QuadVertex{x, y, u, v, 255, 255, 255, 255, 0, 0, 0, 0, 1, {}};
  };
  const tp::QuadVertex quad[4] = {corner(0, 0, 0, 1), corner(0, Height, 0, 0),
                                  corner(Width, Height, 1, 0), corner(Width, 0, 1, 1)};
  tp::QuadRun run;
  run.texture = texture;
  run.quadCount = 1;
  const float clear[4] = {0, 0, 0, 1};
  for (auto _ : state) {
    device->BeginFrame(gl.context->Framebuffer(), Width, Height, clear);
    device->DrawQuads(quad, {&run, 1});
    device->Finish();
  }
  state.counters["draw_calls"] = device->Stats().drawCalls;
  textures.reset();
  device.reset();
}
BENCHMARK(BM_RenderFloor)->Unit(benchmark::kMillisecond);

// Nothing changes: the window keeps the last picture up.
void BM_StillFrame(benchmark::State& state) {
  LaunchSceneWithRows scene;
  if (!scene.Open()) return state.SkipWithError(scene.error.c_str());
  // Read after the warm-up, whose frames were drawn, so the difference at the end covers the loop
  // alone and stays 0 if nothing was redrawn.
  const std::uint64_t drawn = scene.render->FramesDrawn();
  const std::size_t before = touchline::bench::AllocationCount();
  for (auto _ : state) {
    scene.Frame();
    scene.Renderer().Device().Finish();
  }
  Report(state, scene.Renderer(), touchline::bench::AllocationCount() - before);
  state.counters["frames_drawn"] = static_cast<double>(scene.render->FramesDrawn() - drawn);
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMillisecond);

}  // namespace
