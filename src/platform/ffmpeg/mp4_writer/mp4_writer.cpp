/*
 * Encodes pictures and sound with FFmpeg and interleaves them into one MP4 file. The entry
 * function at the end opens a sink and hands it over only if everything started. Pictures are
 * converted to YUV and sent at once, while sound waits in per-channel queues until a whole encoder
 * block is there. Both paths end in Send, which moves finished packets into the container through
 * one shared packet. Finish empties the queues and encoders, then writes the trailer, and no frame
 * or sound is accepted after it.
 */
#include "platform/ffmpeg/mp4_video_sink.h"
#include "platform/ffmpeg/mp4_writer_entry.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

namespace jig {
namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// FFmpeg's free functions take the address of a pointer in order to null it. Here they null only
// the parameter's copy, which is enough because unique_ptr drops its own.
struct CodecContextFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsFree {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};

class Mp4VideoSink final : public VideoSink {
 public:
  // Finishes a recording its owner did not, though an error is then lost. Finish nulls
  // container->pb when it closes the file, so the close here runs only if the file is still open.
  ~Mp4VideoSink() override {
    Finish();
    if (container) {
      if (container->pb && !(container->oformat->flags & AVFMT_NOFILE)) avio_closep(&container->pb);
      avformat_free_context(container);
    }
  }

  std::optional<std::string> Open(const std::string& path, const VideoFormat& f, const Mp4Options& o);
  std::optional<std::string> WriteVideo(const VideoFrameView& frame, int64_t index) override;
  std::optional<std::string> WriteAudio(std::span<const int16_t> samples) override;
  std::optional<std::string> Finish() override;

 private:
  // A null frame tells the encoder that no more input comes and drains what it still holds.
  std::optional<std::string> Send(AVCodecContext* codec, AVStream* stream, const AVFrame* frame);
  std::optional<std::string> SendAudioBlocks(bool flushing);

  VideoFormat format;
  AVFormatContext* container = nullptr;
  std::unique_ptr<AVCodecContext, CodecContextFree> video;
  std::unique_ptr<AVCodecContext, CodecContextFree> audio;
  // Both streams belong to the container and are freed with it.
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  std::unique_ptr<AVFrame, FrameFree> picture;
  std::unique_ptr<AVFrame, FrameFree> sound;
  std::unique_ptr<AVPacket, PacketFree> packet;
  std::unique_ptr<SwsContext, SwsFree> scaler;
  // All channels grow and shrink together, so the length of pending[0] stands for every channel.
  std::vector<std::vector<float>> pending;  // per channel, samples not yet in a full AAC block
  // Samples per channel sent so far, which is also the next block's time stamp, as the audio time
  // base is one sample.
  int64_t audioPts = 0;
  // av_write_trailer may only follow a successful header, so Finish checks this first.
  bool headerWritten = false;
  bool finished = false;
  std::optional<std::string> finishError;
};

std::optional<std::string> Mp4VideoSink::Open(const std::string& path, const VideoFormat& f, const Mp4Options& o) {
  format = f;
  // FFmpeg's statistics and notes would bury the game's own log; its errors come back as values.
  av_log_set_level(AV_LOG_ERROR);
  // 4:2:0 stores one colour sample for each 2 x 2 pixels, so a size such as 541 x 960 is refused.
  if (format.size.x < 2 || format.size.y < 2 || format.size.x % 2 || format.size.y % 2)
    return "the video size must be even, got " + std::to_string(format.size.x) + " x " + std::to_string(format.size.y);
  if (format.fps <= 0) return std::string("the frame rate must be positive");

  // Encoders first: a missing one must not leave an empty file behind.
  const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
  if (!h264) return std::string("this FFmpeg has no H.264 encoder (libavcodec was built without libx264)");
  const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (!aac) return std::string("this FFmpeg has no AAC encoder");

  if (int r = avformat_alloc_output_context2(&container, nullptr, "mp4", path.c_str()); r < 0 || !container)
    return "cannot make an MP4 file: " + AvError(r);

  video.reset(avcodec_alloc_context3(h264));
  if (!video) return std::string("out of memory for the video encoder");
  video->width = format.size.x;
  video->height = format.size.y;
  video->time_base = AVRational{1, format.fps};
  video->framerate = AVRational{format.fps, 1};
  video->pix_fmt = AV_PIX_FMT_YUV420P;
  video->gop_size = format.fps * 2;  // a key frame every two seconds: advert tools cut anywhere
  // swscale's default RGB to YUV matrix is BT.601 in the limited range: say so, or players guess.
  video->colorspace = AVCOL_SPC_SMPTE170M;
  video->color_primaries = AVCOL_PRI_BT709;
  video->color_trc = AVCOL_TRC_IEC61966_2_1;
  video->color_range = AVCOL_RANGE_MPEG;
  // MP4 keeps the encoder's set-up data in the file's header rather than in the stream. The flag
  // has to be set before avcodec_open2, which produces that data.
  if (container->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  av_opt_set(video->priv_data, "preset", o.preset.c_str(), 0);
  av_opt_set(video->priv_data, "crf", std::to_string(o.crf).c_str(), 0);
  if (int r = avcodec_open2(video.get(), h264, nullptr); r < 0) return "cannot start the H.264 encoder: " + AvError(r);

  audio.reset(avcodec_alloc_context3(aac));
  if (!audio) return std::string("out of memory for the audio encoder");
  // Planar float: each channel has a plane of its own, the same shape as the pending queues.
  audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
  audio->sample_rate = format.audioRate;
  av_channel_layout_default(&audio->ch_layout, format.audioChannels);
  audio->bit_rate = o.audioBitRate;
  audio->time_base = AVRational{1, format.audioRate};
  if (container->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (int r = avcodec_open2(audio.get(), aac, nullptr); r < 0) return "cannot start the AAC encoder: " + AvError(r);

  videoStream = avformat_new_stream(container, nullptr);
  audioStream = avformat_new_stream(container, nullptr);
  if (!videoStream || !audioStream) return std::string("out of memory for the MP4 streams");
  // Copied only after both encoders are open, because opening fills in the set-up data the header
  // needs.
  avcodec_parameters_from_context(videoStream->codecpar, video.get());
  avcodec_parameters_from_context(audioStream->codecpar, audio.get());
  // Only a wish: avformat_write_header may choose another time base, which is why Send rescales
  // every packet.
  videoStream->time_base = video->time_base;
  videoStream->avg_frame_rate = video->framerate;
  audioStream->time_base = audio->time_base;

  // FFmpeg reads a name as a URL ("http:", "pipe:", "concat:"…): this one is a local file, always.
  const std::string url = "file:" + path;
  AVDictionary* ioOptions = nullptr;
  av_dict_set(&ioOptions, "protocol_whitelist", "file", 0);
  const int opened = avio_open2(&container->pb, url.c_str(), AVIO_FLAG_WRITE, nullptr, &ioOptions);
  av_dict_free(&ioOptions);
  if (opened < 0) return "cannot write " + path + ": " + AvError(opened);
  AVDictionary* muxOptions = nullptr;
  av_dict_set(&muxOptions, "movflags", "+faststart", 0);
  const int header = avformat_write_header(container, &muxOptions);
  av_dict_free(&muxOptions);
  // The file already exists here, so it is closed and removed to leave no stub. The error_code
  // form of remove does not throw on a failed deletion, and the caller still gets the header's
  // error.
  if (header < 0) {
    avio_closep(&container->pb);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return "cannot start the MP4 file " + path + ": " + AvError(header);
  }
  headerWritten = true;

  picture.reset(av_frame_alloc());
  sound.reset(av_frame_alloc());
  packet.reset(av_packet_alloc());
  if (!picture || !sound || !packet) return std::string("out of memory for the encoders' frames");
  picture->format = video->pix_fmt;
  picture->width = video->width;
  picture->height = video->height;
  if (int r = av_frame_get_buffer(picture.get(), 0); r < 0) return "out of memory for a video frame: " + AvError(r);
  // One empty queue per channel; WriteAudio takes its channel count from here.
  pending.assign(format.audioChannels, {});
  return std::nullopt;
}

// One frame in may give no packet or several, since encoders hold frames back. The loop therefore
// reads until EAGAIN (more input needed) or EOF (fully drained), and both count as success.
std::optional<std::string> Mp4VideoSink::Send(AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
  if (int r = avcodec_send_frame(codec, frame); r < 0 && !(frame == nullptr && r == AVERROR_EOF))
    return "encoding failed: " + AvError(r);
  for (;;) {
    const int r = avcodec_receive_packet(codec, packet.get());
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return std::nullopt;
    if (r < 0) return "encoding failed: " + AvError(r);
    // From the encoder's clock to the stream's: at 30 frames a second, picture 45 has stamp 45 in
    // units of 1/30; in a stream counting 1/15360 it becomes 45 * 512 = 23040, still 1.5 seconds.
    av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    // Takes over the packet's data and leaves the packet blank, so the next round can use it
    // again.
    if (int w = av_interleaved_write_frame(container, packet.get()); w < 0)
      return "writing the video file failed: " + AvError(w);
  }
}

// The index is the picture's time in units of 1/fps and must rise from call to call. A skipped
// index leaves the picture before it on show for longer.
std::optional<std::string> Mp4VideoSink::WriteVideo(const VideoFrameView& frame, int64_t index) {
  if (finished) return std::string("the recording is already finished");
  if (!frame.pixels || frame.size.x <= 0 || frame.size.y <= 0) return std::string("an empty frame");
  // A frame one pixel larger than the video (an odd window size) is cropped; anything else scaled.
  const bool crop = frame.size.x - format.size.x >= 0 && frame.size.x - format.size.x <= 1 &&
                    frame.size.y - format.size.y >= 0 && frame.size.y - format.size.y <= 1;
  const Vec2i from = crop ? format.size : frame.size;
  // Reuses the converter while the sizes stay the same, otherwise frees it and makes another. The
  // old pointer must be released first, or reset would free it a second time.
  scaler.reset(sws_getCachedContext(scaler.release(), from.x, from.y, AV_PIX_FMT_RGBA, format.size.x, format.size.y,
                                    AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!scaler) return std::string("cannot convert the frame's colours");
  // The encoder may still refer to the buffers of earlier pictures. This gives the frame fresh
  // ones in that case, so the new pixels do not overwrite a picture waiting to be encoded.
  if (int r = av_frame_make_writable(picture.get()); r < 0) return "out of memory for a video frame: " + AvError(r);
  // The stride follows the frame's full width even when cropping. For a 541 x 961 frame it is 541
  // * 4 = 2164 bytes; bottom-up reading starts at row 960 and, with 960 rows taken, stops at row
  // 1, leaving out the bottom row.
  const int stride = frame.size.x * static_cast<int>(sizeof(Rgba8));
  const auto* bytes = reinterpret_cast<const uint8_t*>(frame.pixels);
  // GL rows run bottom-up: start at the top row and walk backwards. A crop keeps the top left.
  const uint8_t* top = frame.bottomUp ? bytes + static_cast<ptrdiff_t>(frame.size.y - 1) * stride : bytes;
  const uint8_t* planes[1] = {top};
  const int strides[1] = {frame.bottomUp ? -stride : stride};
  sws_scale(scaler.get(), planes, strides, 0, from.y, picture->data, picture->linesize);
  picture->pts = index;
  return Send(video.get(), videoStream, picture.get());
}

// Sends whole blocks and keeps the rest: with a block of 1024, 1500 waiting samples give one block
// and leave 476. When flushing, those 476 go out too, either as a short block or filled up with
// 548 zeros if the encoder takes only full ones.
std::optional<std::string> Mp4VideoSink::SendAudioBlocks(bool flushing) {
  // A frame_size of 0 means the encoder takes any length, so a usual block size is used.
  const int block = audio->frame_size > 0 ? audio->frame_size : 1024;
  const bool smallLast = audio->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME;
  while (!pending.empty() && (pending[0].size() >= static_cast<size_t>(block) || (flushing && !pending[0].empty()))) {
    const int count = std::min<int>(block, static_cast<int>(pending[0].size()));
    const int samples = flushing && !smallLast ? block : count;
    // Drops the last block's buffer, which the encoder may still hold. It also clears the frame's
    // fields, so format, rate, length and layout are set anew each round before the buffer is
    // allocated from them.
    av_frame_unref(sound.get());
    sound->format = audio->sample_fmt;
    sound->sample_rate = audio->sample_rate;
    sound->nb_samples = samples;
    av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
    if (int r = av_frame_get_buffer(sound.get(), 0); r < 0) return "out of memory for sound: " + AvError(r);
    for (size_t c = 0; c < pending.size(); ++c) {
      auto* out = reinterpret_cast<float*>(sound->data[c]);
      std::copy_n(pending[c].begin(), count, out);
      std::fill(out + count, out + samples, 0.0f);
      pending[c].erase(pending[c].begin(), pending[c].begin() + count);
    }
    sound->pts = audioPts;
    audioPts += samples;
    if (auto problem = Send(audio.get(), audioStream, sound.get())) return problem;
  }
  return std::nullopt;
}

// Splits interleaved samples into the channel queues. An incomplete last group is dropped to keep
// the queues equally long: five stereo samples give two per channel, and the fifth is ignored.
std::optional<std::string> Mp4VideoSink::WriteAudio(std::span<const int16_t> samples) {
  if (finished) return std::string("the recording is already finished");
  const size_t channels = pending.size();
  if (channels == 0) return std::nullopt;
  for (size_t i = 0; i + channels <= samples.size(); i += channels) {
    // Dividing by 32768 maps -32768 to exactly -1.0 and 32767 to just below 1.0.
    for (size_t c = 0; c < channels; ++c) pending[c].push_back(samples[i + c] / 32768.0f);
  }
  return SendAudioBlocks(false);
}

// Only the first call does the work; later ones, the destructor's included, return its outcome.
// The order matters: leftover sound must reach its encoder before that is drained, and both
// encoders must be empty before the trailer. Later steps still run after a failure, and the first
// problem is the one reported.
std::optional<std::string> Mp4VideoSink::Finish() {
  if (finished) return finishError;
  finished = true;
  if (!headerWritten) return finishError;
  std::optional<std::string> problem = SendAudioBlocks(true);
  if (auto p = Send(video.get(), videoStream, nullptr); p && !problem) problem = p;
  if (auto p = Send(audio.get(), audioStream, nullptr); p && !problem) problem = p;
  // The trailer is what makes the file playable: write it even after an encoding error.
  if (int r = av_write_trailer(container); r < 0 && !problem)
    problem = "completing the video file failed: " + AvError(r);
  if (int r = avio_closep(&container->pb); r < 0 && !problem) problem = "closing the video file failed: " + AvError(r);
  finishError = problem;
  return finishError;
}

}  // namespace

}  // namespace jig

// The caller gets either a fully opened sink or an error text. On failure `out` is left untouched,
// which is how the caller tells the two apart.
void JigswapOpenMp4(const std::string& path, const jig::VideoFormat& format, const jig::Mp4Options& options,
                    std::unique_ptr<jig::VideoSink>& out, std::string& error) {
  auto sink = std::make_unique<jig::Mp4VideoSink>();
  if (auto problem = sink->Open(path, format, options)) {
    error = *problem;
    return;
  }
  out = std::move(sink);
}
