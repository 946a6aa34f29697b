#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/Texture2D.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/SingletonComponent.h"
#include "platform/runtime/Task.h"

namespace touchline {

// The match game's sponsor and prize pictures by URL, one texture each.
using PictureLookup = std::map<std::string, std::shared_ptr<platform::Texture2D>, std::less<>>;

// Fetches the match game's sponsor and prize pictures once each into a run-wide lookup,
// announces every arrival and tells when the start-up set is complete.
class ImageDownloader : public platform::SingletonComponent<ImageDownloader> {
 public:
  static constexpr int DefaultTotalImages = 6;
  static constexpr std::string_view AllDownloadedMessage = "Downloaded All Images";

  std::string_view TypeName() const override { return "ImageDownloader"; }

  // The pictures fetched so far this visit of the match game.
  static PictureLookup& UltimateHeadshotLookup(platform::Runtime& runtime);

  // Brings one picture into the lookup. The caller runs it on its own component, so it ends with
  // that component. An absent URL does nothing; an empty one only makes the completion check.
  platform::Task GetTexture2DFromURL(std::optional<std::string> url);

  int TotalImages = DefaultTotalImages;
  int ImageDownloaded = 0;
  platform::Event<> AllImagesDownloaded;
  platform::Event<const std::string&> ImageDownloadingDone;

 protected:
  void Start() override;

 private:
  struct Lookup {
    PictureLookup map;
  };

  void CheckAllDownloaded();

  bool isDownloadImageTiggred = false;
};

}  // namespace touchline
