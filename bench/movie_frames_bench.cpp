// Time a movie frame costs: decoding an MPEG-1 frame of 640 x 480, converting it for the screen (at its own size
// and stretched to 800 x 600), and the nearest-pixel stretch that fits a frame to a rectangle past the screen.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/screen_overlay.h"
#include "platform/movie_decoder.h"

namespace {

constexpr int kWidth = 640, kHeight = 480, kFrames = 60;

std::string moviePath;  // made by the first benchmark that needs it, removed at exit

// Two seconds of a moving gradient at 30 frames a second, a key frame every 15.
std::string EncodedMovie() {
  // A reference to the global: the assignment at the end is what lets later calls return early.
  // Until then an early return hands back an empty name.
  std::string& path = moviePath;
  if (!path.empty()) return path;
  char name[] = "/tmp/quorin-movie-bench-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) return path;
  // Only the unique name is needed; avio_open opens the file again by that name.
  close(fd);
  av_log_set_level(AV_LOG_ERROR);
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
  AVFormatContext* out = nullptr;
  if (!codec || avformat_alloc_output_context2(&out, nullptr, "mpeg", name) < 0) return path;
  AVStream* stream = avformat_new_stream(out, nullptr);
  AVCodecContext* c = avcodec_alloc_context3(codec);
  c->width = kWidth;
  c->height = kHeight;
  c->time_base = {1, 30};
  c->framerate = {30, 1};
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->gop_size = 15;
  c->bit_rate = 4000000;
  avcodec_open2(c, codec, nullptr);
  avcodec_parameters_from_context(stream->codecpar, c);
  // This is only a request: writing the header may put another time base into the stream, which is
  // why drain rescales each packet's timestamps.
  stream->time_base = c->time_base;
  avio_open(&out->pb, name, AVIO_FLAG_WRITE);
  if (avformat_write_header(out, nullptr) < 0) return path;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  // Writes out the packets that are ready. The loop ends when the encoder wants another frame or,
  // after the flush, has nothing left.
  auto drain = [&] {
    while (avcodec_receive_packet(c, packet) == 0) {
      av_packet_rescale_ts(packet, c->time_base, stream->time_base);
      packet->stream_index = stream->index;
      av_interleaved_write_frame(out, packet);
    }
  };
  for (int i = 0; i < kFrames; ++i) {
    frame->format = c->pix_fmt;
    frame->width = kWidth;
    frame->height = kHeight;
    av_frame_get_buffer(frame, 0);
    for (int y = 0; y < kHeight; ++y) {
      // The sum wraps at 256. Each frame adds 4, so the pixel at the top left goes 0, 4, 8 and the
      // diagonal bands move steadily.
      for (int x = 0; x < kWidth; ++x) frame->data[0][y * frame->linesize[0] + x] = static_cast<uint8_t>(x + y + 4 * i);
    }
    // In 4:2:0 the two colour planes have half the width and height, here 320 x 240. Their pattern
    // does not depend on i, so only the brightness moves.
    for (int p = 1; p < 3; ++p) {
      for (int y = 0; y < kHeight / 2; ++y) {
        uint8_t* row = frame->data[p] + y * frame->linesize[p];
        for (int x = 0; x < kWidth / 2; ++x) row[x] = static_cast<uint8_t>(p * x - y);
      }
    }
    frame->pts = i;
    avcodec_send_frame(c, frame);
    // Drops this function's reference to the buffer; the next turn allocates a new one, since the
    // encoder may still hold the old frame.
    av_frame_unref(frame);
    drain();
  }
  // A null frame tells the encoder that the input is over, so frames it held back come out before
  // the trailer is written.
  avcodec_send_frame(c, nullptr);
  drain();
  av_write_trailer(out);
  avio_closep(&out->pb);
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&c);
  avformat_free_context(out);
  path = name;
  // Registered after moviePath was constructed, so the handler runs before the string is
  // destroyed.
  std::atexit([] { std::remove(moviePath.c_str()); });
  return path;
}

// Decodes, takes and converts every frame, starting again at the end; `width` x `height` is the conversion size.
void DecodeAndConvert(benchmark::State& state, int width, int height, bool convert) {
  MovieDecoder* d = nullptr;
  std::string why;
  if (OpenMovieDecoder(EncodedMovie(), d, why) != MovieOpenResult::Opened) {
    state.SkipWithError(("no movie: " + why).c_str());
    return;
  }
  // Rows are padded to a multiple of 4 bytes: 640 pixels take 1920 and need no padding, while 641
  // would take 1923 and be padded to 1924.
  const int stride = (width * 3 + 3) & ~3;
  std::vector<uint8_t> bits(static_cast<size_t>(stride) * height);
  int64_t time = 0, duration = 0;
  for (auto _ : state) {
    // When no frame is left, the movie is rewound and its first frame decoded within the same
    // iteration, so the timing includes the cost of the restart.
    if (!DecodeMovieFrame(d, time, duration)) {
      RewindMovieDecoder(d);
      DecodeMovieFrame(d, time, duration);
    }
    AcceptMovieFrame(d);
    // Without the conversion an iteration only decodes and accepts, so the difference between the
    // 640 x 480 benchmarks is the price of converting.
    if (convert) ConvertMovieFrame(d, bits.data(), width, height, stride);
    benchmark::DoNotOptimize(bits.data());
  }
  state.SetItemsProcessed(state.iterations());
  CloseMovieDecoder(d);
}

void BM_DecodeFrame640x480(benchmark::State& state) { DecodeAndConvert(state, kWidth, kHeight, false); }
void BM_DecodeAndConvertFrame640x480(benchmark::State& state) { DecodeAndConvert(state, kWidth, kHeight, true); }
void BM_DecodeAndConvertFrameTo800x600(benchmark::State& state) { DecodeAndConvert(state, 800, 600, true); }

void BM_StretchFrameIntoTheScreen(benchmark::State& state) {
  DibImage frame, screen;
  frame.Create(1000, 750, 24);
  screen.Create(kWidth, kHeight, 24);
  for (auto _ : state) {
    // The offsets centre the rectangle: (640 - 1000) / 2 is -180 and (480 - 750) / 2 is -135, so
    // it overhangs the screen on all four sides.
    BlitStretchedNearest(frame, screen, -180, -135, 1000, 750);
    benchmark::DoNotOptimize(screen.bits);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_DecodeFrame640x480);
BENCHMARK(BM_DecodeAndConvertFrame640x480);
BENCHMARK(BM_DecodeAndConvertFrameTo800x600);
BENCHMARK(BM_StretchFrameIntoTheScreen);

}  // namespace

BENCHMARK_MAIN();
