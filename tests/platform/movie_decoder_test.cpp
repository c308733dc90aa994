// The movie decoders: frames, times and pictures of movies made in the test (uncompressed AVI written byte by
// byte, MPEG-1 encoded with the video library), the sound track, and files that are empty, foreign or cut.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/movie_decoder.h"
#include "platform/sound_decoder.h"
#include "support/game_fixture.h"
#include "support/movie_files.h"

namespace {

// Makes movie files in a game folder, opens them through the movie and sound decoders and compares
// what comes out with what was put in. A picture takes three calls: DecodeMovieFrame finds the
// next frame with its times, AcceptMovieFrame makes it the one shown, and ConvertMovieFrame writes
// that one out at the size asked for. DecodeAll wraps the first two and ShownPixel the third, so a
// pixel read after DecodeAll belongs to the last frame it took.
struct Frame {
  int64_t timeMs = 0, durationMs = 0;
};

// Every frame of the file, converted at width x height (bottom-up rows), up to `limit` frames.
std::vector<Frame> DecodeAll(MovieDecoder* d, int limit = 1000) {
  std::vector<Frame> frames;
  Frame f;
  while (static_cast<int>(frames.size()) < limit && DecodeMovieFrame(d, f.timeMs, f.durationMs)) {
    AcceptMovieFrame(d);
    frames.push_back(f);
  }
  return frames;
}

// The colour at (x, y) of the frame shown, converted at width x height.
uint32_t ShownPixel(MovieDecoder* d, int width, int height, int x, int y) {
  // Rows are padded to a multiple of four bytes: 8 pixels take 24 bytes as they are, 5 pixels
  // would take 15 and get 16.
  const int stride = (width * 3 + 3) & ~3;
  std::vector<uint8_t> bits(static_cast<size_t>(stride) * height);
  // A colour never has its top byte set, so this value cannot be mistaken for a pixel.
  if (!ConvertMovieFrame(d, bits.data(), width, height, stride)) return 0xdeadbeef;
  // The last row in memory is the top of the picture: at height 6, y = 0 reads row 5.
  const uint8_t* p = bits.data() + static_cast<size_t>(height - 1 - y) * stride + x * 3;
  return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

// Compares channel by channel, because a difference of the whole numbers would weigh red most.
// 0x808080 and 0x7c8488 differ by 4, 4 and 8 and are near at a tolerance of 12.
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance) {
      return false;
    }
  }
  return true;
}

// A failure is only recorded here, as ASSERT_EQ cannot be used in a function that returns a value;
// callers must check for null before going on.
MovieDecoder* Open(const std::string& path) {
  MovieDecoder* d = nullptr;
  std::string why;
  EXPECT_EQ(OpenMovieDecoder(path, d, why), MovieOpenResult::Opened) << path << ": " << why;
  return d;
}

TEST(MovieDecoder, AnUncompressedAviGivesItsFramesAtTheirTimesTheRightWayUp) {
  GameFolder folder;
  AviSpec spec;
  // The first frame is red in its upper half and blue in its lower, so a picture turned upside
  // down shows at once.
  spec.frames = {{0xff0000, 0x0000ff}, Solid(0x00ff00), Solid(0x123456)};
  folder.WriteFile("m.avi", AviBytes(spec));
  MovieDecoder* d = Open(folder.Path("m.avi"));
  ASSERT_NE(d, nullptr);
  Frame f;
  ASSERT_TRUE(DecodeMovieFrame(d, f.timeMs, f.durationMs));
  EXPECT_EQ(f.timeMs, 0);
  EXPECT_EQ(f.durationMs, 100);
  EXPECT_EQ(ShownPixel(d, 8, 6, 0, 0), 0xdeadbeefu);  // decoded, but not taken yet
  AcceptMovieFrame(d);
  EXPECT_EQ(ShownPixel(d, 8, 6, 0, 0), 0xff0000u);
  EXPECT_EQ(ShownPixel(d, 8, 6, 7, 5), 0x0000ffu);
  // Stretched to twice the size, each half keeps its colour away from where they meet.
  EXPECT_EQ(ShownPixel(d, 16, 12, 15, 0), 0xff0000u);
  EXPECT_EQ(ShownPixel(d, 16, 12, 0, 11), 0x0000ffu);
  std::vector<Frame> rest = DecodeAll(d);
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(rest[0].timeMs, 100);
  EXPECT_EQ(rest[1].timeMs, 200);
  EXPECT_EQ(ShownPixel(d, 8, 6, 3, 3), 0x123456u);
  EXPECT_FALSE(DecodeMovieFrame(d, f.timeMs, f.durationMs));  // and stays at the end
  // From the start again.
  ASSERT_TRUE(RewindMovieDecoder(d));
  ASSERT_TRUE(DecodeMovieFrame(d, f.timeMs, f.durationMs));
  AcceptMovieFrame(d);
  EXPECT_EQ(f.timeMs, 0);
  EXPECT_EQ(ShownPixel(d, 8, 6, 0, 0), 0xff0000u);
  EXPECT_EQ(DecodeAll(d).size(), 2u);
  CloseMovieDecoder(d);
}

// An MPEG-1 movie of solid colours at 25 frames a second, with every frame a key frame.
bool EncodeMpeg1(const std::string& path, const std::vector<uint32_t>& colours) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
  AVFormatContext* out = nullptr;
  if (!codec || avformat_alloc_output_context2(&out, nullptr, "mpeg", path.c_str()) < 0) return false;
  AVStream* stream = avformat_new_stream(out, nullptr);
  AVCodecContext* c = avcodec_alloc_context3(codec);
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  bool ok = stream && c && frame && packet;
  if (ok) {
    c->width = 32;
    c->height = 32;
    c->time_base = {1, 25};
    c->framerate = {25, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = 1;
    c->max_b_frames = 0;
    c->bit_rate = 1000000;
    ok = avcodec_open2(c, codec, nullptr) >= 0 && avcodec_parameters_from_context(stream->codecpar, c) >= 0;
  }
  if (ok) {
    // Only a wish: writing the header may replace the stream's time base, which is why drain
    // rescales every packet.
    stream->time_base = c->time_base;
    ok = avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(out, nullptr) >= 0;
  }
  auto drain = [&] {
    // Ends when the encoder wants another frame or has been emptied. The muxer takes over the
    // packet's data on writing, so the same packet can be filled again.
    while (avcodec_receive_packet(c, packet) == 0) {
      av_packet_rescale_ts(packet, c->time_base, stream->time_base);
      packet->stream_index = stream->index;
      av_interleaved_write_frame(out, packet);
    }
  };
  for (size_t i = 0; ok && i < colours.size(); ++i) {
    // av_frame_unref below clears these fields, and av_frame_get_buffer needs them, so they are
    // set for each frame.
    frame->format = c->pix_fmt;
    frame->width = c->width;
    frame->height = c->height;
    ok = av_frame_get_buffer(frame, 0) >= 0;
    if (!ok) break;
    // Studio-range BT.601, as the decoder's conversion expects.
    const double r = (colours[i] >> 16) & 0xff, g = (colours[i] >> 8) & 0xff, b = colours[i] & 0xff;
    // Red gives 16 + 65.481 + 0.5, cut to 81, with 90 and 240 for the two colour planes; white
    // reaches the top of the luma range, 235.
    const int yv = static_cast<int>(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255 + 0.5);
    const int uv = static_cast<int>(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255 + 0.5);
    const int vv = static_cast<int>(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255 + 0.5);
    for (int y = 0; y < c->height; ++y) std::fill_n(frame->data[0] + y * frame->linesize[0], c->width, yv);
    // 4:2:0 halves the colour planes both ways: 16 x 16 for this 32 x 32 picture.
    for (int y = 0; y < c->height / 2; ++y) {
      std::fill_n(frame->data[1] + y * frame->linesize[1], c->width / 2, uv);
      std::fill_n(frame->data[2] + y * frame->linesize[2], c->width / 2, vv);
    }
    frame->pts = static_cast<int64_t>(i);
    ok = avcodec_send_frame(c, frame) >= 0;
    av_frame_unref(frame);
    drain();
  }
  if (ok) {
    // A null frame tells the encoder that no more will come; the packets it still holds must be
    // written before the trailer.
    avcodec_send_frame(c, nullptr);
    drain();
    ok = av_write_trailer(out) >= 0;
  }
  // Failures above end here too, with some pointers perhaps still null, which the freeing calls
  // accept. The file is closed first because freeing the context does not close it.
  if (out && out->pb) avio_closep(&out->pb);
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&c);
  avformat_free_context(out);
  return ok;
}

TEST(MovieDecoder, AnEncodedMpegMovieDecodesToItsColours) {
  GameFolder folder;
  const std::vector<uint32_t> colours = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff, 0x808080};
  if (!EncodeMpeg1(folder.Path("m.mpg"), colours)) GTEST_SKIP() << "no MPEG-1 encoder in this libavcodec";
  MovieDecoder* d = Open(folder.Path("m.mpg"));
  ASSERT_NE(d, nullptr);
  Frame f;
  for (size_t i = 0; i < colours.size(); ++i) {
    ASSERT_TRUE(DecodeMovieFrame(d, f.timeMs, f.durationMs)) << i;
    AcceptMovieFrame(d);
    EXPECT_EQ(f.timeMs, static_cast<int64_t>(i) * 40) << i;
    EXPECT_EQ(f.durationMs, 40) << i;
    uint32_t shown = ShownPixel(d, 64, 48, 32, 24);
    EXPECT_TRUE(Near(shown, colours[i], 12)) << i << ": " << std::hex << shown;
  }
  EXPECT_FALSE(DecodeMovieFrame(d, f.timeMs, f.durationMs));
  CloseMovieDecoder(d);
}

TEST(MovieDecoder, FilesWithoutVideoAreRefusedWithTheLibrarysText) {
  GameFolder folder;
  folder.WriteFile("empty.avi", "");
  folder.WriteFile("garbage.avi", std::string(5000, 'q'));
  folder.WriteFile("folder/x", "");
  // A valid sound file under a movie's name: it opens, but has no video stream, hence NoVideo
  // instead of Unreadable.
  folder.WriteFile("sound.avi", PcmWaveBytes(1000, 5));
  ASSERT_EQ(mkfifo(folder.Path("pipe.avi").c_str(), 0600), 0);
  const struct {
    const char* name;
    MovieOpenResult expected;
  } cases[] = {
      {"missing.avi", MovieOpenResult::Unreadable}, {"empty.avi", MovieOpenResult::Unreadable},
      {"garbage.avi", MovieOpenResult::Unreadable}, {"folder", MovieOpenResult::Unreadable},
      // A pipe is never opened: reading it would wait for a writer for ever.
      {"pipe.avi", MovieOpenResult::Unreadable},    {"sound.avi", MovieOpenResult::NoVideo},
  };
  for (const auto& c : cases) {
    MovieDecoder* d = nullptr;
    std::string why;
    EXPECT_EQ(OpenMovieDecoder(folder.Path(c.name), d, why), c.expected) << c.name;
    EXPECT_EQ(d, nullptr) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
}

TEST(MovieDecoder, CutAndDamagedFilesEndWithoutHanging) {
  GameFolder folder;
  const std::string whole = RedGreenBlueAvi();
  std::vector<std::string> damaged;
  for (size_t length = 0; length < whole.size(); length += 211) damaged.push_back(whole.substr(0, length));
  // Bytes overwritten at places picked by a fixed sequence, so every run damages the file the same way.
  uint32_t seed = 12345;
  for (int variant = 0; variant < 40; ++variant) {
    std::string bytes = whole;
    for (int hit = 0; hit < 8; ++hit) {
      seed = seed * 1103515245u + 12345u;
      // The place comes from the bits above the lowest eight, since the low bits of such a
      // generator repeat after few steps.
      bytes[(seed >> 8) % bytes.size()] = static_cast<char>(seed >> 24);
    }
    damaged.push_back(bytes);
  }
  for (size_t i = 0; i < damaged.size(); ++i) {
    folder.WriteFile("d.avi", damaged[i]);
    MovieDecoder* d = nullptr;
    std::string why;
    if (OpenMovieDecoder(folder.Path("d.avi"), d, why) != MovieOpenResult::Opened) continue;
    // The limit stops a decoder that would go on giving frames for ever; the check for at most 4
    // then reports it.
    std::vector<Frame> frames = DecodeAll(d, 100);
    EXPECT_LE(frames.size(), 4u) << i;
    for (size_t k = 1; k < frames.size(); ++k) {
      EXPECT_GE(frames[k].timeMs, frames[k - 1].timeMs) << i;
      // Damage may move the times, but not backwards or far ahead: after a frame at 100 ms lasting
      // 100, the next may lie from 100 to 5200.
      EXPECT_LE(frames[k].timeMs, frames[k - 1].timeMs + frames[k - 1].durationMs + 5000) << i;
    }
    if (!frames.empty()) ShownPixel(d, 8, 6, 0, 0);
    RewindMovieDecoder(d);
    DecodeAll(d, 100);
    CloseMovieDecoder(d);
  }
}

TEST(MovieSoundDecoder, GivesTheTrackAtTheMixRateAndStartsAgain) {
  GameFolder folder;
  folder.WriteFile("m.avi", RedGreenBlueAvi());
  SoundDecoder* d = OpenSoundDecoder(SoundCodec::Movie, folder.Path("m.avi"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->format.channels, 2);
  EXPECT_EQ(d->format.rate, 44100);
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<int16_t> block(2 * 1000);
    int total = 0, wrong = 0;
    for (int got; (got = ReadSoundFrames(d, block.data(), 1000)) > 0;) {
      // The count returned is in stereo frames, so there are two samples for each.
      for (int i = 0; i < 2 * got; ++i) wrong += block[i] != 1000;
      total += got;
    }
    EXPECT_EQ(total, 13230) << pass;  // 300 ms
    EXPECT_EQ(wrong, 0) << pass;
    ASSERT_TRUE(RewindSoundDecoder(d));
  }
  CloseSoundDecoder(d);
  AviSpec silent;
  silent.frames = {Solid(0)};
  folder.WriteFile("silent.avi", AviBytes(silent));
  EXPECT_EQ(OpenSoundDecoder(SoundCodec::Movie, folder.Path("silent.avi")), nullptr);
}

}  // namespace
