#include "platform/render/MeshRenderer.h"

#include "platform/json/StateWriter.h"

namespace touchline::platform {

void MeshRenderer::WriteState(StateWriter& writer) const {
  writer.BeginObject("material");
  writer.Field("name", material.name);
  writer.BeginObject("textures");
  for (const auto& [property, texture] : material.Textures()) {
    if (!texture) {
      writer.NullField(property);
      continue;
    }
    writer.BeginObject(property);
    writer.Field("name", texture->name);
    writer.Field("width", texture->Width());
    writer.Field("height", texture->Height());
    writer.End();
  }
  writer.End();
  writer.BeginObject("colors");
  for (const auto& [property, color] : material.Colors()) {
    writer.BeginArray(property);
    for (float channel : {color.r, color.g, color.b, color.a}) writer.Element(channel);
    writer.End();
  }
  writer.End();
  writer.BeginObject("floats");
  for (const auto& [property, value] : material.Floats()) writer.Field(property, value);
  writer.End();
  writer.BeginObject("ints");
  for (const auto& [property, value] : material.Ints()) writer.Field(property, value);
  writer.End();
  writer.BeginArray("keywords");
  for (const std::string& keyword : material.Keywords()) writer.Element(keyword);
  writer.End();
  writer.End();
}

}  // namespace touchline::platform
