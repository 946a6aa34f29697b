#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "module/portal/Config.h"
#include "module/portal/ImageDownloader.h"
#include "module/portal/NativeAnalytics.h"
#include "module/portal/PortalCameraController.h"
#include "module/portal/PortalController.h"
#include "module/portal/scene/PortalWorld.h"
#include "platform/ar/ARSession.h"
#include "platform/json/JsonParser.h"
#include "platform/media/MediaSettings.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Stores.h"
#include "tests/portal/PortalFixture.h"

namespace touchline::testing {

// A component the world is known to have; a missing one ends the test binary.
template <class T>
T& Must(T* found) {
  if (found == nullptr) std::abort();
  return *found;
}

// The portal's 3D world as the scene builds it, with the data components it needs and a
// configuration the test writes, over the reference server (whose clips and pictures it names)
// and a loopback server for bodies of the test's own.
template <class Base>
class PortalWorldFixtureOf : public Base, public PortalServers {
 protected:
  static void SetUpTestSuite() { StartServers(); }
  static void TearDownTestSuite() { StopServers(); }

  TempFolder data;
  scenes::PortalWorld world;
  ARPortalSubmodule::Config* config = nullptr;

  void SetUp() override {
    Base::SetUp();
    if (this->HasFatalFailure()) return;
    server->ClearFaults();
    auto& stores = this->runtime.GetContext().template Get<platform::Stores>();
    std::string error;
    stores.preferences = platform::PreferenceStore::Open(data.Path(), &error);
    stores.saves = platform::SaveStore::Open(data.Path(), &error);
    ASSERT_TRUE(stores.preferences && stores.saves) << error;
    this->runtime.GetContext().template Get<platform::MediaSettings>().cacheFolder =
        data.Path() / "media";
  }

  void TearDown() override {
    if (this->HasFailure()) {
      for (const auto& line : this->logged.Lines()) {
        if (line.message.find("Received:") == std::string::npos) {
          std::cerr << "  log: " << line.message << "\n";
        }
      }
    }
    Base::TearDown();
  }

  // The reference server's portal configuration, changed by `edit`.
  static ARPortalSubmodule::ConfigModel ServerConfig() {
    httplib::Client client(server->RootUrl());
    auto reply = client.Get("/files/portal-config.json");
    auto parsed = platform::ParseJson<ARPortalSubmodule::ConfigModel>(reply ? reply->body : "");
    EXPECT_TRUE(parsed.Ok());
    return parsed.Value;
  }

  // Builds the world and, a frame later, hands it `model` as the arrived configuration.
  void Build(const ARPortalSubmodule::ConfigModel& model) {
    platform::Object& holder = this->Make("PortalData");
    config = &holder.template AddComponent<ARPortalSubmodule::Config>();
    holder.template AddComponent<ARPortalSubmodule::ImageDownloader>();
    holder.template AddComponent<ARPortalSubmodule::NativeAnalytics>();
    world = scenes::BuildPortalWorld(this->runtime);
    this->Tick();
    config->ConfigModel = model;
    config->ConfigReady.Raise();
  }

  ARPortalSubmodule::PortalController& Controller() { return *world.controller; }
  platform::ARSession& Session() { return this->runtime.template GetSystem<platform::ARSession>(); }
  platform::Material& DomeMaterial() {
    return Must(world.dome->template GetComponent<platform::MeshRenderer>()).GetMaterial();
  }
  platform::Material& StoneMaterial() {
    return Controller()
        .portalStone->GetObject()
        .template GetComponent<platform::MeshRenderer>()
        ->GetMaterial();
  }
  platform::Material& PlaneMaterial() {
    return Must(world.portalPlane->template GetComponent<platform::MeshRenderer>()).GetMaterial();
  }
  platform::MeshRenderer& FireRenderer() {
    return Must(
        Controller().portalFire->GetObject().template GetComponent<platform::MeshRenderer>());
  }
  bool& Inside() { return ARPortalSubmodule::PortalCameraController::isInside(this->runtime); }

  // The analytics calls logged so far with `typeMinor` (or all of them).
  std::vector<std::string> Analytics(std::string_view containing = "") const {
    std::vector<std::string> calls;
    for (const auto& line : this->logged.Lines()) {
      if (line.message.starts_with("[NativeAnalytics] ") &&
          line.message.find(containing) != std::string::npos) {
        calls.push_back(line.message.substr(18));
      }
    }
    return calls;
  }
  static std::string Tracked(std::string_view typeMinor) {
    return "TrackCustomWithResource AR_PORTAL " + std::string(typeMinor) +
           " AR_PORTAL_MAIN_CAMERA_VIEW ";
  }
};

using PortalWorldFixture = PortalWorldFixtureOf<RuntimeFixture>;

}  // namespace touchline::testing
