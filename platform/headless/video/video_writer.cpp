// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/video/video_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include "platform/headless/video/ffmpeg_file_io.h"
#include "platform/headless/video/ffmpeg_handles.h"
#include "platform/headless/video/frame_planes.h"
#include "platform/headless/video/picture_encoder_thread.h"
#include "platform/headless/video/sound_encoder_thread.h"

namespace turfo {

namespace {

constexpr std::int64_t kLossyAudioBitRate = 128'000;
constexpr std::int64_t kFallbackVideoBitRate = 12'000'000;  // for H.264 encoders without crf
constexpr int kKeyFrameSeconds = 2;
// Rows start on a boundary the encoders' vector code reads whole.
constexpr int kPictureAlignment = 64;
// x264's default (one and a half threads per core) spends much of its time waking them; eight
// frame threads were found to be the quickest, and libvpx, whose four tile columns bound its
// parallel work, is no quicker with more. Every frame in flight in x264 (one per thread and
// per frame of look-ahead) holds about 10 MB at 1600 x 1200, so threads and look-ahead
// together set the memory a video takes.
constexpr int kVideoThreads = 8;
// FFV1 codes its slices of one picture at once and holds nothing per thread: FFmpeg's own
// choice, a thread per core.
constexpr int kThreadPerCore = 0;

struct Option {
  const char* name;
  const char* value;
};

// The pictures are flat colours enlarged by whole pixels: the simplest motion search finds
// the vectors a wider one does, and weighted prediction gains nothing on them (over the whole
// show, a few per cent fewer bytes at the same fidelity to the lossless video without it).
constexpr std::array kH264Options = {Option{"preset", "veryfast"}, Option{"crf", "18"},
                                     Option{"rc-lookahead", "5"}, Option{"motion-est", "dia"},
                                     Option{"weightp", "none"}};
// Slices differ widely in cost (flat areas are cheap): twenty-four keep a thread per core
// busier than sixteen, for 2 % more bytes. Each is checked on decoding.
constexpr std::array kFfv1Options = {Option{"slices", "24"}, Option{"slicecrc", "1"}};
// The realtime speeds, rows and four tile columns in parallel, and no frames held back for
// look-ahead (each would hold a whole picture), at the same constant quality as before. Speed 7
// spends a twentieth less CPU but takes as long, for 8 % more bytes.
constexpr std::array kVp9Options = {Option{"crf", "24"},         Option{"deadline", "realtime"},
                                    Option{"cpu-used", "6"},     Option{"row-mt", "1"},
                                    Option{"tile-columns", "2"}, Option{"lag-in-frames", "0"}};

// What each container holds and how it is encoded.
struct ContainerRecipe {
  VideoContainer container;
  const char* muxer;
  const char* videoEncoder;
  AVCodecID videoFallback;  // any encoder of this codec when the preferred one is missing
  AVPixelFormat pixels;
  std::span<const Option> videoOptions;  // the encoder's own, or its context's
  int videoThreads;
  const char* audioEncoder;
  AVSampleFormat samples;
  std::int64_t audioBitRate;  // 0: lossless
  // The muxer's "movflags", or nullptr; MP4 keeps a tag it has no box of its own for (the
  // program's version) only with use_metadata_tags.
  const char* muxerFlags;
  const char* streamedFlags;  // its "movflags" into a pipe, which it cannot seek back in
};

constexpr std::array kContainers = {
    ContainerRecipe{VideoContainer::Mp4, "mp4", "libx264", AV_CODEC_ID_H264, AV_PIX_FMT_YUV420P,
                    kH264Options, kVideoThreads, "aac", AV_SAMPLE_FMT_FLTP, kLossyAudioBitRate,
                    "+faststart+use_metadata_tags",
                    "+frag_keyframe+empty_moov+default_base_moof+use_metadata_tags"},
    ContainerRecipe{VideoContainer::Matroska, "matroska", "ffv1", AV_CODEC_ID_FFV1, AV_PIX_FMT_BGR0,
                    kFfv1Options, kThreadPerCore, "flac", AV_SAMPLE_FMT_S16, 0, nullptr, nullptr},
    ContainerRecipe{VideoContainer::WebM, "webm", "libvpx-vp9", AV_CODEC_ID_VP9, AV_PIX_FMT_YUV420P,
                    kVp9Options, kVideoThreads, "libopus", AV_SAMPLE_FMT_FLT, kLossyAudioBitRate,
                    nullptr, nullptr},
};

const ContainerRecipe& recipeOf(VideoContainer container) {
  return *std::ranges::find(kContainers, container, &ContainerRecipe::container);
}

std::string describe(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

template <typename T>
T* allocated(T* object, const char* what) {
  if (object == nullptr) throw std::runtime_error(std::string("out of memory for the ") + what);
  return object;
}

const AVCodec* encoderFor(const char* preferred, AVCodecID fallback) {
  if (const AVCodec* codec = avcodec_find_encoder_by_name(preferred)) return codec;
  if (const AVCodec* other = avcodec_find_encoder(fallback)) return other;
  throw std::runtime_error(std::string("this FFmpeg has no ") + avcodec_get_name(fallback) +
                           " encoder (install libavcodec with " + preferred + ")");
}

// Players read these to show the colours as they were converted.
void tagColours(AVCodecContext& video) {
  if (video.pix_fmt == AV_PIX_FMT_BGR0) {
    video.colorspace = AVCOL_SPC_RGB;
    video.color_primaries = AVCOL_PRI_BT709;
    video.color_trc = AVCOL_TRC_IEC61966_2_1;
    video.color_range = AVCOL_RANGE_JPEG;
    return;
  }
  video.colorspace = AVCOL_SPC_SMPTE170M;
  video.color_primaries = AVCOL_PRI_SMPTE170M;
  video.color_trc = AVCOL_TRC_SMPTE170M;
  video.color_range = AVCOL_RANGE_MPEG;
  video.chroma_sample_location = AVCHROMA_LOC_LEFT;
}

}  // namespace

struct VideoWriter::Encoder {
  Encoder(OutputFile& output, const VideoSettings& videoSettings);

  // Throws with the file's name and the reason when `result` reports an error.
  void check(int result, const char* what) const;
  void openVideo();
  void openAudio();
  // The tags and chapters, which every container keeps from its header on.
  void describeContents();
  AVStream* addStream(const AVCodecContext& codec);
  // Sends `frame` (nullptr: the end) to the video encoder and writes every packet it has ready.
  void encode(const AVFrame* frame);
  void writeVideoPacket(AVPacket& coded);
  // A picture in a buffer no encoder still reads, to be filled with the next changed picture.
  FfmpegFrame freshPicture() const;
  // Makes `frame` the picture seen from frame `index` on, and queues it for encoding.
  void encodePicture(FfmpegFrame frame, std::int64_t index);
  void writeSound(const std::vector<FfmpegPacket>& packets);
  void finish(std::int64_t frameCount);

  OutputFile& file;
  VideoSettings settings;
  const ContainerRecipe& recipe;
  FfmpegFileIo io;
  FfmpegFormat format;
  FfmpegCodec video;
  FfmpegCodec audio;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  PlaneLayout layout;
  FfmpegBufferPool pictureBuffers;
  FfmpegFrame lastPicture;  // shares the pixels of the last picture queued
  FfmpegPacket packet;
  std::optional<SoundEncoderThread> sound;
  std::int64_t lastFrame = -1;
  std::int64_t lastKeyFrame = -1;
  bool finished = false;
  // Last, so that it stops before anything it writes with goes.
  std::optional<PictureEncoderThread> pictures;
};

VideoWriter::Encoder::Encoder(OutputFile& output, const VideoSettings& videoSettings)
    : file(output),
      settings(videoSettings),
      recipe(recipeOf(videoSettings.container)),
      io(output),
      layout(recipe.pixels == AV_PIX_FMT_BGR0 ? PlaneLayout::Bgr0 : PlaneLayout::Yuv420) {
  if (settings.fps <= 0 || settings.width <= 0 || settings.height <= 0 || settings.width % 2 != 0 ||
      settings.height % 2 != 0 || settings.sampleRate <= 0) {
    throw std::invalid_argument("cannot write " + file.name() +
                                ": the video needs a positive frame rate, " +
                                "an even width and height and a positive sample rate");
  }
  // The encoders' own progress chatter would bury the tool's messages; failures still come
  // back as exceptions with FFmpeg's reason.
  if (av_log_get_level() > AV_LOG_ERROR) av_log_set_level(AV_LOG_ERROR);
  AVFormatContext* rawFormat = nullptr;
  check(avformat_alloc_output_context2(&rawFormat, nullptr, recipe.muxer, nullptr),
        "set up the container of");
  format.reset(rawFormat);
  io.attach(*format);
  packet.reset(allocated(av_packet_alloc(), "video packets"));
  openVideo();
  openAudio();
  describeContents();
  AVDictionary* options = nullptr;
  const char* flags = file.canSeek() ? recipe.muxerFlags : recipe.streamedFlags;
  if (flags != nullptr) av_dict_set(&options, "movflags", flags, 0);
  const int written = avformat_write_header(format.get(), &options);
  av_dict_free(&options);
  check(written, "write the header of");
  pictures.emplace([this](const AVFrame& frame) {
    encode(&frame);
    writeSound(sound->takeFinished());
  });
}

void VideoWriter::Encoder::describeContents() {
  const VideoTags& tags = settings.tags;
  const std::array<Option, 3> formatTags = {Option{"title", tags.title.c_str()},
                                            Option{"version", tags.version.c_str()},
                                            Option{"comment", tags.comment.c_str()}};
  for (const Option& tag : formatTags) {
    if (*tag.value != '\0') check(av_dict_set(&format->metadata, tag.name, tag.value, 0), "tag");
  }
  const std::size_t count = settings.chapters.size();
  if (count == 0) return;
  // The container frees its chapters with av_free, so they are made with av_malloc.
  format->chapters = static_cast<AVChapter**>(
      allocated(av_calloc(count, sizeof(AVChapter*)), "the video's chapters"));
  for (const VideoChapter& chapter : settings.chapters) {
    auto* made = static_cast<AVChapter*>(allocated(av_mallocz(sizeof(AVChapter)), "a chapter"));
    format->chapters[format->nb_chapters++] = made;
    made->id = format->nb_chapters;
    made->time_base = {1, 1'000'000'000};
    made->start = chapter.startNanos;
    made->end = chapter.endNanos;
    check(av_dict_set(&made->metadata, "title", chapter.title.c_str(), 0), "name a chapter of");
  }
}

void VideoWriter::Encoder::check(int result, const char* what) const {
  if (result >= 0) return;
  if (!io.fileError().empty()) throw std::runtime_error(io.fileError());
  throw std::runtime_error("cannot " + std::string(what) + " " + file.name() + ": " +
                           describe(result));
}

AVStream* VideoWriter::Encoder::addStream(const AVCodecContext& codec) {
  AVStream* stream = allocated(avformat_new_stream(format.get(), nullptr), "video streams");
  check(avcodec_parameters_from_context(stream->codecpar, &codec), "describe the streams of");
  stream->time_base = codec.time_base;
  return stream;
}

void VideoWriter::Encoder::openVideo() {
  const AVCodec* codec = encoderFor(recipe.videoEncoder, recipe.videoFallback);
  video.reset(allocated(avcodec_alloc_context3(codec), "the video encoder"));
  video->width = settings.width;
  video->height = settings.height;
  video->time_base = {1, settings.fps};
  video->framerate = {settings.fps, 1};
  video->gop_size = settings.fps * kKeyFrameSeconds;
  // Frames come seconds apart at times: reordered around such gaps, their decoding times would
  // no longer say where the picture ends, and a held last picture would be cut short.
  video->max_b_frames = 0;
  video->pix_fmt = recipe.pixels;
  video->sample_aspect_ratio = {1, 1};  // the frame itself is 4:3
  video->thread_count = recipe.videoThreads;
  tagColours(*video);
  if (format->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (std::string_view(codec->name) == recipe.videoEncoder) {
    // An option the encoder does not take is a mistake in the recipe, not to be passed over.
    for (const Option& option : recipe.videoOptions) {
      check(av_opt_set(video.get(), option.name, option.value, AV_OPT_SEARCH_CHILDREN),
            "set the video encoder's options for");
    }
  } else {
    video->bit_rate = kFallbackVideoBitRate;
  }
  check(avcodec_open2(video.get(), codec, nullptr), "open the video encoder for");
  videoStream = addStream(*video);
  videoStream->sample_aspect_ratio = video->sample_aspect_ratio;
  // Matroska gives a frame without a duration of its own (the last) one frame of this rate.
  videoStream->avg_frame_rate = video->framerate;

  // Each picture has a buffer of its own, as the encoding thread and the encoder may still
  // hold the one before; it comes from the buffers they have handed back, not from freshly
  // mapped pages that the kernel must clear for every picture.
  const int size =
      av_image_get_buffer_size(video->pix_fmt, settings.width, settings.height, kPictureAlignment);
  check(size, "allocate a video frame for");
  pictureBuffers.reset(
      allocated(av_buffer_pool_init(static_cast<std::size_t>(size), nullptr), "video frames"));
}

FfmpegFrame VideoWriter::Encoder::freshPicture() const {
  FfmpegFrame picture(allocated(av_frame_alloc(), "video frames"));
  picture->format = video->pix_fmt;
  picture->width = settings.width;
  picture->height = settings.height;
  picture->buf[0] = allocated(av_buffer_pool_get(pictureBuffers.get()), "video frames");
  // The pool's buffers were sized for this layout.
  av_image_fill_arrays(picture->data, picture->linesize, picture->buf[0]->data, video->pix_fmt,
                       settings.width, settings.height, kPictureAlignment);
  return picture;
}

void VideoWriter::Encoder::openAudio() {
  const AVCodec* codec = avcodec_find_encoder_by_name(recipe.audioEncoder);
  if (codec == nullptr) {
    throw std::runtime_error(std::string("this FFmpeg has no ") + recipe.audioEncoder + " encoder");
  }
  audio.reset(allocated(avcodec_alloc_context3(codec), "the audio encoder"));
  audio->sample_fmt = recipe.samples;
  audio->sample_rate = settings.sampleRate;
  av_channel_layout_default(&audio->ch_layout, 1);
  audio->bit_rate = recipe.audioBitRate;
  audio->time_base = {1, settings.sampleRate};
  if (format->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  check(avcodec_open2(audio.get(), codec, nullptr), "open the audio encoder for");
  // Encoders that take any length get pieces of a fixed size.
  if (audio->frame_size <= 0) audio->frame_size = 4096;
  audioStream = addStream(*audio);

  sound.emplace(*audio, file.name());
}

void VideoWriter::Encoder::encode(const AVFrame* frame) {
  check(avcodec_send_frame(video.get(), frame), "encode");
  for (;;) {
    const int result = avcodec_receive_packet(video.get(), packet.get());
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
    check(result, "encode");
    writeVideoPacket(*packet);
  }
}

// Containers take the last frame's length from its packet; every frame lasts at least one
// tick of the frame clock.
void VideoWriter::Encoder::writeVideoPacket(AVPacket& coded) {
  if (coded.duration == 0) coded.duration = 1;
  av_packet_rescale_ts(&coded, video->time_base, videoStream->time_base);
  coded.stream_index = videoStream->index;
  check(av_interleaved_write_frame(format.get(), &coded), "write");
}

void VideoWriter::Encoder::encodePicture(FfmpegFrame frame, std::int64_t index) {
  frame->pts = index;
  // Frames come only with changes, so key frames are placed by time, not by count.
  const bool keyDue = lastKeyFrame < 0 || index - lastKeyFrame >= video->gop_size;
  frame->pict_type = keyDue ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
  if (keyDue) lastKeyFrame = index;
  lastFrame = index;
  lastPicture.reset(allocated(av_frame_clone(frame.get()), "video frames"));
  pictures->add(std::move(frame));
}

void VideoWriter::Encoder::writeSound(const std::vector<FfmpegPacket>& packets) {
  for (const FfmpegPacket& soundPacket : packets) {
    av_packet_rescale_ts(soundPacket.get(), audio->time_base, audioStream->time_base);
    soundPacket->stream_index = audioStream->index;
    check(av_interleaved_write_frame(format.get(), soundPacket.get()), "write");
  }
}

void VideoWriter::Encoder::finish(std::int64_t frameCount) {
  // The last picture is repeated as the last frame, so that the picture lasts to the end;
  // encoders only read what they are given, so the same pixels go again.
  if (lastFrame >= 0 && lastFrame < frameCount - 1) {
    encodePicture(FfmpegFrame(allocated(av_frame_clone(lastPicture.get()), "video frames")),
                  frameCount - 1);
  }
  pictures->finish();
  writeSound(sound->finish());
  encode(nullptr);
  check(av_write_trailer(format.get()), "finish");
  avio_flush(format->pb);
  check(format->pb->error, "write");
  if (!io.fileError().empty()) throw std::runtime_error(io.fileError());
  finished = true;
}

VideoWriter::VideoWriter(OutputFile& file, const VideoSettings& settings)
    : encoder_(std::make_unique<Encoder>(file, settings)) {}

VideoWriter::~VideoWriter() = default;

void VideoWriter::addFrame(const RgbImage& view, std::int64_t index) {
  Encoder& e = *encoder_;
  if (e.finished) throw std::logic_error("frame added to the finished video " + e.file.name());
  if (index <= e.lastFrame) throw std::logic_error("frames out of order in " + e.file.name());
  FfmpegFrame picture = e.freshPicture();
  fillPlanes(view, e.settings.width, e.settings.height, e.layout, picture->data, picture->linesize);
  e.encodePicture(std::move(picture), index);
}

void VideoWriter::addAudio(std::span<const float> samples) {
  Encoder& e = *encoder_;
  if (e.finished) throw std::logic_error("sound added to the finished video " + e.file.name());
  // The sound's packets are written with the pictures', by the thread that writes those.
  e.sound->add(samples);
}

void VideoWriter::finish(std::int64_t frameCount) {
  if (encoder_->finished) return;
  encoder_->finish(frameCount);
}

}  // namespace turfo
