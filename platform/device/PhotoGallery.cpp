/*
 * Saves a texture as a PNG in an album folder, or only records the request, depending on the mode.
 * Save checks the request on the calling thread, then hands a copy of the pixels to a worker that
 * encodes and writes the file. Both modes deliver their outcome by posting to the main thread's
 * queue, where the owner is checked before the completion runs. A returned reason means that no
 * completion will follow.
 */
#include "platform/device/PhotoGallery.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/device/PersistentData.h"
#include "platform/device/UserDirs.h"
#include "platform/render/PngCodec.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/HiddenFile.h"

namespace touchline::platform {

namespace {

constexpr std::chrono::seconds SaveBound{30};
// Enough for a burst of photos taken within one second.
constexpr int MaxNameTries = 100;

// The outcome carried from the worker to the completion: the file's path on success, otherwise the
// reason.
struct Written {
  bool success = false;
  std::string pathOrReason;
};

// The PNG is complete before it gets its name, and an existing photo is never replaced: the
// finished file is linked under the first free name.
Written WriteIntoAlbum(const std::filesystem::path& album, const std::string& baseName,
                       const std::vector<std::uint8_t>& png) {
  std::error_code failed;
  std::filesystem::create_directories(album, failed);
  if (failed) return {false, "cannot make " + album.string() + ": " + failed.message()};
  // A photo in the gallery is the user's to read as any other picture there.
  std::string error;
  // Written inside the album itself because a hard link cannot cross file systems.
  const auto written = WriteHiddenFile(album, "saving", png, 0644, &error);
  if (!written) return {false, error};
  const std::string temporary = written->string();
  const std::string stem = baseName.substr(0, baseName.rfind('.'));
  for (int attempt = 1; attempt <= MaxNameTries; ++attempt) {
    // The second try for "photo-2024-05-01-101500.png" is "photo-2024-05-01-101500 (2).png".
    const std::string name =
        attempt == 1 ? baseName : stem + " (" + std::to_string(attempt) + ").png";
    const std::filesystem::path target = album / name;
    // link fails with EEXIST when the name is taken, where rename would replace the file. Trying
    // the name and claiming it are one step, so two saves at once cannot get the same one.
    if (::link(temporary.c_str(), target.c_str()) == 0) {
      ::unlink(temporary.c_str());
      return {true, target.string()};
    }
    // Only a taken name is worth another try; any other error ends the save.
    if (errno != EEXIST) {
      // Kept before unlink, which may change errno.
      const int reason = errno;
      ::unlink(temporary.c_str());
      return {false, "cannot save " + target.string() + ": " + std::strerror(reason)};
    }
  }
  ::unlink(temporary.c_str());
  return {false, "no free file name for " + baseName + " in " + album.string()};
}

}  // namespace

std::string GalleryFileName(const std::tm& when) {
  char text[64];
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 4 give "2024-05".
  std::snprintf(text, sizeof text, "photo-%04d-%02d-%02d-%02d%02d%02d.png", when.tm_year + 1900,
                when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  return text;
}

std::optional<std::string> PhotoGallery::Refusal(const Texture2D* picture,
                                                 const std::string& album) const {
  if (!IsPlainFileName(album)) return "the album '" + album + "' is not a plain folder name";
  if (picture == nullptr || picture->Width() <= 0 || picture->Height() <= 0) {
    return "there is no picture to save";
  }
  return std::nullopt;
}

std::optional<std::string> PhotoGallery::Save(Runtime& runtime, Component& owner,
                                              std::shared_ptr<const Texture2D> picture,
                                              std::string album, Completion done) {
  if (auto refused = Refusal(picture.get(), album)) return refused;
  // Recorded before the mode is looked at; the refusals further down take this entry back with
  // pop_back.
  saves.push_back({album, picture->Width(), picture->Height()});
  const std::shared_ptr<MainThreadQueue> mainThread = runtime.GetMainThread();
  WeakRef<Component> guard = MakeWeak(owner);
  // Holds the owner only weakly, so a pending save does not keep it alive. An owner or object
  // already marked destroyed counts as gone even while the reference still resolves. Call this
  // only from a task on the main thread's queue.
  auto report = [guard, done = std::move(done)](bool success, const std::string& text) {
    if (const Component* alive = guard.Get();
        alive && !alive->IsDestroyed() && !alive->GetObject().IsDestroyed())
      done(success, text);
  };

  if (mode == Mode::Record) {
    if (recordedOutcome == Outcome::Refused) {
      saves.pop_back();
      return "the gallery refused the save";
    }
    const bool success = recordedOutcome == Outcome::Saved;
    const std::string text = success
                                 ? album + "/" + GalleryFileName(runtime.GetWallClock().LocalTime())
                                 : std::string("the gallery did not take the picture");
    // Posted rather than called, so the completion cannot run inside Save.
    mainThread->Post([report, success, text] { report(success, text); });
    return std::nullopt;
  }

  // A folder set by the host wins; the environment is read only without one.
  const auto folder = picturesFolder
                          ? picturesFolder
                          : PicturesFolder([](const char* key) { return std::getenv(key); });
  if (!folder) {
    saves.pop_back();
    return "there is no pictures folder (no home folder)";
  }
  // The worker gets its own copy of the pixels, so later changes to the texture cannot race it.
  auto copy = std::make_shared<Texture2D>(picture->Width(), picture->Height(), picture->Format());
  std::span<std::uint8_t> pixels = copy->Pixels();
  // The copy has the same size and format as the picture, so its byte count fits both buffers.
  std::memcpy(pixels.data(), picture->Pixels().data(), pixels.size());
  // The task captures neither the runtime nor the gallery, only values and shared pointers. The
  // file name is made here, so it carries the time of the request, not of the write.
  runtime.GetWorkerThreads().Start(
      [copy, albumFolder = *folder / album,
       name = GalleryFileName(runtime.GetWallClock().LocalTime()), mainThread, report] {
        Written written;
        const std::vector<std::uint8_t> png = EncodePng(*copy);
        if (png.empty()) {
          written = {false, "the picture could not be encoded"};
        } else {
          written = WriteIntoAlbum(albumFolder, name, png);
        }
        // The worker never touches the owner; the check waits until the posted task runs.
        mainThread->Post([report, written] { report(written.success, written.pathOrReason); });
      },
      SaveBound);
  return std::nullopt;
}

}  // namespace touchline::platform
