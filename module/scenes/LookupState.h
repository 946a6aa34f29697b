#pragma once

#include "platform/json/StateWriter.h"

namespace touchline::scenes {

// A picture lookup in a dump: its size and each URL with the size of its picture.
template <class Lookup>
void WriteLookupState(platform::StateWriter& writer, const Lookup& images) {
  writer.Field("count", images.size());
  writer.BeginArray("images");
  for (const auto& [url, texture] : images) {
    writer.BeginElementObject();
    writer.Field("url", url);
    if (texture) {
      writer.Field("width", texture->Width());
      writer.Field("height", texture->Height());
    }
    writer.End();
  }
  writer.End();
}

}  // namespace touchline::scenes
