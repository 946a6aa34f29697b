/*
 * Plays a video from a URL onto a texture, with its sound sent to the mixer. Prepare moves the
 * stage from Idle through Fetching and Opening to Prepared, partly in the cache's callback and
 * partly in Update, which polls the stream. Once playing, Update advances `time`, shows the
 * picture due and handles the end of each pass. Stop and Fail both go through Release, which
 * returns to Idle from any stage. Event handlers may call back into the player, so the stage is
 * checked again after an event before work continues.
 */
#include "platform/media/VideoPlayer.h"

#include <algorithm>
#include <cstring>

#include "platform/json/StateWriter.h"
#include "platform/media/MediaCache.h"
#include "platform/media/VideoFrameBudget.h"
#include "platform/media/VideoStream.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Awake() {
  if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() {
  Stop();
}

void VideoPlayer::OnDestroy() {
  Stop();
}

void VideoPlayer::SetUrl(std::string value) {
  if (value == url) return;
  Stop();
  url = std::move(value);
}

double VideoPlayer::Length() const {
  return length;
}

double VideoPlayer::BufferedSeconds() const {
  return stream ? stream->Ahead() : 0;
}

std::size_t VideoPlayer::PicturesAhead() const {
  return stream ? stream->PicturesAhead() : 0;
}

bool VideoPlayer::BufferSettled() const {
  return !stream || stream->Settled();
}

bool VideoPlayer::CaughtUp() const {
  // The latest picture due starts by now; decoded up to here means it is in.
  return !stream || stream->DecodedUntil() > time;
}

double VideoPlayer::Time() const {
  // `time` runs on across loops and is not reset. With a length of 10, two passes done and a time
  // of 23.5, the position is 3.5.
  return time - passes * length;
}

void VideoPlayer::Prepare() {
  switch (stage) {
    case Stage::Prepared:
      // Asked again: it says so again, as it would after preparing anew.
      announcePrepared = true;
      return;
    case Stage::Fetching:
    case Stage::Opening:
      return;
    case Stage::Idle:
      break;
  }
  if (url.empty()) {
    // Kept for the next Update, which reports it, so the error event is not raised inside the
    // caller's own Prepare or Play.
    pendingError = "no video URL";
    return;
  }
  stage = Stage::Fetching;
  // Lets the callback find out whether this object still exists. It must test that first, before
  // it touches `stage` or any other member.
  const std::weak_ptr<const void> life = Life();
  fetch = GetRuntime().GetSystem<MediaCache>().Fetch(
      url, [this, life](const std::filesystem::path* file, const std::string& why) {
        if (life.expired() || stage != Stage::Fetching) return;
        fetch = 0;
        if (file == nullptr) {
          Fail(why);
          return;
        }
        stage = Stage::Opening;
        // Remembers what the stream was last told, so Update passes on only a change of isLooping.
        streamLooping = isLooping;
        stream = std::make_unique<VideoStream>(*file, isLooping,
                                               GetRuntime().GetContext().Get<VideoFrameBudget>());
      });
}

void VideoPlayer::Play() {
  if (stage != Stage::Prepared) {
    // Opened picks this up and calls Play again once the stream is ready.
    playWhenPrepared = true;
    Prepare();
    return;
  }
  if (playing) return;
  playing = true;
  stream->SetPlaying(true);
  // Update compares this with the current frame so that the time before the call is not added.
  playFrame = GetRuntime().FrameCount();
  ShowDue();
  ListenForSound(hasSound);
}

// Keeps the stream and the position, so Play resumes from here. During preparation it only
// withdraws the pending Play; the preparation goes on.
void VideoPlayer::Pause() {
  playing = false;
  playWhenPrepared = false;
  if (stream) stream->SetPlaying(false);
  ListenForSound(false);
}

void VideoPlayer::Stop() {
  Release();
  pendingError.clear();
}

// Safe to repeat in any stage. Texture, size and length keep their values until the next Opened,
// so the last picture stays visible.
void VideoPlayer::Release() {
  if (fetch != 0) {
    if (auto* cache = GetRuntime().FindSystem<MediaCache>()) cache->Cancel(fetch);
  }
  fetch = 0;
  ListenForSound(false);
  stream.reset();
  stage = Stage::Idle;
  prepared = false;
  playing = false;
  playWhenPrepared = false;
  announcePrepared = false;
  time = 0;
  passes = 0;
}

void VideoPlayer::Fail(const std::string& message) {
  // Released before the event is raised, so a handler finds an idle player and can start a new
  // Prepare. Callers return right after Fail for the same reason.
  Release();
  const std::string text = url + ": " + message;
  GetLog().Warning("[VideoPlayer] " + text);
  errorReceived.Raise(*this, text);
}

void VideoPlayer::ListenForSound(bool on) {
  // Keeps the player registered with the mixer at most once, however often this is called with the
  // same value.
  if (on == listening) return;
  listening = on;
  if (auto* mixer =
          on ? &GetRuntime().GetSystem<AudioSystem>() : GetRuntime().FindSystem<AudioSystem>()) {
    if (on) {
      mixer->Add(*this);
    } else {
      mixer->Remove(*this);
    }
  }
}

void VideoPlayer::MixInto(std::span<float> out) {
  if (playing && stream) stream->MixSound(out, std::clamp(volume, 0.0f, 1.0f));
}

void VideoPlayer::Opened() {
  const MediaInfo info = stream->Info();
  stage = Stage::Prepared;
  prepared = true;
  hasSound = info.hasAudio;
  width = info.width;
  height = info.height;
  length = stream->Length();
  // A target texture is used only in RenderTexture mode; otherwise the player keeps one of its own
  // and reuses it for later videos.
  if (renderMode == VideoRenderMode::RenderTexture && targetTexture) {
    texture = targetTexture;
  } else if (!texture) {
    texture = std::make_shared<Texture2D>(0, 0);
  }
  // The part after the last slash: "clips/goal.mp4" gives "goal.mp4". Without a slash, npos + 1
  // wraps to 0 and the whole URL is used.
  texture->name = url.substr(url.rfind('/') + 1);
  if (info.hasVideo && (texture->Width() != width || texture->Height() != height)) {
    texture->Resize(width, height);
  }
  // The first picture shows as soon as it is prepared, as a poster.
  ShowDue();
  ApplyTexture();
  prepareCompleted.Raise(*this);
  // A handler of the event may have stopped the player, which clears the flag and the stage.
  if (playWhenPrepared && stage == Stage::Prepared) {
    playWhenPrepared = false;
    Play();
  }
}

void VideoPlayer::ApplyTexture() {
  if (renderMode != VideoRenderMode::MaterialOverride) return;
  MeshRenderer* renderer =
      targetMaterialRenderer ? targetMaterialRenderer : GetComponent<MeshRenderer>();
  if (renderer == nullptr) {
    GetLog().Warning("[VideoPlayer] no mesh renderer to show " + url + " on");
    return;
  }
  renderer->GetMaterial().SetTexture(targetMaterialProperty, texture);
}

void VideoPlayer::ShowDue() {
  if (!stream || !texture) return;
  if (!stream->TakeFrameDue(time, frame)) return;
  // Pictures can change size within a stream, so the texture follows the frame and not the size
  // given at opening.
  if (frame.width != texture->Width() || frame.height != texture->Height()) {
    texture->Resize(frame.width, frame.height);
  }
  const auto pixels = texture->Pixels();
  if (pixels.size() == frame.rgba.size()) {
    std::memcpy(pixels.data(), frame.rgba.data(), pixels.size());
    ++framesShown;
  }
}

void VideoPlayer::Update() {
  if (!pendingError.empty()) {
    // Taken out before Fail, whose handlers may call Prepare and set a new pending error.
    const std::string message = std::move(pendingError);
    pendingError.clear();
    Fail(message);
    return;
  }
  if (stream && streamLooping != isLooping) {
    streamLooping = isLooping;
    stream->SetLooping(isLooping);
  }
  if (stage == Stage::Opening) {
    std::string why;
    switch (stream->GetStatus(&why)) {
      case VideoStream::Status::Opening:
        return;
      case VideoStream::Status::Failed:
        // A cached file that does not decode is fetched anew next time.
        GetRuntime().GetSystem<MediaCache>().Forget(url);
        Fail(why);
        return;
      case VideoStream::Status::Ready:
        Opened();
        return;
    }
  }
  if (stage != Stage::Prepared) return;
  if (announcePrepared) {
    announcePrepared = false;
    prepareCompleted.Raise(*this);
    // A handler may have called Stop, which leaves `stream` null for the lines below.
    if (stage != Stage::Prepared) return;
  }
  std::string why;
  if (stream->GetStatus(&why) == VideoStream::Status::Failed) {
    Fail(why);
    return;
  }
  if (!playing) {
    // A picture due when it paused still shows once decoded.
    ShowDue();
    return;
  }
  // The frame Play() was called in does not count towards playback.
  if (GetRuntime().FrameCount() != playFrame) time += GetRuntime().DeltaTime();
  ShowDue();
  // The length may be unknown at opening, so it is asked for again. While it is 0 no end is
  // detected and playback just runs on.
  if (length <= 0) length = stream->Length();
  if (length <= 0) return;
  // The end of the current pass on the running clock: with a length of 10 and one pass done it is
  // 20. Time beyond it carries over into the next pass when looping.
  const double end = length * (passes + 1);
  if (time < end) return;
  if (isLooping) {
    ++passes;
  } else {
    // Clamped to the exact end, so Time() reports the full length after the last frame.
    time = end;
    playing = false;
    stream->SetPlaying(false);
    ListenForSound(false);
  }
  // Raised last, when the state is settled, since a handler may stop or restart the player.
  loopPointReached.Raise(*this);
}

void VideoPlayer::WriteState(StateWriter& writer) const {
  writer.Field("url", url);
  writer.Field("prepared", prepared);
  writer.Field("playing", playing);
  writer.Field("time", Time());
  writer.Field("framesShown", static_cast<std::uint64_t>(framesShown));
  writer.BeginArray("size");
  writer.Element(static_cast<double>(width));
  writer.Element(static_cast<double>(height));
  writer.End();
}

}  // namespace touchline::platform
