/*
 * Turns a media file or a block of bytes into a sequence of RGBA pictures and stereo float sound
 * through FFmpeg. Opening fills a State step by step, and an early return drops that State, whose
 * destructor frees whatever was built so far. Next then works as a pump: it takes what the
 * decoders have ready, reads another packet only when they have nothing, and returns as soon as
 * one piece is made. At the end of the input the decoders are flushed and run dry before End is
 * reported. Rewind resets them so that the pump can run again, and DecodeAllAudio drives it over a
 * whole file, keeping just the sound.
 */
#include "platform/media/MediaDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/media/FfmpegSupport.h"

namespace touchline::platform {

namespace {

// AV_NOPTS_VALUE, without the C cast of its macro.
constexpr std::int64_t NoTimestamp = std::numeric_limits<std::int64_t>::min();
// Only the starting size: FFmpeg may swap the buffer for another one while probing, so State frees
// whatever io->buffer points to at the end, not the pointer first allocated.
constexpr int InputBufferSize = 64 * 1024;
// Broken packets in a row that a decoder may skip before the file counts as undecodable.
constexpr int MaxPacketErrorsInARow = 16;
// The demuxers of ordinary video and audio files; playlists, concatenations and other
// containers that name further resources are never tried.
constexpr const char* Containers = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,ogg,wav,mp3,aac,flac";

// Where the bytes come from: a file read with stdio, or memory.
struct Input {
  std::FILE* file = nullptr;
  std::span<const std::uint8_t> memory;
  // Read offset into `memory`. A file keeps its own position in stdio, so this stays 0 for it.
  std::int64_t position = 0;

  ~Input() {
    if (file) std::fclose(file);
  }

  // Follows FFmpeg's read callback contract: a positive count, which may be less than `size`, or a
  // negative error code. The end must be AVERROR_EOF, not 0.
  int Read(std::uint8_t* buffer, int size) {
    if (file) {
      const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(size), file);
      // fread returns 0 both at the end and on failure; ferror tells them apart, so that a disk
      // error is not taken for a normal end.
      if (got == 0) return std::ferror(file) ? AVERROR(EIO) : AVERROR_EOF;
      return static_cast<int>(got);
    }
    const auto total = static_cast<std::int64_t>(memory.size());
    if (position >= total) return AVERROR_EOF;
    // The minimum is taken in 64 bits before narrowing, so the result never exceeds `size` and
    // fits an int. With 100 bytes in memory, position 90 and size 64, it copies 10.
    const auto count = static_cast<int>(std::min<std::int64_t>(size, total - position));
    std::memcpy(buffer, memory.data() + position, static_cast<std::size_t>(count));
    position += count;
    return count;
  }

  // Measures a file by seeking to its end and back, so the read position is the same afterwards.
  // -1 tells FFmpeg that the size is unknown.
  std::int64_t Size() {
    if (!file) return static_cast<std::int64_t>(memory.size());
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end;
  }

  // Follows FFmpeg's seek callback contract: the new absolute position, or a negative value on
  // failure. AVSEEK_SIZE is a question about the length and moves nothing.
  std::int64_t Seek(std::int64_t offset, int whence) {
    // AVSEEK_FORCE is a flag that may be combined with the other values; it has to go before they
    // are compared.
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) return Size();
    std::int64_t base = 0;
    if (whence == SEEK_CUR) {
      base = file ? std::ftell(file) : position;
    } else if (whence == SEEK_END) {
      base = Size();
    } else if (whence != SEEK_SET) {
      return -1;
    }
    if (base < 0) return -1;
    const std::int64_t target = base + offset;
    if (target < 0) return -1;
    if (file) {
      // stdio takes a long, which has 32 bits on some platforms; a larger target would be cut off
      // by the cast below.
      if (target > std::numeric_limits<long>::max()) return -1;
      if (std::fseek(file, static_cast<long>(target), SEEK_SET) != 0) return -1;
      return target;
    }
    // A target equal to the size is allowed: it is the end position, from which the next Read
    // reports EOF.
    if (target > static_cast<std::int64_t>(memory.size())) return -1;
    position = target;
    return target;
  }
};

int ReadInput(void* opaque, std::uint8_t* buffer, int size) {
  return static_cast<Input*>(opaque)->Read(buffer, size);
}

std::int64_t SeekInput(void* opaque, std::int64_t offset, int whence) {
  return static_cast<Input*>(opaque)->Seek(offset, whence);
}

// A demuxer that wants to open another resource (a segment, a reference, a URL) is refused.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
  return AVERROR(EPERM);
}

double Seconds(std::int64_t timestamp, AVRational base) {
  return static_cast<double>(timestamp) * av_q2d(base);
}

// When a decoded frame is due, in seconds from the stream's start.
double FrameSeconds(const AVFrame& frame, const AVStream& stream) {
  std::int64_t stamp =
      frame.best_effort_timestamp != NoTimestamp ? frame.best_effort_timestamp : frame.pts;
  if (stamp == NoTimestamp) stamp = 0;
  // Streams need not begin at stamp 0. With a time base of 1/90000, a start time of 9000 and a
  // stamp of 99000, the frame is due at 90000 / 90000 = 1 second. Frames stamped before the start
  // are clamped to 0 by the return below.
  if (stream.start_time != NoTimestamp) stamp -= stream.start_time;
  return std::max(0.0, Seconds(stamp, stream.time_base));
}

}  // namespace

// Owns all FFmpeg objects of one decoder. Pointers stay null until Open has built them, so it can
// be destroyed after any step of opening.
struct MediaDecoder::State {
  MediaLimits limits;
  Input input;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  int videoStream = -1;
  int audioStream = -1;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  // Both start as done, so a stream the file lacks never holds back End; Open clears the flag only
  // for a stream whose decoder is ready.
  bool videoDone = true;
  bool audioDone = true;
  bool inputEnded = false;
  // Failed packets since the last piece decoded from either stream; any decoded frame that
  // converts sets it back to 0.
  int packetErrors = 0;
  // Seconds per picture from the stream's frame rate, copied into each VideoFrame; 0 when the rate
  // is unknown.
  double frameDuration = 0;

  ~State() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&resampler);
    sws_freeContext(scaler);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    // The demuxer goes before the I/O context it reads through. Closing it leaves a custom I/O
    // context alone, so `io` and its buffer are freed separately below. `input` is a member and is
    // destroyed after this body, so the file stays open throughout.
    if (format) avformat_close_input(&format);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }
};

MediaDecoder::MediaDecoder(std::unique_ptr<State> s) : state(std::move(s)) {}
// Defaulted here rather than in the header because unique_ptr needs the complete State to delete
// it.
MediaDecoder::~MediaDecoder() = default;

std::unique_ptr<MediaDecoder> MediaDecoder::OpenFile(const std::filesystem::path& file,
                                                     std::string* error, MediaLimits limits) {
  auto state = std::make_unique<State>();
  state->limits = limits;
  state->input.file = std::fopen(file.c_str(), "rb");
  if (state->input.file == nullptr) {
    *error = "cannot read " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  return Open(std::move(state), error);
}

std::unique_ptr<MediaDecoder> MediaDecoder::OpenMemory(std::span<const std::uint8_t> bytes,
                                                       std::string* error, MediaLimits limits) {
  auto state = std::make_unique<State>();
  state->limits = limits;
  state->input.memory = bytes;
  return Open(std::move(state), error);
}

namespace {

// Opens the decoder of `stream`, single-threaded so that decoding stays on the caller's thread.
AVCodecContext* OpenCodec(const AVStream& stream, std::string* error) {
  const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
  if (codec == nullptr) {
    *error = std::string("no decoder for ") + avcodec_get_name(stream.codecpar->codec_id);
    return nullptr;
  }
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (context == nullptr) {
    *error = "out of memory";
    return nullptr;
  }
  int result = avcodec_parameters_to_context(context, stream.codecpar);
  if (result >= 0) {
    context->thread_count = 1;
    // Gives the decoder the unit of the packets' time stamps, which it needs to work out stamps
    // for its frames.
    context->pkt_timebase = stream.time_base;
    result = avcodec_open2(context, codec, nullptr);
  }
  if (result < 0) {
    *error =
        std::string("cannot open the ") + codec->name + " decoder: " + ffmpeg::ErrorText(result);
    avcodec_free_context(&context);
    return nullptr;
  }
  return context;
}

}  // namespace

// Takes over a State whose limits and input are set, and builds I/O context, demuxer, decoders and
// converters in that order, each needing the one before. Every failure returns null with the
// reason.
std::unique_ptr<MediaDecoder> MediaDecoder::Open(std::unique_ptr<State> state, std::string* error) {
  ffmpeg::SilenceLibraryLog();
  auto* buffer = static_cast<unsigned char*>(av_malloc(InputBufferSize));
  if (buffer == nullptr) {
    *error = "out of memory";
    return nullptr;
  }
  // FFmpeg keeps the address of `input`. It stays valid when the unique_ptr moves into the
  // decoder, because the State itself does not move on the heap. The 0 makes the context
  // read-only.
  state->io =
      avio_alloc_context(buffer, InputBufferSize, 0, &state->input, ReadInput, nullptr, SeekInput);
  if (state->io == nullptr) {
    // The I/O context owns the buffer only once it exists, so on this path it must be freed by
    // hand.
    av_free(buffer);
    *error = "out of memory";
    return nullptr;
  }
  AVFormatContext* format = avformat_alloc_context();
  if (format == nullptr) {
    *error = "out of memory";
    return nullptr;
  }
  format->pb = state->io;
  // Marks `pb` as the caller's, so that FFmpeg does not close it together with the format context.
  format->flags |= AVFMT_FLAG_CUSTOM_IO;
  format->io_open = RefuseNestedOpen;
  // The context frees its whitelist strings itself, so they must be copies from FFmpeg's
  // allocator, not literals.
  format->format_whitelist = av_strdup(Containers);
  format->protocol_whitelist = av_strdup("none");
  int result = avformat_open_input(&format, nullptr, nullptr, nullptr);
  if (result < 0) {
    // avformat_open_input frees the context on failure.
    *error = "not a media file: " + ffmpeg::ErrorText(result);
    return nullptr;
  }
  // Handed to State only after the open succeeded; storing it earlier would leave State with a
  // freed pointer when the open fails.
  state->format = format;
  result = avformat_find_stream_info(format, nullptr);
  if (result < 0) {
    *error = "cannot read the media's streams: " + ffmpeg::ErrorText(result);
    return nullptr;
  }

  MediaInfo info;
  info.container = format->iformat ? format->iformat->name : "";
  // The result is a stream index, or a negative error when there is no such stream. One of the two
  // may be missing, but not both.
  state->videoStream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  state->audioStream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (state->videoStream < 0 && state->audioStream < 0) {
    *error = "the file has neither pictures nor sound";
    return nullptr;
  }
  if (state->videoStream >= 0) {
    const AVStream& stream = *format->streams[state->videoStream];
    const int width = stream.codecpar->width, height = stream.codecpar->height;
    // Checked before the decoder is opened, so an oversized video is refused before any picture
    // memory is needed. Next checks each picture again, since the size can change within a stream.
    if (width <= 0 || height <= 0 || width > state->limits.maxWidth ||
        height > state->limits.maxHeight) {
      *error = "the video's size " + std::to_string(width) + "x" + std::to_string(height) +
               " is out of bounds";
      return nullptr;
    }
    state->video = OpenCodec(stream, error);
    if (state->video == nullptr) return nullptr;
    state->videoDone = false;
    info.hasVideo = true;
    info.width = width;
    info.height = height;
    // The average rate is preferred, with FFmpeg's estimate as the fallback. A rate of 30000/1001
    // gives about 29.97 pictures a second and a duration of about 0.033 seconds. If neither is
    // usable, both values stay 0.
    const AVRational rate =
        stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    if (rate.num > 0 && rate.den > 0) {
      info.frameRate = av_q2d(rate);
      state->frameDuration = 1 / info.frameRate;
    }
  }
  if (state->audioStream >= 0) {
    const AVStream& stream = *format->streams[state->audioStream];
    state->audio = OpenCodec(stream, error);
    if (state->audio == nullptr) return nullptr;
    AVChannelLayout input{};
    // Some files give only a channel count, or none. The resampler needs a real layout, so the
    // default one for that count is used, with at least one channel.
    if (state->audio->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC ||
        state->audio->ch_layout.nb_channels <= 0) {
      av_channel_layout_default(&input, std::max(1, state->audio->ch_layout.nb_channels));
    } else {
      av_channel_layout_copy(&input, &state->audio->ch_layout);
    }
    AVChannelLayout stereo{};
    av_channel_layout_default(&stereo, AudioChannels);
    result =
        swr_alloc_set_opts2(&state->resampler, &stereo, AV_SAMPLE_FMT_FLT, AudioSampleRate, &input,
                            state->audio->sample_fmt, state->audio->sample_rate, 0, nullptr);
    // The resampler has copied both layouts into its options, so they are released here before the
    // error check, on success and failure alike.
    av_channel_layout_uninit(&input);
    av_channel_layout_uninit(&stereo);
    // The order matters: swr_init runs only if the resampler was allocated and the sample rate is
    // positive.
    if (result < 0 || state->audio->sample_rate <= 0 || swr_init(state->resampler) < 0) {
      *error = "cannot convert the file's sound";
      return nullptr;
    }
    state->audioDone = false;
    info.hasAudio = true;
  }
  // The container's duration counts in units of AV_TIME_BASE, a million to the second: 12500000
  // becomes 12.5. An unknown duration is a negative marker, so the test above 0 skips it and the
  // video stream's own duration is tried.
  if (format->duration > 0) {
    info.duration = static_cast<double>(format->duration) / AV_TIME_BASE;
  } else if (state->videoStream >= 0 && format->streams[state->videoStream]->duration > 0) {
    const AVStream& stream = *format->streams[state->videoStream];
    info.duration = Seconds(stream.duration, stream.time_base);
  }
  state->packet = av_packet_alloc();
  state->frame = av_frame_alloc();
  if (state->packet == nullptr || state->frame == nullptr) {
    *error = "out of memory";
    return nullptr;
  }
  std::unique_ptr<MediaDecoder> decoder(new MediaDecoder(std::move(state)));
  decoder->info = std::move(info);
  return decoder;
}

// Fills only the argument that matches the returned piece. Pieces come in the order the decoders
// release them, with video asked first, so the times of pictures and sound are not sorted against
// each other.
MediaDecoder::Piece MediaDecoder::Next(VideoFrame& video, AudioChunk& audio, std::string* error) {
  State& s = *state;
  for (;;) {
    // What the decoders hold comes out before more is read.
    if (!s.videoDone) {
      const int got = avcodec_receive_frame(s.video, s.frame);
      if (got == 0) {
        const AVFrame& f = *s.frame;
        if (f.width <= 0 || f.height <= 0 || f.width > s.limits.maxWidth ||
            f.height > s.limits.maxHeight) {
          av_frame_unref(s.frame);
          *error = "a picture of the video is out of bounds";
          return Piece::Error;
        }
        // Reuses the scaler while size and pixel format stay the same and replaces it when they
        // change. The old pointer may be freed by the call, so the result has to be stored back.
        s.scaler = sws_getCachedContext(s.scaler, f.width, f.height,
                                        static_cast<AVPixelFormat>(f.format), f.width, f.height,
                                        AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (s.scaler == nullptr) {
          av_frame_unref(s.frame);
          *error = "cannot convert the video's pictures";
          return Piece::Error;
        }
        video.width = f.width;
        video.height = f.height;
        video.rgba.resize(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height) *
                          4);
        std::uint8_t* planes[4] = {video.rgba.data(), nullptr, nullptr, nullptr};
        // Rows are packed without padding: a picture 640 wide has a stride of 2560 bytes, which
        // matches the size of the buffer above.
        int strides[4] = {f.width * 4, 0, 0, 0};
        sws_scale(s.scaler, f.data, f.linesize, 0, f.height, planes, strides);
        video.time = FrameSeconds(f, *s.format->streams[s.videoStream]);
        video.duration = s.frameDuration;
        av_frame_unref(s.frame);
        s.packetErrors = 0;
        return Piece::Video;
      }
      // EOF comes only after flushing and ends this stream alone; "again" means that the decoder
      // wants another packet, so control falls through to the reading below.
      if (got == AVERROR_EOF) {
        s.videoDone = true;
      } else if (got != AVERROR(EAGAIN)) {
        *error = "the video does not decode: " + ffmpeg::ErrorText(got);
        return Piece::Error;
      }
    }
    if (!s.audioDone) {
      const int got = avcodec_receive_frame(s.audio, s.frame);
      if (got == 0) {
        const AVFrame& f = *s.frame;
        // An upper bound in output frames, including what the resampler still holds. The buffer is
        // sized by it first and shrunk to the real count after converting.
        const int room = swr_get_out_samples(s.resampler, f.nb_samples);
        if (room < 0) {
          av_frame_unref(s.frame);
          *error = "cannot convert the file's sound";
          return Piece::Error;
        }
        // With the default of 2 seconds the bound is 96000 frames. A frame of 1024 samples at 8 Hz
        // would become about 6.1 million and is refused before the buffer grows.
        if (room > s.limits.maxPieceSeconds * AudioSampleRate) {
          av_frame_unref(s.frame);
          *error = "a piece of the sound is longer than the limit";
          return Piece::Error;
        }
        audio.samples.resize(static_cast<std::size_t>(room) * AudioChannels);
        auto* out = reinterpret_cast<std::uint8_t*>(audio.samples.data());
        const int made =
            swr_convert(s.resampler, &out, room, const_cast<const std::uint8_t**>(f.extended_data),
                        f.nb_samples);
        // Read before the unref below, which clears the frame that `f` refers to.
        audio.time = FrameSeconds(f, *s.format->streams[s.audioStream]);
        av_frame_unref(s.frame);
        if (made < 0) {
          *error = "cannot convert the file's sound";
          return Piece::Error;
        }
        audio.samples.resize(static_cast<std::size_t>(made) * AudioChannels);
        s.packetErrors = 0;
        // The resampler may keep all its input at first and return nothing; the loop then goes on
        // rather than handing out an empty chunk.
        if (made > 0) return Piece::Audio;
        continue;
      }
      if (got == AVERROR_EOF) {
        s.audioDone = true;
      } else if (got != AVERROR(EAGAIN)) {
        *error = "the sound does not decode: " + ffmpeg::ErrorText(got);
        return Piece::Error;
      }
    }
    if (s.videoDone && s.audioDone) return Piece::End;
    if (s.inputEnded) {
      // Flushed decoders that still say "again" have nothing more.
      s.videoDone = true;
      s.audioDone = true;
      continue;
    }

    const int read = av_read_frame(s.format, s.packet);
    if (read == AVERROR_EOF) {
      s.inputEnded = true;
      // A null packet switches a decoder to draining: it releases the frames it held back for
      // reordering and accepts no more input until it is flushed.
      if (s.video) avcodec_send_packet(s.video, nullptr);
      if (s.audio) avcodec_send_packet(s.audio, nullptr);
      // Draining follows: the decoders now report EOF once they are empty.
      continue;
    }
    if (read < 0) {
      *error = "the file is cut short or broken: " + ffmpeg::ErrorText(read);
      return Piece::Error;
    }
    // Packets of streams that were not chosen, or that are already done, keep a null target and
    // are dropped. A missing stream has index -1, which no packet carries.
    AVCodecContext* target = nullptr;
    if (s.packet->stream_index == s.videoStream && !s.videoDone) target = s.video;
    if (s.packet->stream_index == s.audioStream && !s.audioDone) target = s.audio;
    if (target != nullptr) {
      const int sent = avcodec_send_packet(target, s.packet);
      // A rejected packet is skipped so that small damage does not stop playback. Sixteen failures
      // in a row are tolerated and the seventeenth ends in Error.
      if (sent < 0 && sent != AVERROR(EAGAIN) && ++s.packetErrors > MaxPacketErrorsInARow) {
        av_packet_unref(s.packet);
        *error = "the file does not decode: " + ffmpeg::ErrorText(sent);
        return Piece::Error;
      }
    }
    av_packet_unref(s.packet);
  }
}

// Works after End as well as in the middle of a file. If the seek fails, the decoders and flags
// are left as they were.
bool MediaDecoder::Rewind(std::string* error) {
  State& s = *state;
  // Stream -1 means the time is in AV_TIME_BASE units for the whole file; the backward flag
  // accepts a key frame at or before it.
  const int result = av_seek_frame(s.format, -1, 0, AVSEEK_FLAG_BACKWARD);
  if (result < 0) {
    *error = "cannot go back to the start: " + ffmpeg::ErrorText(result);
    return false;
  }
  if (s.video) {
    // Drops frames from the old position and ends draining; without it a decoder that reached EOF
    // would refuse the packets of the next pass.
    avcodec_flush_buffers(s.video);
    s.videoDone = false;
  }
  if (s.audio) {
    avcodec_flush_buffers(s.audio);
    s.audioDone = false;
  }
  s.inputEnded = false;
  s.packetErrors = 0;
  return true;
}

// Joins the chunks end to end and ignores their time stamps, so gaps between them are not filled
// with silence. An error partway discards the sound collected so far.
std::vector<float> DecodeAllAudio(const std::filesystem::path& file, std::string* error,
                                  MediaLimits limits) {
  auto decoder = MediaDecoder::OpenFile(file, error, limits);
  if (!decoder) return {};
  if (!decoder->Info().hasAudio) {
    *error = "the file has no sound";
    return {};
  }
  // The limit counted in floats: the default 32 MiB gives 8388608, or 4194304 stereo frames, about
  // 87 seconds at 48000 Hz.
  const std::size_t cap = limits.maxClipBytes / sizeof(float);
  std::vector<float> all;
  VideoFrame picture;
  AudioChunk chunk;
  for (;;) {
    switch (decoder->Next(picture, chunk, error)) {
      case MediaDecoder::Piece::Video:
        // Pictures are decoded along the way and thrown out; clear keeps the capacity, so the next
        // one can reuse the memory.
        picture.rgba.clear();
        break;
      case MediaDecoder::Piece::Audio:
        if (all.size() + chunk.samples.size() > cap) {
          *error = "the sound is longer than the limit";
          return {};
        }
        all.insert(all.end(), chunk.samples.begin(), chunk.samples.end());
        break;
      case MediaDecoder::Piece::End:
        if (all.empty()) *error = "the sound decodes to nothing";
        return all;
      case MediaDecoder::Piece::Error:
        return {};
    }
  }
}

}  // namespace touchline::platform
