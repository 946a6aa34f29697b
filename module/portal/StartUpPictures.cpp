/*
 * Gathers picture addresses from the portal document into a set, through one small helper that
 * drops absent and empty ones, so two components sharing an address add a single entry.
 */
#include "module/portal/StartUpPictures.h"

#include <optional>

#include "module/portal/ConfigModel.h"

namespace touchline::ARPortalSubmodule {

std::set<std::string> StartUpPictures(const portal& document) {
  std::set<std::string> pictures;
  const auto add = [&pictures](const std::optional<std::string>& url) {
    if (url && !url->empty()) pictures.insert(*url);
  };
  add(document.sponsor.url);
  add(document.headline);
  add(document.generate);
  add(document.capture);
  add(document.portalDoor);
  if (!document.isSkydomeVideo) add(document.skydomeImage);
  if (document.isHotSpots) {
    for (const hotspotComponent& hotspot : document.hotspots) {
      // The comparison is exact: a contentType of "Image" adds nothing.
      if (hotspot.contentType == "image") add(hotspot.imageURL);
    }
  }
  add(document.splash.url);
  add(document.instructions.url);
  return pictures;
}

}  // namespace touchline::ARPortalSubmodule
