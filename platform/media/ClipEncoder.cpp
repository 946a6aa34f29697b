/*
 * Encodes painted pictures, a sound function or both into an MP4 held in memory, using FFmpeg.
 * EncodeClip() sets up the muxer and encoders, writes the header, feeds pictures and sound in time
 * order, flushes the encoders and writes the trailer. The muxer's bytes land in Output through two
 * callbacks, and Encoding owns the FFmpeg objects so that an early return releases them. Failures
 * give an empty vector and a message in `error`.
 */
#include "platform/media/ClipEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/media/FfmpegSupport.h"

namespace touchline::platform {

namespace {

constexpr int BufferSize = 64 * 1024;
constexpr int SoundRate = 48000;

std::vector<std::uint8_t> Fail(std::string* error, std::string why) {
  *error = std::move(why);
  return {};
}

// The MP4 muxer goes back to fill in sizes, so the output seeks.
struct Output {
  std::vector<std::uint8_t> bytes;
  std::int64_t position = 0;

  // Overwrites where it can and grows where it must: with 100 bytes held and the position at 90,
  // writing 20 replaces 10 and extends the vector to 110. After a seek past the end, the gap is
  // filled with zeros.
  int Write(const std::uint8_t* data, int size) {
    const auto end = static_cast<std::size_t>(position) + static_cast<std::size_t>(size);
    if (end > bytes.size()) bytes.resize(end);
    std::memcpy(bytes.data() + position, data, static_cast<std::size_t>(size));
    position += size;
    return size;
  }
  std::int64_t Seek(std::int64_t offset, int whence) {
    // The force flag is a bit added to the mode, so it has to go before the comparisons below.
    whence &= ~AVSEEK_FORCE;
    // A size query, not a move: the position stays where it is.
    if (whence == AVSEEK_SIZE) return static_cast<std::int64_t>(bytes.size());
    std::int64_t base = whence == SEEK_CUR   ? position
                        : whence == SEEK_END ? static_cast<std::int64_t>(bytes.size())
                                             : 0;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
    if (base + offset < 0) return -1;
    position = base + offset;
    return position;
  }
};

int WriteOutput(void* opaque, std::uint8_t* data, int size) {
  return static_cast<Output*>(opaque)->Write(data, size);
}

std::int64_t SeekOutput(void* opaque, std::int64_t offset, int whence) {
  return static_cast<Output*>(opaque)->Seek(offset, whence);
}

// Holds everything one encoding needs, filled in step by step. The destructor copes with a
// half-built state because the members start null. The streams belong to `format` and are not
// freed separately. The I/O context points at `output`, so an Encoding must stay in place while in
// use.
struct Encoding {
  Output output;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* sound = nullptr;
  AVPacket* packet = nullptr;

  ~Encoding() {
    av_packet_free(&packet);
    av_frame_free(&picture);
    av_frame_free(&sound);
    sws_freeContext(scaler);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (format) avformat_free_context(format);
    if (io) {
      // Freeing the I/O context does not free its buffer. It is taken from the context because
      // FFmpeg may have replaced the one first given.
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }

  // Sends `frame` (null: flush) and writes every packet that comes out.
  bool Drain(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string* error) {
    // Each call empties the encoder before returning, so it is ready to accept the next frame.
    int result = avcodec_send_frame(codec, frame);
    if (result < 0) {
      *error = "encoding failed: " + ffmpeg::ErrorText(result);
      return false;
    }
    for (;;) {
      result = avcodec_receive_packet(codec, packet);
      // EAGAIN means the encoder wants more input, and EOF that a flush is complete. Both are
      // normal ends.
      if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
      if (result < 0) {
        *error = "encoding failed: " + ffmpeg::ErrorText(result);
        return false;
      }
      // Without a duration the last picture gets none, and players cut it.
      if (packet->duration == 0 && codec->codec_type == AVMEDIA_TYPE_VIDEO) packet->duration = 1;
      // The muxer may pick its own stream time base when the header is written, so it is read
      // here. Picture 3 at 25 per second, in a stream counting 1/12800 s, becomes 1536.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // This call takes over the packet's data and leaves the packet blank, so it can be reused
      // without an unref.
      result = av_interleaved_write_frame(format, packet);
      if (result < 0) {
        *error = "writing the clip failed: " + ffmpeg::ErrorText(result);
        return false;
      }
    }
  }
};

// Returns an opened encoder that the caller must free, or null with `error` set. `setUp` runs
// before opening, because the size, format and rates have to be known by then.
AVCodecContext* OpenEncoder(const char* name, Encoding& e,
                            const std::function<void(AVCodecContext&)>& setUp, std::string* error) {
  const AVCodec* codec = avcodec_find_encoder_by_name(name);
  if (codec == nullptr) {
    *error = std::string("no ") + name + " encoder";
    return nullptr;
  }
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (context == nullptr) {
    *error = "out of memory";
    return nullptr;
  }
  setUp(*context);
  // One thread and bit-exact mode keep the result from depending on the number of cores.
  context->thread_count = 1;
  context->flags |= AV_CODEC_FLAG_BITEXACT;
  // MP4 keeps the codec's setup data in the file header instead of in the stream, and the encoder
  // must know this before it opens.
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  const int result = avcodec_open2(context, codec, nullptr);
  if (result < 0) {
    *error = std::string("cannot open the ") + name + " encoder: " + ffmpeg::ErrorText(result);
    avcodec_free_context(&context);
    return nullptr;
  }
  return context;
}

}  // namespace

std::vector<std::uint8_t> EncodeClip(const ClipSpec& spec, std::string* error) {
  const bool pictures = static_cast<bool>(spec.paint);
  // Written as a negated comparison so that a NaN length is refused too. Sizes must be even
  // because YUV420P stores colour at half the width and height.
  if (!(spec.seconds > 0) || (!pictures && !spec.sound) ||
      (pictures && (spec.width <= 0 || spec.height <= 0 || spec.width % 2 != 0 ||
                    spec.height % 2 != 0 || spec.framesPerSecond <= 0))) {
    *error = "a clip needs a length, and pictures of an even size at a frame rate or a sound";
    return {};
  }
  ffmpeg::SilenceLibraryLog();
  Encoding e;
  int result = avformat_alloc_output_context2(&e.format, nullptr, "mp4", nullptr);
  if (result < 0 || e.format == nullptr) {
    *error = "no MP4 muxer: " + ffmpeg::ErrorText(result);
    return {};
  }
  e.format->flags |= AVFMT_FLAG_BITEXACT;
  auto* buffer = static_cast<unsigned char*>(av_malloc(BufferSize));
  e.io = buffer ? avio_alloc_context(buffer, BufferSize, 1, &e.output, nullptr, WriteOutput,
                                     SeekOutput)
                : nullptr;
  if (e.io == nullptr) {
    // Without a context nothing else owns the buffer. Freeing null is harmless if the allocation
    // itself failed.
    av_free(buffer);
    return Fail(error, "out of memory");
  }
  e.format->pb = e.io;
  e.format->flags |= AVFMT_FLAG_CUSTOM_IO;

  if (pictures) {
    e.video = OpenEncoder(
        "mpeg4", e,
        [&spec](AVCodecContext& c) {
          c.width = spec.width;
          c.height = spec.height;
          c.pix_fmt = AV_PIX_FMT_YUV420P;
          // One tick per picture, so the frame number serves directly as the timestamp.
          c.time_base = AVRational{1, spec.framesPerSecond};
          c.framerate = AVRational{spec.framesPerSecond, 1};
          // A key picture about once a second, and no B-frames, so packets come out in display
          // order.
          c.gop_size = spec.framesPerSecond;
          c.max_b_frames = 0;
          c.bit_rate = spec.videoBitRate;
        },
        error);
    if (e.video == nullptr) return {};
    e.videoStream = avformat_new_stream(e.format, nullptr);
    if (e.videoStream == nullptr) return Fail(error, "out of memory");
    e.videoStream->time_base = e.video->time_base;
    // Copied after opening, when the encoder has filled in its setup data.
    avcodec_parameters_from_context(e.videoStream->codecpar, e.video);
  }

  if (spec.sound) {
    e.audio = OpenEncoder(
        "aac", e,
        [](AVCodecContext& c) {
          // Planar floats: each channel has its own plane, which is why the left and right samples
          // are written separately below.
          c.sample_fmt = AV_SAMPLE_FMT_FLTP;
          c.sample_rate = SoundRate;
          av_channel_layout_default(&c.ch_layout, 2);
          c.bit_rate = 96'000;
          c.time_base = AVRational{1, SoundRate};
        },
        error);
    if (e.audio == nullptr) return {};
    e.audioStream = avformat_new_stream(e.format, nullptr);
    if (e.audioStream == nullptr) return Fail(error, "out of memory");
    e.audioStream->time_base = e.audio->time_base;
    avcodec_parameters_from_context(e.audioStream->codecpar, e.audio);
  }

  // Both streams must exist by now, since the header describes them.
  result = avformat_write_header(e.format, nullptr);
  if (result < 0) {
    *error = "cannot start the clip: " + ffmpeg::ErrorText(result);
    return {};
  }

  e.packet = av_packet_alloc();
  if (e.packet == nullptr) return Fail(error, "out of memory");
  if (pictures) {
    e.picture = av_frame_alloc();
    if (e.picture == nullptr) return Fail(error, "out of memory");
    e.picture->format = AV_PIX_FMT_YUV420P;
    e.picture->width = spec.width;
    e.picture->height = spec.height;
    if (av_frame_get_buffer(e.picture, 0) < 0) return Fail(error, "out of memory");
    e.scaler =
        sws_getContext(spec.width, spec.height, AV_PIX_FMT_RGBA, spec.width, spec.height,
                       AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_BITEXACT, nullptr, nullptr, nullptr);
    if (e.scaler == nullptr) return Fail(error, "out of memory");
  }
  if (e.audio) {
    e.sound = av_frame_alloc();
    if (e.sound == nullptr) return Fail(error, "out of memory");
    e.sound->format = AV_SAMPLE_FMT_FLTP;
    e.sound->sample_rate = SoundRate;
    av_channel_layout_default(&e.sound->ch_layout, 2);
    // AAC takes a fixed number of samples per frame. A frame size of 0 would mean that any count
    // will do, so 1024 is used.
    e.sound->nb_samples = e.audio->frame_size > 0 ? e.audio->frame_size : 1024;
    if (av_frame_get_buffer(e.sound, 0) < 0) return Fail(error, "out of memory");
  }

  // Rounds to the nearest picture but gives at least one: 2.5 s at 25 per second is 62.5, so 63,
  // while 0.01 s still gets 1.
  const int frames =
      pictures ? std::max(1, static_cast<int>(spec.seconds * spec.framesPerSecond + 0.5)) : 0;
  const auto totalSamples = static_cast<std::int64_t>(spec.seconds * SoundRate);
  std::vector<std::uint8_t> rgba(pictures ? static_cast<std::size_t>(spec.width) *
                                                static_cast<std::size_t>(spec.height) * 4
                                          : 0);
  int frame = 0;
  std::int64_t sample = 0;
  const bool anySound = e.audio != nullptr;
  // Pictures and sound in the order they are due, so the muxer interleaves them evenly.
  while (frame < frames || (anySound && sample < totalSamples)) {
    // A tie goes to the picture. At 25 per second with 1024-sample sound frames, the order is
    // picture 0, sound 0, sound 1024 (0.021 s), picture 1 (0.040 s), sound 2048 (0.043 s). Once
    // one kind runs out, the other goes on alone.
    const bool pictureNext = frame < frames && (!anySound || sample >= totalSamples ||
                                                av_compare_ts(frame, e.video->time_base, sample,
                                                              e.audio->time_base) <= 0);
    if (pictureNext) {
      // The buffer is shared by all pictures, so it is cleared to keep the last one from showing
      // through where `paint` draws nothing.
      std::fill(rgba.begin(), rgba.end(), std::uint8_t{0});
      spec.paint(frame, static_cast<double>(frame) / spec.framesPerSecond, rgba);
      // The encoder may still hold a reference to the previous contents; this gives the frame its
      // own copy in that case.
      if (av_frame_make_writable(e.picture) < 0) return Fail(error, "out of memory");
      const std::uint8_t* planes[1] = {rgba.data()};
      const int strides[1] = {spec.width * 4};
      sws_scale(e.scaler, planes, strides, 0, spec.height, e.picture->data, e.picture->linesize);
      e.picture->pts = frame;
      if (!e.Drain(e.video, e.videoStream, e.picture, error)) return {};
      ++frame;
      continue;
    }
    if (av_frame_make_writable(e.sound) < 0) return Fail(error, "out of memory");
    const int count = e.sound->nb_samples;
    auto* left = reinterpret_cast<float*>(e.sound->data[0]);
    auto* right = reinterpret_cast<float*>(e.sound->data[1]);
    for (int i = 0; i < count; ++i) {
      const double t = static_cast<double>(sample + i) / SoundRate;
      // The last frame is filled up with silence. Half a second is 24000 samples: 23 full frames
      // of 1024, then one with 448 samples and 576 zeros.
      const bool inside = sample + i < totalSamples;
      left[i] = inside ? std::clamp(spec.sound(t, 0), -1.0f, 1.0f) : 0.0f;
      right[i] = inside ? std::clamp(spec.sound(t, 1), -1.0f, 1.0f) : 0.0f;
    }
    e.sound->pts = sample;
    if (!e.Drain(e.audio, e.audioStream, e.sound, error)) return {};
    sample += count;
  }
  // Encoders can hold frames back, so both are flushed before the trailer, after which no packet
  // may be written.
  if (e.video && !e.Drain(e.video, e.videoStream, nullptr, error)) return {};
  if (e.audio && !e.Drain(e.audio, e.audioStream, nullptr, error)) return {};
  result = av_write_trailer(e.format);
  if (result < 0) {
    *error = "cannot finish the clip: " + ffmpeg::ErrorText(result);
    return {};
  }
  // Bytes still waiting in the I/O buffer must reach `output` before its vector is moved out.
  avio_flush(e.io);
  return std::move(e.output.bytes);
}

}  // namespace touchline::platform
