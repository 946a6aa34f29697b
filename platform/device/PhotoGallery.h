#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/WeakRef.h"

namespace touchline::platform {

class Component;
class Runtime;
class Texture2D;

// The device's photo gallery, where the module saves pictures into a named album. On the
// desktop a picture becomes a PNG in the album's folder below the pictures folder; the file is
// encoded and written off the main loop. Other runs (headless, tests) only record the save and
// report the outcome a test chose. One per run, in the runtime's process context.
class PhotoGallery {
 public:
  enum class Mode { Record, Save };
  // What a recorded save reports: saved, a completion whose success flag is false, or a refusal
  // before anything starts (as a gallery without permission does).
  enum class Outcome { Saved, NotSaved, Refused };

  // The completion report: whether the picture is in the gallery, and where it went (or why
  // not). It runs on the main loop, never before Save returns, and not once `owner` is gone.
  using Completion = std::function<void(bool success, const std::string& pathOrReason)>;

  struct Recorded {
    std::string album;
    int width = 0;
    int height = 0;
  };

  Mode GetMode() const { return mode; }
  void SetMode(Mode value) { mode = value; }
  // The album folders' parent in Save mode; unset: the desktop's pictures folder.
  void SetPicturesFolder(std::filesystem::path folder) { picturesFolder = std::move(folder); }
  void SetRecordedOutcome(Outcome value) { recordedOutcome = value; }

  // Starts saving `picture` to `album`. Refused (the reason returned, no completion) for an
  // album that is not a plain folder name, an empty picture or no pictures folder.
  std::optional<std::string> Save(Runtime& runtime, Component& owner,
                                  std::shared_ptr<const Texture2D> picture, std::string album,
                                  Completion done);

  // Every save asked for this run, saved or not, in order.
  const std::vector<Recorded>& Saves() const { return saves; }

 private:
  std::optional<std::string> Refusal(const Texture2D* picture, const std::string& album) const;

  Mode mode = Mode::Record;
  Outcome recordedOutcome = Outcome::Saved;
  std::optional<std::filesystem::path> picturesFolder;
  std::vector<Recorded> saves;
};

// The file a picture saved at local time `when` gets in an album folder, before any " (2)".
std::string GalleryFileName(const std::tm& when);

}  // namespace touchline::platform
