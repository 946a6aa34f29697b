/*
 * Builds one JSON string by appending to a shared buffer, walking from the live root objects of
 * each scene down through their components and children. Small helpers write quoted text, numbers
 * and members, while the callers place brackets and commas, so the order of calls is what keeps
 * the JSON valid. Components add their own state after the fields picked here by type. Destroyed
 * objects and components are left out; inactive objects stay, marked as such.
 */
#include "app/SceneDump.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "platform/json/JsonEscape.h"
#include "platform/json/ProcessStateRegistry.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace touchline::app {

namespace {

void String(std::string& out, std::string_view text) {
  out += '"';
  platform::AppendJsonEscaped(out, text);
  out += '"';
}

void Number(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", value);
  out += buffer;
}

// Begins with a comma, so callers write an object's first member by hand. The key goes out
// unescaped and must need no escaping.
void Member(std::string& out, std::string_view key) {
  out += ",\"";
  out += key;
  out += "\":";
}

void Colour(std::string& out, platform::Color c) {
  out += '[';
  Number(out, c.r);
  out += ',';
  Number(out, c.g);
  out += ',';
  Number(out, c.b);
  out += ',';
  Number(out, c.a);
  out += ']';
}

// An empty result means no asset is set, which keeps that case apart from an asset without a name.
std::string AssetName(const platform::Asset* asset) {
  if (asset == nullptr) return {};
  return asset->name.empty() ? "(unnamed)" : asset->name;
}

void Graphic(std::string& out, const platform::Graphic& graphic) {
  Member(out, "colour");
  Colour(out, graphic.GetColor());
  Member(out, "catchesTaps");
  out += graphic.RaycastTarget() ? "true" : "false";
}

void ComponentState(std::string& out, const platform::Component& component) {
  out += "{\"type\":";
  String(out, component.TypeName());
  if (!component.Enabled()) out += ",\"enabled\":false";
  if (auto* text = dynamic_cast<const platform::Text*>(&component)) {
    Member(out, "text");
    String(out, text->Value());
    Graphic(out, *text);
  } else if (auto* image = dynamic_cast<const platform::Image*>(&component)) {
    Member(out, "sprite");
    String(out, AssetName(image->GetSprite().get()));
    Member(out, "fillAmount");
    Number(out, image->FillAmount());
    Graphic(out, *image);
  } else if (auto* raw = dynamic_cast<const platform::RawImage*>(&component)) {
    Member(out, "texture");
    String(out, AssetName(raw->Texture().get()));
    Graphic(out, *raw);
  } else if (auto* group = dynamic_cast<const platform::CanvasGroup*>(&component)) {
    Member(out, "opacity");
    Number(out, group->Alpha());
    Member(out, "interactable");
    out += group->Interactable() ? "true" : "false";
    Member(out, "blocksTaps");
    out += group->BlocksRaycasts() ? "true" : "false";
  } else if (auto* button = dynamic_cast<const platform::Button*>(&component)) {
    Member(out, "interactable");
    out += button->IsInteractable() ? "true" : "false";
  }
  // The flag is true here, where members already stand in the object, and false in Write, where
  // the process object has just been opened.
  platform::StateWriter writer(out, true);
  component.WriteState(writer);
  out += '}';
}

void ObjectState(std::string& out, const platform::Object& object) {
  out += "{\"name\":";
  String(out, object.Name());
  Member(out, "active");
  out += object.ActiveSelf() ? "true" : "false";
  const float rotation = object.GetTransform().LocalEulerAngles().z;
  if (std::abs(rotation) > 1e-3f) {
    Member(out, "rotation");
    Number(out, rotation);
  }
  Member(out, "components");
  out += '[';
  // A flag decides on the comma, not the position, since a skipped first entry would otherwise
  // leave a stray one.
  bool first = true;
  for (const auto& component : object.Components()) {
    if (component->IsDestroyed()) continue;
    if (!first) out += ',';
    first = false;
    ComponentState(out, *component);
  }
  out += ']';
  Member(out, "children");
  out += '[';
  first = true;
  for (const platform::Object* child : object.Children()) {
    if (child->IsDestroyed()) continue;
    if (!first) out += ',';
    first = false;
    ObjectState(out, *child);
  }
  out += "]}";
}

}  // namespace

std::string SceneDump::Write(platform::Runtime& runtime) const {
  // The map puts scenes in ascending build index, while roots keep the runtime's order. Destroyed
  // roots are dropped before grouping, so a scene without a live root does not appear and the
  // comma between roots can go by position.
  std::map<int, std::vector<const platform::Object*>> scenes;
  for (const platform::Object* root : runtime.RootObjects()) {
    if (!root->IsDestroyed()) scenes[root->SceneIndex()].push_back(root);
  }
  std::string out = "{\"time\":";
  Number(out, runtime.Time());
  Member(out, "scenes");
  out += '[';
  bool firstScene = true;
  for (const auto& [index, roots] : scenes) {
    if (!firstScene) out += ',';
    firstScene = false;
    out += "{\"buildIndex\":" + std::to_string(index);
    Member(out, "name");
    String(out, index == platform::KeptAcrossLoads ? "KeptAcrossLoads" : runtime.SceneName(index));
    Member(out, "objects");
    out += '[';
    for (std::size_t i = 0; i < roots.size(); ++i) {
      if (i) out += ',';
      ObjectState(out, *roots[i]);
    }
    out += "]}";
  }
  out += ']';
  Member(out, "process");
  out += '{';
  platform::StateWriter process(out, false);
  runtime.GetContext().Get<platform::ProcessStateRegistry>().WriteSections(process);
  out += "}}";
  return out;
}

}  // namespace touchline::app
