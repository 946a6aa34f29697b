/*
 * Maps a JSON object of picture names to a struct through one table of keys and member pointers;
 * the texts start empty.
 */
#pragma once

#include <string>
#include <tuple>

#include "platform/json/JsonField.h"

namespace touchline {

// One picture per device class below a folder URL; the device class's entry is the file name.
struct MultipleScreenAssets {
  std::string parentUrl;
  std::string iphonex;
  std::string iphone6p7p;
  std::string iphone67;
  std::string iphone5;
  std::string iphone4;
  std::string ipad;
  std::string ipadretina;
  std::string android;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    using M = MultipleScreenAssets;
    // The quoted key is the JSON name and the pointer says which member it belongs to, so a new
    // device class needs both a member above and an entry here.
    return std::tuple{JsonField{"parentUrl", &M::parentUrl},
                      JsonField{"iphonex", &M::iphonex},
                      JsonField{"iphone6p7p", &M::iphone6p7p},
                      JsonField{"iphone67", &M::iphone67},
                      JsonField{"iphone5", &M::iphone5},
                      JsonField{"iphone4", &M::iphone4},
                      JsonField{"ipad", &M::ipad},
                      JsonField{"ipadretina", &M::ipadretina},
                      JsonField{"android", &M::android}};
  }
};

}  // namespace touchline
