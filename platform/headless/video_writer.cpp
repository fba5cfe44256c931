// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/video_writer.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace turfo {

namespace {

// Encodes RGB pictures as H.264 and mono float samples as AAC into one MP4 file. Construction
// opens both encoders and adds their streams before the file is opened and its header written,
// since the header describes those streams. Pictures are converted to YUV and samples are cut to
// the encoder's frame size, then both pass through one routine that moves finished packets into
// the container. Timestamps come from running counts of frames and samples, so calls must arrive
// in playing order. Finishing drains the encoders and writes the trailer, after which adding more
// throws.
constexpr const char* kPreferredVideoEncoder = "libx264";
constexpr const char* kAudioEncoder = "aac";
constexpr std::int64_t kAudioBitRate = 128'000;
constexpr std::int64_t kFallbackVideoBitRate = 12'000'000;  // for H.264 encoders without crf
constexpr int kKeyFrameSeconds = 2;

// Freeing the context does not close its file, so that comes first. After a completed finish pb is
// already null and the close is skipped.
struct FormatDeleter {
  void operator()(AVFormatContext* format) const {
    if (format->pb != nullptr) avio_closep(&format->pb);
    avformat_free_context(format);
  }
};
// FFmpeg's free functions take the pointer's address and null it. Here that is the parameter's own
// copy.
struct CodecDeleter {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameDeleter {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerDeleter {
  void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

using Format = std::unique_ptr<AVFormatContext, FormatDeleter>;
using Codec = std::unique_ptr<AVCodecContext, CodecDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;
using Scaler = std::unique_ptr<SwsContext, ScalerDeleter>;

std::string describe(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

// Returns the pointer unchanged so that an allocation can be wrapped in place. On null it throws
// before the surrounding reset runs, so the owner keeps what it had.
template <typename T>
T* allocated(T* object, const char* what) {
  if (object == nullptr) throw std::runtime_error(std::string("out of memory for the ") + what);
  return object;
}

const AVCodec* h264Encoder() {
  if (const AVCodec* x264 = avcodec_find_encoder_by_name(kPreferredVideoEncoder)) return x264;
  if (const AVCodec* other = avcodec_find_encoder(AV_CODEC_ID_H264)) return other;
  throw std::runtime_error("this FFmpeg has no H.264 encoder (install libavcodec with libx264)");
}

}  // namespace

// Owns all the FFmpeg state of one video. Members are released in reverse order, so the encoders
// go before the container. Destruction alone writes no trailer; finish does that.
struct VideoWriter::Encoder {
  Encoder(const std::string& outputPath, const VideoSettings& videoSettings);

  // Throws with the path and FFmpeg's reason when `result` reports an error.
  void check(int result, const char* what) const;
  void openVideo(const AVCodec* codec);
  void openAudio();
  AVStream* addStream(const AVCodecContext& codec);
  // Sends `frame` (nullptr: the end) to `codec` and writes every packet it has ready.
  void encode(AVCodecContext& codec, AVStream& stream, const AVFrame* frame);
  void encodeAudio(std::span<const float> samples);
  void finish();

  std::string path;
  VideoSettings settings;
  Format format;
  Codec video;
  Codec audio;
  // Both streams belong to `format` and are freed with it, hence the plain pointers.
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  Scaler scaler;
  Frame picture;
  Frame sound;
  Packet packet;
  std::vector<float> pendingAudio;  // less than one audio frame, waiting for the rest
  std::int64_t framesWritten = 0;
  std::int64_t samplesWritten = 0;
  bool finished = false;
};

VideoWriter::Encoder::Encoder(const std::string& outputPath, const VideoSettings& videoSettings)
    : path(outputPath), settings(videoSettings) {
  // 4:2:0 colour stores one chroma sample for each 2 x 2 block of pixels, hence the even sizes.
  if (settings.fps <= 0 || settings.width <= 0 || settings.height <= 0 || settings.width % 2 != 0 ||
      settings.height % 2 != 0 || settings.sampleRate <= 0) {
    throw std::invalid_argument("cannot write " + path +
                                ": the video needs a positive frame rate, " +
                                "an even width and height and a positive sample rate");
  }
  // The encoders' own progress chatter would bury the tool's messages; failures still come
  // back as exceptions with FFmpeg's reason.
  if (av_log_get_level() > AV_LOG_ERROR) av_log_set_level(AV_LOG_ERROR);
  AVFormatContext* rawFormat = nullptr;
  // Ownership passes to `format` after the check, since a failed call leaves the raw pointer null.
  check(avformat_alloc_output_context2(&rawFormat, nullptr, "mp4", path.c_str()),
        "set up the MP4 container");
  format.reset(rawFormat);
  packet.reset(allocated(av_packet_alloc(), "video packets"));
  // The encoders open before the file does, so a missing encoder throws before anything at `path`
  // is created or truncated.
  openVideo(h264Encoder());
  openAudio();
  check(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE), "open");
  // The muxer may replace the streams' time bases here, which is why encode rescales each packet.
  check(avformat_write_header(format.get(), nullptr), "write the header of");
}

// FFmpeg reports errors as negative numbers. Zero and positive results pass.
void VideoWriter::Encoder::check(int result, const char* what) const {
  if (result < 0)
    throw std::runtime_error("cannot " + std::string(what) + " " + path + ": " + describe(result));
}

// Call this after avcodec_open2: opening fills in the codec's header data, which the copied
// parameters must carry into the file.
AVStream* VideoWriter::Encoder::addStream(const AVCodecContext& codec) {
  AVStream* stream = allocated(avformat_new_stream(format.get(), nullptr), "video streams");
  check(avcodec_parameters_from_context(stream->codecpar, &codec), "describe the streams of");
  stream->time_base = codec.time_base;
  return stream;
}

void VideoWriter::Encoder::openVideo(const AVCodec* codec) {
  video.reset(allocated(avcodec_alloc_context3(codec), "the video encoder"));
  video->width = settings.width;
  video->height = settings.height;
  // One tick is one frame, so a picture's timestamp is simply its number.
  video->time_base = {1, settings.fps};
  video->framerate = {settings.fps, 1};
  // At 60 fps this allows at most 120 frames from one key frame to the next, which bounds how far
  // a player must decode after a seek.
  video->gop_size = settings.fps * kKeyFrameSeconds;
  video->pix_fmt = AV_PIX_FMT_YUV420P;
  // swscale converts with the BT.601 matrix in limited range; say so, so players match it.
  video->colorspace = AVCOL_SPC_SMPTE170M;
  video->color_primaries = AVCOL_PRI_SMPTE170M;
  video->color_trc = AVCOL_TRC_SMPTE170M;
  video->color_range = AVCOL_RANGE_MPEG;
  // MP4 keeps the codec's headers once in the file's header instead of repeating them in the
  // stream. The flag has to be set before the encoder opens.
  if (format->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // These are private options of this encoder. crf aims at a constant quality and lets the bit
  // rate vary, while the preset favours speed over file size.
  if (std::string(codec->name) == kPreferredVideoEncoder) {
    av_opt_set(video->priv_data, "preset", "veryfast", 0);
    av_opt_set(video->priv_data, "crf", "18", 0);
  } else {
    video->bit_rate = kFallbackVideoBitRate;
  }
  check(avcodec_open2(video.get(), codec, nullptr), "open the H.264 encoder for");
  videoStream = addStream(*video);
  videoStream->avg_frame_rate = video->framerate;

  // Point sampling keeps the edges of the show's big pixels sharp in the chroma planes too.
  scaler.reset(allocated(sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGB24,
                                        settings.width, settings.height, AV_PIX_FMT_YUV420P,
                                        SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr),
                         "the colour converter"));
  picture.reset(allocated(av_frame_alloc(), "video frames"));
  picture->format = video->pix_fmt;
  picture->width = settings.width;
  picture->height = settings.height;
  // The buffer's size follows from the format, width and height set above. Zero lets FFmpeg choose
  // the alignment.
  check(av_frame_get_buffer(picture.get(), 0), "allocate a video frame for");
}

void VideoWriter::Encoder::openAudio() {
  const AVCodec* codec = avcodec_find_encoder_by_name(kAudioEncoder);
  if (codec == nullptr) throw std::runtime_error("this FFmpeg has no AAC encoder");
  audio.reset(allocated(avcodec_alloc_context3(codec), "the audio encoder"));
  // Planar float with one channel means a single plane, so samples can be copied in without
  // conversion.
  audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
  audio->sample_rate = settings.sampleRate;
  av_channel_layout_default(&audio->ch_layout, 1);
  audio->bit_rate = kAudioBitRate;
  // One tick is one sample, matching the count in samplesWritten.
  audio->time_base = {1, settings.sampleRate};
  if (format->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  check(avcodec_open2(audio.get(), codec, nullptr), "open the AAC encoder for");
  audioStream = addStream(*audio);

  sound.reset(allocated(av_frame_alloc(), "audio frames"));
  sound->format = audio->sample_fmt;
  sound->sample_rate = audio->sample_rate;
  // The encoder sets frame_size when it opens, so this must follow avcodec_open2. FFmpeg's AAC
  // encoder uses 1024 samples.
  sound->nb_samples = audio->frame_size;
  check(av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout), "set up the sound of");
  check(av_frame_get_buffer(sound.get(), 0), "allocate an audio frame for");
  pendingAudio.reserve(static_cast<std::size_t>(audio->frame_size));
}

void VideoWriter::Encoder::encode(AVCodecContext& codec, AVStream& stream, const AVFrame* frame) {
  check(avcodec_send_frame(&codec, frame), "encode");
  // One frame may yield no packet or several. EAGAIN means the encoder wants more input, and EOF
  // that it is fully drained after the null frame.
  for (;;) {
    const int result = avcodec_receive_packet(&codec, packet.get());
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
    check(result, "encode");
    // Encoder ticks become stream ticks: frame 3 at 1/60 is 768 in a stream of 1/15360.
    av_packet_rescale_ts(packet.get(), codec.time_base, stream.time_base);
    packet->stream_index = stream.index;
    // The muxer holds packets back to order sound and picture by time. It takes over the packet's
    // data and leaves it blank, so the same packet can be filled again.
    check(av_interleaved_write_frame(format.get(), packet.get()), "write");
  }
}

// Sends `samples`, at most one frame of them, as the next audio frame; only the last frame
// may be short.
void VideoWriter::Encoder::encodeAudio(std::span<const float> samples) {
  // A frame made writable gets a buffer of its current length: always the full one.
  sound->nb_samples = audio->frame_size;
  // The encoder may still hold the previous frame's buffer. This makes a copy in that case, so the
  // new samples don't overwrite sound not yet encoded.
  check(av_frame_make_writable(sound.get()), "encode");
  sound->nb_samples = static_cast<int>(samples.size());
  std::copy(samples.begin(), samples.end(), reinterpret_cast<float*>(sound->data[0]));
  // The timestamp is the count before this frame: full frames of 1024 start at 0, 1024, 2048.
  sound->pts = samplesWritten;
  samplesWritten += static_cast<std::int64_t>(samples.size());
  encode(*audio, *audioStream, sound.get());
}

void VideoWriter::Encoder::finish() {
  // The leftover sound goes first, because an encoder takes no more input once it has been sent
  // the null frame.
  if (!pendingAudio.empty()) encodeAudio(pendingAudio);
  pendingAudio.clear();
  encode(*video, *videoStream, nullptr);
  encode(*audio, *audioStream, nullptr);
  // The trailer comes after both drains, as it indexes the packets written, and before the close,
  // as it still writes to the file.
  check(av_write_trailer(format.get()), "finish");
  check(avio_closep(&format->pb), "close");
  finished = true;
}

VideoWriter::VideoWriter(const std::string& path, const VideoSettings& settings)
    : encoder_(std::make_unique<Encoder>(path, settings)) {}

// Defined here, where Encoder is complete, because unique_ptr needs the full type to delete it.
VideoWriter::~VideoWriter() = default;

void VideoWriter::addFrame(const RgbImage& frame) {
  Encoder& e = *encoder_;
  if (e.finished) throw std::logic_error("frame added to the finished video " + e.path);
  // Rows must be packed at three bytes a pixel: a 4 x 2 picture has exactly 24 bytes. The scaler
  // reads by these sizes, so a shorter buffer would be read past its end.
  if (frame.width != e.settings.width || frame.height != e.settings.height ||
      frame.rgb.size() != static_cast<std::size_t>(frame.width) * frame.height * 3) {
    throw std::invalid_argument("a frame of " + std::to_string(frame.width) + " x " +
                                std::to_string(frame.height) + " does not fit the " +
                                std::to_string(e.settings.width) + " x " +
                                std::to_string(e.settings.height) + " video " + e.path);
  }
  // The encoder may keep earlier pictures while it looks ahead, so the shared buffer is copied if
  // still in use.
  e.check(av_frame_make_writable(e.picture.get()), "encode");
  const std::uint8_t* const source[] = {frame.rgb.data()};
  const int sourceStride[] = {frame.width * 3};
  sws_scale(e.scaler.get(), source, sourceStride, 0, frame.height, e.picture->data,
            e.picture->linesize);
  // The first picture gets timestamp 0, and each later one the next frame number.
  e.picture->pts = e.framesWritten++;
  e.encode(*e.video, *e.videoStream, e.picture.get());
}

// Accepts any number of samples and encodes full frames as they fill. With frames of 1024 and 1000
// samples waiting, 100 more complete one frame with 24 and leave 76 waiting.
void VideoWriter::addAudio(std::span<const float> samples) {
  Encoder& e = *encoder_;
  if (e.finished) throw std::logic_error("sound added to the finished video " + e.path);
  const auto frameSize = static_cast<std::size_t>(e.audio->frame_size);
  if (!e.pendingAudio.empty()) {
    const std::size_t taken = std::min(frameSize - e.pendingAudio.size(), samples.size());
    e.pendingAudio.insert(e.pendingAudio.end(), samples.begin(),
                          samples.begin() + static_cast<std::ptrdiff_t>(taken));
    samples = samples.subspan(taken);
    // Still short of a frame, so all the new samples were taken and nothing is left to encode.
    if (e.pendingAudio.size() < frameSize) return;
    e.encodeAudio(e.pendingAudio);
    e.pendingAudio.clear();
  }
  // Whole frames go straight from the caller's samples: 3000 with none waiting make two frames of
  // 1024 and leave 952.
  for (; samples.size() >= frameSize; samples = samples.subspan(frameSize)) {
    e.encodeAudio(samples.first(frameSize));
  }
  // pendingAudio is empty by now, so this stores just the remainder, which may be nothing.
  e.pendingAudio.assign(samples.begin(), samples.end());
}

void VideoWriter::finish() {
  // A repeated call after a completed finish does nothing, as the file is already closed.
  if (encoder_->finished) return;
  encoder_->finish();
}

}  // namespace turfo
