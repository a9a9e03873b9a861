/*
 * Boils a recorded file down to numbers a test can compare, plus its last picture. Sizes, lengths
 * and the sample rate come from the stream headers, while frame count, picture change and loudness
 * come from decoded data. Packets go from the demuxer to one of two decoders, and a shared drain
 * step adds every finished frame to the running totals. Both decoders are flushed before the last
 * picture is built.
 */
#include "support/video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdlib>

namespace jig::test {

// Opens and decodes the whole file with libavformat and libavcodec, as a player would.
VideoFile ReadVideoFile(const std::string& path) {
  VideoFile v;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
    v.error = "cannot open " + path;
    return v;
  }
  avformat_find_stream_info(format, nullptr);
  // A negative index means the file has no such stream. Missing video ends the read with an error;
  // missing audio only leaves the audio fields at their defaults.
  const int vi = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const int ai = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (vi < 0) {
    v.error = "no video stream";
    avformat_close_input(&format);
    return v;
  }
  AVCodecContext* decoders[2] = {nullptr, nullptr};
  for (int k = 0; k < 2; ++k) {
    const int index = k == 0 ? vi : ai;
    if (index < 0) continue;
    const AVCodecParameters* par = format->streams[index]->codecpar;
    decoders[k] = avcodec_alloc_context3(avcodec_find_decoder(par->codec_id));
    avcodec_parameters_to_context(decoders[k], par);
    avcodec_open2(decoders[k], avcodec_find_decoder(par->codec_id), nullptr);
  }
  v.width = format->streams[vi]->codecpar->width;
  v.height = format->streams[vi]->codecpar->height;
  // Durations count time base ticks: 180000 ticks of 1/90000 s give 2 s.
  v.videoSeconds = format->streams[vi]->duration * av_q2d(format->streams[vi]->time_base);
  if (ai >= 0) {
    v.hasAac = format->streams[ai]->codecpar->codec_id == AV_CODEC_ID_AAC;
    v.audioRate = format->streams[ai]->codecpar->sample_rate;
    v.audioSeconds = format->streams[ai]->duration * av_q2d(format->streams[ai]->time_base);
  }
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  double sum = 0;
  int count = 0;
  int lastWidth = 0, lastHeight = 0;
  // Every 97th pixel: a prime step, so the samples do not line up in columns.
  constexpr size_t kSampleStep = 97;
  std::vector<Rgba8> previousSamples, samples;
  // One picture buffer and one converter for the whole file: a fresh 8 MB buffer a frame costs more
  // than decoding under the sanitizers. swscale writes whole vectors: room beyond the last row.
  std::vector<Rgba8> rgba;
  SwsContext* sws = nullptr;
  // One packet may yield no frame or several, so this loops until the decoder has nothing ready.
  // The totals live outside because a loudness window spans several audio frames.
  auto drain = [&](int k) {
    while (avcodec_receive_frame(decoders[k], frame) == 0) {
      if (k == 0) {
        ++v.videoFrames;
        const size_t pixels = static_cast<size_t>(frame->width) * frame->height;
        if (rgba.size() != pixels + 64) rgba.assign(pixels + 64, Rgba8{});
        sws = sws_getCachedContext(sws, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                   frame->width, frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr,
                                   nullptr);
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(rgba.data())};
        const int stride[1] = {frame->width * 4};
        sws_scale(sws, frame->data, frame->linesize, 0, frame->height, out, stride);
        samples.clear();
        for (size_t i = 0; i < pixels; i += kSampleStep) samples.push_back(rgba[i]);
        if (!previousSamples.empty()) {
          double difference = 0;
          for (size_t i = 0; i < samples.size(); ++i) {
            difference += std::abs(samples[i].r - previousSamples[i].r) + std::abs(samples[i].g - previousSamples[i].g) +
                          std::abs(samples[i].b - previousSamples[i].b);
          }
          // Averaged over three channels: if only red moves, by 30 in every sample, the entry is
          // 10. The first frame has no predecessor, so there is one entry fewer than frames.
          v.frameChange.push_back(static_cast<float>(difference / (3.0 * static_cast<double>(samples.size()))));
        }
        std::swap(previousSamples, samples);
        lastWidth = frame->width;
        lastHeight = frame->height;
      } else {
        const auto* left = reinterpret_cast<const float*>(frame->data[0]);  // AAC decodes to planar float
        for (int i = 0; i < frame->nb_samples; ++i) {
          sum += left[i] * left[i];
          // At 44100 Hz a window closes after 4410 samples; a shorter rest at the end of the track
          // adds no entry.
          if (++count == v.audioRate / 10) {
            v.loudness.push_back(std::sqrt(sum / count));
            sum = 0;
            count = 0;
          }
        }
      }
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    const int k = packet->stream_index == vi ? 0 : packet->stream_index == ai ? 1 : -1;
    if (k >= 0 && decoders[k]) {
      avcodec_send_packet(decoders[k], packet);
      drain(k);
    }
    av_packet_unref(packet);
  }
  // A null packet starts the flush: the decoder hands out frames it still held back. Without it
  // the count could fall short and the last picture be an earlier one.
  for (int k = 0; k < 2; ++k) {
    if (!decoders[k]) continue;
    avcodec_send_packet(decoders[k], nullptr);
    drain(k);
    avcodec_free_context(&decoders[k]);
  }
  sws_freeContext(sws);
  if (v.videoFrames > 0) {
    // The buffer still holds the last converted picture; the resize cuts off the 64 spare pixels
    // so the size matches width times height.
    rgba.resize(static_cast<size_t>(lastWidth) * lastHeight);
    v.lastFrame = Texture(lastWidth, lastHeight, std::move(rgba));
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avformat_close_input(&format);
  return v;
}

}  // namespace jig::test
