#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/FontFiles.h"
#include "platform/render/PngCodec.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "platform/window/HeadlessContext.h"
#include "tests/ui/UiFixture.h"

namespace touchline::testing {

// A runtime fixture (`Base`) whose frames can be drawn into a headless framebuffer of the
// screen's size and looked at pixel by pixel (x, y from the bottom left, as the screen counts).
template <class Base>
class DrawnFixture : public Base {
 protected:
  std::unique_ptr<platform::HeadlessContext> context;

  void SetUp() override {
    Base::SetUp();
    if (this->HasFatalFailure()) return;
    std::string error;
    const platform::Screen& screen = this->runtime.GetScreen();
    context = platform::HeadlessContext::Create(screen.width, screen.height, &error);
    ASSERT_NE(context, nullptr) << error;
    const auto fonts = platform::FindFontFiles({}, &error);
    ASSERT_TRUE(fonts) << error;
    ASSERT_TRUE(Renderer().Attach(*context, *fonts, DrawsEveryFrame(), &error)) << error;
  }
  // As a window does: every frame that changes what shows, not only pictured ones.
  virtual bool DrawsEveryFrame() const { return false; }
  void TearDown() override {
    Base::TearDown();  // ends the runtime's objects first
    Renderer().Detach();
  }

  platform::RenderSystem& Renderer() {
    return this->runtime.template GetSystem<platform::RenderSystem>();
  }

  // Runs one frame and returns what it drew; kept as a PNG when TOUCHLINE_KEEP_SHOTS names a
  // folder.
  std::shared_ptr<platform::Texture2D> Shot(const std::string& name = "shot") {
    std::shared_ptr<platform::Texture2D> picture;
    Renderer().CaptureThisFrame([&](std::shared_ptr<platform::Texture2D> p) { picture = p; });
    this->Tick();
    if (picture) Keep(*picture, name);
    return picture;
  }
  static void Keep(const platform::Texture2D& picture, const std::string& name) {
    const char* folder = std::getenv("TOUCHLINE_KEEP_SHOTS");
    if (folder == nullptr || *folder == 0) return;
    const auto png = platform::EncodePng(picture, false);
    std::FILE* file = std::fopen((std::filesystem::path(folder) / (name + ".png")).c_str(), "wb");
    if (file == nullptr) return;
    std::fwrite(png.data(), 1, png.size(), file);
    std::fclose(file);
  }

  // A picture of one colour, a stand-in for a downloaded one.
  static std::shared_ptr<platform::Texture2D> FlatPicture(platform::Color32 colour) {
    auto texture = std::make_shared<platform::Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, colour);
    }
    return texture;
  }
  // The pixel at screen position (x, y), origin bottom left.
  static platform::Color32 At(const platform::Texture2D& picture, int x, int y) {
    return picture.GetPixel(x, picture.Height() - 1 - y);
  }
  // How many pixels of the screen rect differ from `background` by more than `tolerance`.
  static int InkIn(const platform::Texture2D& picture, int x, int y, int w, int h,
                   platform::Color32 background, int tolerance = 40) {
    int ink = 0;
    for (int j = y; j < y + h; ++j) {
      for (int i = x; i < x + w; ++i) {
        const platform::Color32 c = At(picture, i, j);
        if (std::abs(c.r - background.r) + std::abs(c.g - background.g) +
                std::abs(c.b - background.b) >
            tolerance) {
          ++ink;
        }
      }
    }
    return ink;
  }
};

// A UI fixture that draws.
using RenderFixture = DrawnFixture<UiFixture>;

}  // namespace touchline::testing
