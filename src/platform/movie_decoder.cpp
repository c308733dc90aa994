// The video stream of a movie through libavformat, libavcodec and libswscale.
#include "platform/movie_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/movie_container.h"

namespace {

// A damaged file can claim any time stamps: a frame never starts more than this after the previous one ends.
constexpr int64_t kMaxFrameGapMs = 5000;
constexpr int64_t kFallbackFrameMs = 40;
// Packets read for one frame before the video counts as ended: a long run of undecodable packets ends it.
constexpr int kMaxPacketsPerFrame = 4096;

}  // namespace

struct MovieDecoder {
  std::string path;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  int stream = -1;
  AVPacket* packet = nullptr;
  AVFrame* pending = nullptr;
  AVFrame* shown = nullptr;
  bool hasShown = false;
  bool draining = false;  // the end of the file was reached; the decoder gives out what it still holds
  bool ended = false;
  int64_t originPts = AV_NOPTS_VALUE;
  bool anyFrame = false;
  int64_t lastTimeMs = 0;
  int64_t lastDurationMs = 0;
  SwsContext* scaler = nullptr;
  std::vector<uint8_t> scratch;  // the converted frame, top row first
};

namespace {

void CloseStreams(MovieDecoder& d) {
  avcodec_free_context(&d.codec);
  CloseMovieContainer(d.format);
  d.stream = -1;
}

// Opens the container and the video decoder into d; the library's result code.
int OpenStreams(MovieDecoder& d) {
  int result = OpenMovieContainer(d.path, d.format);
  if (result < 0) return result;
  result = OpenBestMovieStream(d.format, AVMEDIA_TYPE_VIDEO, d.codec);
  if (result < 0) {
    CloseStreams(d);
    return result;
  }
  d.stream = result;
  d.draining = d.ended = false;
  return 0;
}

int64_t MillisecondsOf(int64_t ticks, AVRational base) {
  if (base.num <= 0 || base.den <= 0) return -1;
  int64_t ms = av_rescale_q(ticks, base, AVRational{1, 1000});
  return ms < 0 ? -1 : ms;  // the rescale gives INT64_MIN when the result does not fit
}

int64_t NominalFrameMs(const AVStream* s) {
  for (AVRational rate : {s->avg_frame_rate, s->r_frame_rate}) {
    if (rate.num > 0 && rate.den > 0) return av_rescale(1000, rate.den, rate.num);
  }
  return kFallbackFrameMs;
}

int64_t FrameDurationTicks(const AVFrame* f) {
#if LIBAVUTIL_VERSION_MAJOR >= 58
  return f->duration;
#else
  return f->pkt_duration;
#endif
}

// The frame's place on the movie's clock, kept in order and within reach of the frame before.
void TimeFrame(MovieDecoder& d, int64_t& timeMs, int64_t& durationMs) {
  const AVStream* s = d.format->streams[d.stream];
  const int64_t floor = d.anyFrame ? d.lastTimeMs : 0;
  const int64_t ceiling = (d.anyFrame ? d.lastTimeMs + d.lastDurationMs : 0) + kMaxFrameGapMs;
  int64_t t = d.anyFrame ? d.lastTimeMs + d.lastDurationMs : 0;
  const int64_t pts = d.pending->best_effort_timestamp;
  if (pts != AV_NOPTS_VALUE) {
    if (d.originPts == AV_NOPTS_VALUE) {
      d.originPts = s->start_time != AV_NOPTS_VALUE && s->start_time <= pts ? s->start_time : pts;
    }
    int64_t ticks = 0;
    if (pts <= d.originPts) t = floor;
    else if (__builtin_sub_overflow(pts, d.originPts, &ticks)) t = ceiling;
    else {
      int64_t ms = MillisecondsOf(ticks, s->time_base);
      t = ms < 0 ? ceiling : ms;
    }
  }
  timeMs = std::clamp(t, floor, ceiling);
  int64_t length = MillisecondsOf(FrameDurationTicks(d.pending), s->time_base);
  if (length <= 0) length = NominalFrameMs(s);
  durationMs = std::clamp<int64_t>(length, 1, kMaxFrameGapMs);
  d.anyFrame = true;
  d.lastTimeMs = timeMs;
  d.lastDurationMs = durationMs;
}

}  // namespace

MovieOpenResult OpenMovieDecoder(const std::string& path, MovieDecoder*& decoder, std::string& errorText) {
  decoder = nullptr;
  auto* d = new MovieDecoder;
  d->path = path;
  d->packet = av_packet_alloc();
  d->pending = av_frame_alloc();
  d->shown = av_frame_alloc();
  if (!d->packet || !d->pending || !d->shown) {
    CloseMovieDecoder(d);
    errorText = MovieErrorText(AVERROR(ENOMEM));
    return MovieOpenResult::NoPlayer;
  }
  int result = OpenStreams(*d);
  if (result < 0) {
    const bool containerOpened = result == AVERROR_STREAM_NOT_FOUND || result == AVERROR_DECODER_NOT_FOUND;
    errorText = MovieErrorText(result);
    CloseMovieDecoder(d);
    if (result == AVERROR(ENOMEM)) return MovieOpenResult::NoPlayer;
    return containerOpened ? MovieOpenResult::NoVideo : MovieOpenResult::Unreadable;
  }
  decoder = d;
  return MovieOpenResult::Opened;
}

void CloseMovieDecoder(MovieDecoder* d) {
  if (!d) return;
  CloseStreams(*d);
  av_packet_free(&d->packet);
  av_frame_free(&d->pending);
  av_frame_free(&d->shown);
  sws_freeContext(d->scaler);
  delete d;
}

bool DecodeMovieFrame(MovieDecoder* d, int64_t& timeMs, int64_t& durationMs) {
  if (!d || d->ended || !d->codec) return false;
  for (int packets = 0; packets < kMaxPacketsPerFrame; ++packets) {
    int result = avcodec_receive_frame(d->codec, d->pending);
    if (result == 0) {
      TimeFrame(*d, timeMs, durationMs);
      return true;
    }
    if (result != AVERROR(EAGAIN) || d->draining) break;  // the end, or a decoder that cannot go on
    result = av_read_frame(d->format, d->packet);
    if (result < 0) {
      d->draining = true;
      avcodec_send_packet(d->codec, nullptr);
      continue;
    }
    // A packet the decoder refuses is passed over; the ones after it may still decode.
    if (d->packet->stream_index == d->stream) avcodec_send_packet(d->codec, d->packet);
    av_packet_unref(d->packet);
  }
  d->ended = true;
  return false;
}

void AcceptMovieFrame(MovieDecoder* d) {
  if (!d) return;
  av_frame_unref(d->shown);
  av_frame_move_ref(d->shown, d->pending);
  d->hasShown = true;
}

bool ConvertMovieFrame(MovieDecoder* d, uint8_t* bgrBottomUp, int width, int height, int stride) {
  if (!d || !d->hasShown || width <= 0 || height <= 0 || stride < width * 3) return false;
  const AVFrame* f = d->shown;
  if (f->width <= 0 || f->height <= 0 || f->format < 0) return false;
  d->scaler = sws_getCachedContext(d->scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), width,
                                   height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!d->scaler) return false;
  // Rows aligned for the scaler's vector code, with room behind the last one.
  const int scratchStride = (width * 3 + 63) & ~63;
  d->scratch.resize(static_cast<size_t>(scratchStride) * (height + 1));
  uint8_t* planes[4] = {d->scratch.data(), nullptr, nullptr, nullptr};
  int strides[4] = {scratchStride, 0, 0, 0};
  if (sws_scale(d->scaler, f->data, f->linesize, 0, f->height, planes, strides) != height) return false;
  for (int row = 0; row < height; ++row) {
    std::memcpy(bgrBottomUp + static_cast<size_t>(height - 1 - row) * stride,
                d->scratch.data() + static_cast<size_t>(row) * scratchStride, static_cast<size_t>(width) * 3);
  }
  return true;
}

bool RewindMovieDecoder(MovieDecoder* d) {
  if (!d || !d->format) return false;
  d->anyFrame = false;
  d->lastTimeMs = d->lastDurationMs = 0;
  if (SeekMovieContainerToStart(d->format, d->stream)) {
    avcodec_flush_buffers(d->codec);
    d->draining = d->ended = false;
    return true;
  }
  CloseStreams(*d);
  d->originPts = AV_NOPTS_VALUE;
  if (OpenStreams(*d) == 0) return true;
  d->ended = true;
  return false;
}
