#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "module/common/Settings.h"
#include "module/portal/OnboardingScreen.h"
#include "module/portal/PortalMediator.h"
#include "module/portal/scene/PortalScene.h"
#include "module/scenes/SceneCatalog.h"
#include "platform/ar/ARSession.h"
#include "platform/device/PersistentData.h"
#include "platform/storage/Stores.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/portal/PortalFixture.h"
#include "tests/portal/SceneObjects.h"
#include "tests/renderer/RenderFixture.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {

// The whole portal scene, drawn, against the reference server, on stores and a persistent data
// folder in a temporary folder; a person's taps land where the panels show their buttons.
class PortalFlowFixture : public RenderFixture, public PortalServers {
 protected:
  // The videos are decoded for real, many times slower on a loaded machine under TSan.
  static constexpr std::chrono::seconds DecodeBound{60};

  static void SetUpTestSuite() { StartServers(); }
  static void TearDownTestSuite() { StopServers(); }

  TempFolder data;
  platform::PersistentData& files = platform::PersistentDataOf(runtime);

  void SetUp() override {
    RenderFixture::SetUp();
    if (HasFatalFailure()) return;
    server->ClearFaults();
    auto& stores = runtime.GetContext().Get<platform::Stores>();
    std::string error;
    stores.preferences = platform::PreferenceStore::Open(data.Path(), &error);
    stores.saves = platform::SaveStore::Open(data.Path(), &error);
    ASSERT_TRUE(stores.preferences && stores.saves) << error;
    runtime.GetContext().Get<Settings>() = Settings::ForServerRoot(server->RootUrl());
    files.SetFolder(data.Path() / platform::PersistentData::FolderName);
  }
  void TearDown() override {
    ReleaseAll();
    if (HasFailure()) {
      for (const auto& line : logged.Lines()) std::cerr << "  log: " << line.message << "\n";
    }
    RenderFixture::TearDown();
  }

  // The reference server's portal document with `change` applied, served from the loopback
  // server; the host names it under lumo_config.
  void UseDocument(const std::function<std::string(std::string)>& change) {
    httplib::Client client(server->RootUrl());
    const auto reply = client.Get("/files/portal-config.json");
    ASSERT_TRUE(reply && reply->status == 200);
    const std::string url = Serve("/portal-config.json", change(reply->body));
    runtime.GetContext().Get<platform::Stores>().preferences->SetString(
        ARPortalSubmodule::PortalMediator::ConfigUrlKey, url);
  }
  static std::string WithValue(std::string document, const std::string& key,
                               const std::string& value) {
    return std::regex_replace(document, std::regex("\"" + key + "\":[^,}]+"),
                              "\"" + key + "\":" + value);
  }

  void Open() { OpenPortalScene(runtime); }
  template <class T>
  T& Find(std::string_view name) {
    return FindInScene<T>(runtime, name);
  }
  ARPortalSubmodule::PortalMediator& Mediator() {
    return Find<ARPortalSubmodule::PortalMediator>("PortalMediator");
  }
  ARPortalSubmodule::OnboardingScreen::Step Step() {
    return Find<ARPortalSubmodule::OnboardingScreen>("OnboardingScreen").CurrentStep();
  }

  // A tap at the centre of the active element `name`, as a finger gives it; fails when
  // something else is on top there.
  void Tap(std::string_view name) {
    const auto corners = Find<platform::RectTransform>(name).WorldCorners();
    const platform::Vector2 at{(corners[0].x + corners[2].x) / 2,
                               (corners[0].y + corners[2].y) / 2};
    const platform::Object* hit = runtime.GetSystem<platform::UiSystem>().RaycastAt(at);
    ASSERT_NE(hit, nullptr) << name;
    ASSERT_TRUE(hit->Name() == name || hit->IsChildOf(*runtime.FindObject(name)))
        << name << " is under " << hit->Name();
    runtime.GetInput().PointerDownAt(at);
    Tick();
    runtime.GetInput().PointerUpAt(at);
    Tick();
  }

  // The panels a person sees, top first: fully opaque ones, down to the first that covers the
  // screen, and the elements switched on under it.
  std::vector<std::string> Visible() {
    std::vector<std::string> shown;
    const auto opaque = [&](const char* panel) {
      return Find<platform::CanvasGroup>(panel).Alpha() > 0.99f;
    };
    if (opaque("LoadingScreen")) return {"LoadingScreen"};
    if (opaque("OnboardingScreen")) {
      const bool splash = Step() == ARPortalSubmodule::OnboardingScreen::Step::Splash;
      return {"OnboardingScreen", splash ? "Splash" : "Instructions"};
    }
    if (opaque("HintScreen")) shown.emplace_back("HintScreen");
    if (opaque("ShareScreen")) {
      shown.emplace_back("ShareScreen");
      if (runtime.FindObject("ScreenshotImage") != nullptr) shown.emplace_back("ScreenshotImage");
      return shown;
    }
    for (const char* element : {"CapturePanel", "GeneratePanel"}) {
      if (opaque(element)) shown.emplace_back(element);
    }
    for (const char* element : {"WalkThroughText", "BookATour"}) {
      if (runtime.FindObject(element) != nullptr) shown.emplace_back(element);
    }
    return shown;
  }

  // Opens the scene and runs it to the instructions.
  void OpenToInstructions() {
    Open();
    ASSERT_TRUE(RunUntil(
        [&] { return Step() == ARPortalSubmodule::OnboardingScreen::Step::Instructions; }));
    RunFor(0.3);  // the splash's fade
  }

  platform::ARSession& Session() { return runtime.GetSystem<platform::ARSession>(); }
  // Where the user stands, looking down at the floor (`pitch` degrees) or ahead.
  void Look(float pitch, platform::Vector3 at = {0, platform::ARSession::StandingHeight, 0},
            float yaw = 0) {
    Session().SetCameraPose(at, yaw, pitch);
  }
  // Walks the camera in a straight line to `to`, a few centimetres a physics step, as a person
  // goes: the doorway's trigger sees every step on the way.
  void WalkTo(platform::Vector3 to, float pitch = 0) {
    const platform::Vector3 from = Session().CameraPosition();
    const float yaw = Session().CameraYaw();
    const int steps = std::max(1, static_cast<int>((to - from).Length() / 0.05f));
    for (int i = 1; i <= steps; ++i) {
      Look(pitch, from + (to - from) * (static_cast<float>(i) / steps), yaw);
      Tick(platform::Runtime::FixedStep);
    }
  }
  // Holds a finger at the screen's centre for a few physics steps, as a touch on the dome.
  void HoldCentre() {
    const platform::Vector2 centre{540, 960};
    runtime.GetInput().PointerDownAt(centre);
    for (int i = 0; i < 4; ++i) Tick();
    runtime.GetInput().PointerUpAt(centre);
    Tick();
  }
  // Looks at the dome's point (u, v) from where the camera stands.
  void LookAtTheDome(float u, float v) {
    const float around = u * 2 * platform::Pi, up = (v - 0.5f) * platform::Pi;
    const platform::Vector3 point = runtime.FindObject("SkyDome")->GetTransform().TransformPoint(
        {std::cos(up) * std::cos(around), std::sin(up), std::cos(up) * std::sin(around)});
    const platform::Vector3 to = point - Session().CameraPosition();
    Look(-std::atan2(to.y, std::hypot(to.x, to.z)) * platform::RadToDeg, Session().CameraPosition(),
         std::atan2(to.x, to.z) * platform::RadToDeg);
    Tick();
  }
  // Looks at the floor until the search finds it.
  void FindTheFloor() {
    Look(40);
    RunFor(platform::ARSession::SecondsToDetect + 0.3);
  }
  // Through the onboarding and the plane search to the open portal.
  void OpenToPortal() {
    OpenToInstructions();
    Tap("NextButton");
    RunFor(0.6);
    FindTheFloor();
    RunFor(0.6);
    Tap("Generate");
    // The opening video is decoded for real: wait for the portal to stand, so that its
    // analytics and fades do not land in the middle of a test's steps on a slow machine.
    ASSERT_TRUE(RunUntil([&] { return Lines("PORTAL_GENERATED", platform::Log::Level::Info) > 0; },
                         std::chrono::seconds(60)));
    RunFor(0.6);
  }

  std::vector<std::string> Analytics() const {
    std::vector<std::string> calls;
    for (const auto& line : logged.Lines()) {
      if (line.message.starts_with("[NativeAnalytics] ")) calls.push_back(line.message.substr(18));
    }
    return calls;
  }
  std::size_t Lines(std::string_view fragment, platform::Log::Level level) const {
    std::size_t count = 0;
    for (const auto& line : logged.Lines()) {
      count += line.level == level && line.message.find(fragment) != std::string::npos;
    }
    return count;
  }
};

}  // namespace touchline::testing
