#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/Event.h"
#include "platform/runtime/SingletonComponent.h"

namespace touchline::platform {
class Material;
class VideoPlayer;
}  // namespace touchline::platform

namespace touchline::ARPortalSubmodule {

// The sky dome's picture or video, as the configuration says: the picture goes onto the dome's
// material when it arrives; the video is prepared at once and plays when the flow raises
// PlaySkydomeVideo.
class Skydome : public platform::SingletonComponent<Skydome> {
 public:
  static constexpr const char* PlayErrorPrefix = "[VideoPlayer] Play Movie Error: ";

  // The dome's material, set in the scene.
  platform::Material* skydomeMat = nullptr;
  platform::Event<> PlaySkydomeVideo;

  std::string_view TypeName() const override { return "ARPortalSubmodule.Skydome"; }
  void WriteState(platform::StateWriter& writer) const override;

 protected:
  void Start() override;

 private:
  void OnConfigReady();
  void OnImageDownloadingDone(const std::string& url);

  platform::VideoPlayer* videoPlayer = nullptr;
};

}  // namespace touchline::ARPortalSubmodule
