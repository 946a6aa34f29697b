#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/media/AudioSystem.h"
#include "platform/media/MediaDecoder.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

namespace touchline::platform {

class MeshRenderer;
class VideoStream;

// Where a player's pictures go.
enum class VideoRenderMode {
  // Onto a texture property of a mesh renderer's own material (the object's renderer unless
  // another is named).
  MaterialOverride,
  // Into a texture the scene shares with whatever shows it (a texture image, a material).
  RenderTexture,
  // Only into Texture(), for code that reads it.
  APIOnly,
};

// Plays a video by URL. Preparing fetches the file into the media cache through the run's HTTP
// client and opens it on a decoding thread; once its first picture is decoded it is prepared.
// The pictures decoded ahead count against the run's VideoFrameBudget (its process context).
// Playing shows each picture when it is due on the run's clock (a slow decoder skips pictures,
// never time) and sends the sound through the mixer. Everything it reports (prepared, end
// reached, errors) arrives on the main loop; a file that does not decode is an error, never a
// crash.
class VideoPlayer : public Component, private AudioVoice {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  VideoRenderMode renderMode = VideoRenderMode::MaterialOverride;
  // MaterialOverride: the renderer (null: the object's own) and the texture property.
  MeshRenderer* targetMaterialRenderer = nullptr;
  std::string targetMaterialProperty = "_MainTex";
  // RenderTexture: the texture written into (resized to the video's size).
  std::shared_ptr<Texture2D> targetTexture;
  bool isLooping = false;
  bool playOnAwake = false;
  // The volume of the video's own sound, 0 to 1.
  float volume = 1;

  const std::string& Url() const { return url; }
  // A different URL stops and unprepares the player.
  void SetUrl(std::string value);

  void Prepare();
  // Prepares first when needed, then plays from where it was (the start after Stop).
  void Play();
  void Pause();
  // Ends playback and lets the file go; the last picture stays on the texture.
  void Stop();

  bool IsPrepared() const { return prepared; }
  bool IsPlaying() const { return playing; }
  // Seconds into the video.
  double Time() const;
  // Its length in seconds once prepared (0 when the file does not say).
  double Length() const;
  int Width() const { return width; }
  int Height() const { return height; }
  // The picture shown, made when the first one is decoded.
  const std::shared_ptr<Texture2D>& Texture() const { return texture; }
  std::uint64_t FramesShown() const { return framesShown; }
  // Seconds decoded ahead of playback (of sound, or of pictures for a silent video).
  double BufferedSeconds() const;
  // Whether the pictures due by now are decoded (those due later may still be on the way).
  bool CaughtUp() const;
  // Pictures decoded ahead and not shown yet: a picture or two while paused, more while playing
  // as the run's budget for all players allows.
  std::size_t PicturesAhead() const;
  // Whether the decoding holds all it may for now (or has nothing more to decode).
  bool BufferSettled() const;

  Event<VideoPlayer&> prepareCompleted;
  // At the end of the video: once when it stops there, at every pass when it loops.
  Event<VideoPlayer&> loopPointReached;
  Event<VideoPlayer&, const std::string&> errorReceived;

  std::string_view TypeName() const override { return "VideoPlayer"; }
  void WriteState(StateWriter& writer) const override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  enum class Stage { Idle, Fetching, Opening, Prepared };

  void Opened();
  void Fail(const std::string& message);
  void Release();
  void ShowDue();
  void ApplyTexture();
  void MixInto(std::span<float> out) override;
  void ListenForSound(bool on);

  std::string url;
  Stage stage = Stage::Idle;
  std::unique_ptr<VideoStream> stream;
  std::uint64_t fetch = 0;
  bool prepared = false;
  bool playing = false;
  bool playWhenPrepared = false;
  bool announcePrepared = false;
  bool hasSound = false;
  bool streamLooping = false;
  bool listening = false;
  double time = 0;
  double length = 0;
  int passes = 0;
  int width = 0;
  int height = 0;
  std::shared_ptr<Texture2D> texture;
  VideoFrame frame;
  std::string pendingError;
  std::uint64_t playFrame = 0;
  std::uint64_t framesShown = 0;
};

}  // namespace touchline::platform
