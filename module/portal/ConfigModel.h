/*
 * Defines the portal configuration as nested plain records that generic code can walk without
 * knowing their keys. The JsonFields of a record pairs each key with a pointer to member, and the
 * state writer in Config.cpp applies that tuple and descends into nested records and lists. A
 * member left out of the tuple is invisible to that code, so a new setting needs both the member
 * and its entry. The tuple's order is also the order in which the state is written.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/json/JsonField.h"

namespace touchline::ARPortalSubmodule {

// The portal configuration document, key by key, in the document's declaration order. A
// missing (or wrong-typed) key keeps the default: 0, false, an empty list, a record with its
// own defaults, and for URLs and the optional vector string an absent value, which the image
// layer tells apart from an empty one.

// Cache control.
struct Global {
  std::string errorMessage;
  std::string crc;
  bool useCache = false;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{JsonField{"errorMessage", &Global::errorMessage},
                      JsonField{"crc", &Global::crc}, JsonField{"useCache", &Global::useCache}};
  }
};

// A link button or logo.
struct button {
  bool isActive = false;
  std::optional<std::string> url;
  std::optional<std::string> cta;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{JsonField{"isActive", &button::isActive}, JsonField{"url", &button::url},
                      JsonField{"cta", &button::cta}};
  }
};

// One picture, or the prefix of its per-device-class names (url + "iphonex." + format).
struct MultipleScreenAssets {
  // Carries no leading dot, because the device-class part already ends in one: url "splash_" and
  // format "png" name "splash_iphonex.png".
  std::string format;
  bool isActive = false;
  bool parentUrl = false;
  std::optional<std::string> url;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    using M = MultipleScreenAssets;
    return std::tuple{JsonField{"format", &M::format}, JsonField{"isActive", &M::isActive},
                      JsonField{"parentUrl", &M::parentUrl}, JsonField{"url", &M::url}};
  }
};

// A place on the sky dome, in texture coordinates, that opens a picture, a video or a page.
struct hotspotComponent {
  // Centre of the zone that HotspotController tests a touch against.
  float u = 0;
  float v = 0;
  // Compared exactly, case included, with "image", "video" and "website"; for another value
  // HotspotView neither prepares nor switches its content.
  std::string contentType;
  std::optional<std::string> imageURL;
  // For an image, the page a tap opens, and without it the picture cannot be tapped; for a
  // website, the page opened as soon as the panel gets its model.
  std::optional<std::string> websiteURL;
  std::optional<std::string> videoURL;
  // When absent the panel keeps its own scale; text that ReadVectorString cannot read stops
  // HotspotView before it prepares the content.
  std::optional<std::string> scale;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    using H = hotspotComponent;
    return std::tuple{JsonField{"u", &H::u},
                      JsonField{"v", &H::v},
                      JsonField{"contentType", &H::contentType},
                      JsonField{"imageURL", &H::imageURL},
                      JsonField{"websiteURL", &H::websiteURL},
                      JsonField{"videoURL", &H::videoURL},
                      JsonField{"scale", &H::scale}};
  }
};

// The experience.
struct portal {
  int totalNumberOfImages = 0;
  float portalOffset = 0;
  float hexParentScale = 0;
  std::string hexParentScaleVector;
  std::string hexParentRotationVector;
  std::string hexParentPosition;
  float hexParentAnimTime = 0;
  std::string skydomeScale;
  std::string skydomeRotation;
  std::string mediaSavedText;
  std::optional<std::string> skydomeImage;
  std::optional<std::string> skydomeVideo;
  bool isSkydomeVideo = false;
  std::optional<std::string> headline;
  std::optional<std::string> generate;
  std::optional<std::string> capture;
  std::optional<std::string> portalAnim;
  std::optional<std::string> portalDoor;
  button bookATour;
  button sponsor;
  MultipleScreenAssets splash;
  MultipleScreenAssets instructions;
  // Switches the feature as a whole: when false, hotspots are neither preloaded nor hit, even if
  // the list is filled.
  bool isHotSpots = false;
  // Reach of a zone to each side of its centre, in texture coordinates. The edges are excluded, so
  // the default 0 matches no touch.
  float hotspotTreshold = 0;
  // Order matters: where zones overlap the earlier entry wins, and HotspotController remembers the
  // open hotspot by its position here.
  std::vector<hotspotComponent> hotspots;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    using P = portal;
    // The key strings must keep the document's spelling. Were "hotspotTreshold" changed on this
    // side alone, the threshold would stay 0 and no hotspot would open.
    return std::tuple{JsonField{"totalNumberOfImages", &P::totalNumberOfImages},
                      JsonField{"portalOffset", &P::portalOffset},
                      JsonField{"hexParentScale", &P::hexParentScale},
                      JsonField{"hexParentScaleVector", &P::hexParentScaleVector},
                      JsonField{"hexParentRotationVector", &P::hexParentRotationVector},
                      JsonField{"hexParentPosition", &P::hexParentPosition},
                      JsonField{"hexParentAnimTime", &P::hexParentAnimTime},
                      JsonField{"skydomeScale", &P::skydomeScale},
                      JsonField{"skydomeRotation", &P::skydomeRotation},
                      JsonField{"mediaSavedText", &P::mediaSavedText},
                      JsonField{"skydomeImage", &P::skydomeImage},
                      JsonField{"skydomeVideo", &P::skydomeVideo},
                      JsonField{"isSkydomeVideo", &P::isSkydomeVideo},
                      JsonField{"headline", &P::headline},
                      JsonField{"generate", &P::generate},
                      JsonField{"capture", &P::capture},
                      JsonField{"portalAnim", &P::portalAnim},
                      JsonField{"portalDoor", &P::portalDoor},
                      JsonField{"bookATour", &P::bookATour},
                      JsonField{"sponsor", &P::sponsor},
                      JsonField{"splash", &P::splash},
                      JsonField{"instructions", &P::instructions},
                      JsonField{"isHotSpots", &P::isHotSpots},
                      JsonField{"hotspotTreshold", &P::hotspotTreshold},
                      JsonField{"hotspots", &P::hotspots}};
  }
};

// The document's root.
struct ConfigModel {
  Global global;
  // The type is qualified because the member takes the same name, which would otherwise change the
  // meaning of portal within the struct.
  ARPortalSubmodule::portal portal;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{JsonField{"global", &ConfigModel::global},
                      JsonField{"portal", &ConfigModel::portal}};
  }
};

}  // namespace touchline::ARPortalSubmodule
