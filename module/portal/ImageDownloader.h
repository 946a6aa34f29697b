#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/render/Texture2D.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/SingletonComponent.h"
#include "platform/runtime/Task.h"

namespace touchline::ARPortalSubmodule {

// Brings each portal picture once per start into a run-wide lookup: from the save store's
// picture cache when it is there, from the network otherwise (and then into the cache). Every
// arrival is announced, also of a picture already there, and distinct arrivals are counted so
// the flow can end its loading screen when the start-up set is in.
class ImageDownloader : public platform::SingletonComponent<ImageDownloader> {
 public:
  // Pictures by URL, one texture each.
  using AssetLookup = std::map<std::string, std::shared_ptr<platform::Texture2D>, std::less<>>;

  static constexpr std::string_view AllDownloadedMessage = "Downloaded All Images";

  bool CacheUpdated = false;
  int TotalImages = 0;
  int ImageDownloaded = 0;
  platform::Event<> AllImagesDownloaded;
  // The URL's texture is in the lookup; raised with "" for an empty URL too.
  platform::Event<const std::string&> ImageDownloadingDone;

  // The pictures of this portal start; each downloader's start empties it.
  static AssetLookup& SeverAssets(platform::Runtime& runtime);

  // Starts the request on this downloader and returns at once. A picture in the lookup or the
  // cache is announced before it returns. An absent URL does nothing; an empty one is announced
  // a frame later.
  platform::TaskId DownloadTexture2DFromURL(std::optional<std::string> url);

  bool IsDownloadImageTiggred() const { return isDownloadImageTiggred; }

  std::string_view TypeName() const override { return "ARPortalSubmodule.ImageDownloader"; }
  void WriteState(platform::StateWriter& writer) const override;

 protected:
  void Start() override;

 private:
  enum class Cached { Missing, Taken, Refused };

  platform::Task Request(std::optional<std::string> url);
  // Adds the cached picture to the lookup and announces it, unless the cache lacks it or the
  // picture budget refuses it.
  Cached TakeFromCache(const std::string& url);
  void CheckAllDownloaded();

  bool isDownloadImageTiggred = false;
  // URLs this downloader is fetching now; a second request for one waits for that download.
  std::set<std::string, std::less<>> downloading;
};

}  // namespace touchline::ARPortalSubmodule
