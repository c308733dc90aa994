// Decoding through the codec libraries: Ogg Vorbis, non-PCM waves, MP3, and damaged files of each.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

#include "audio/mix_channels.h"
#include "audio/sound_system.h"
#include "sound_fixtures.h"
#include "support/script_errors.h"

namespace {

// A 440 Hz tone in interleaved samples, with the same value in each channel of a frame. The
// amplitude must fit in 16 bits.
std::vector<int16_t> Sine(int frames, int channels, int rate, double amplitude) {
  std::vector<int16_t> s;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      s.push_back(static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * 440.0 * i / rate))));
    }
  }
  return s;
}

// Channel buffers hold interleaved stereo, so two samples make a frame even when the source was
// mono.
size_t LoadedFrames(int ch) { return mixChannels.buffers[ch].size() / 2; }

double Rms(const std::vector<int16_t>& s) {
  double sum = 0;
  for (int16_t v : s) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / s.size());
}

TEST(Codecs, OggLoadsIntoAChannelAtItsExactLength) {
  SoundTestEnvironment env;
  env.folder.WriteFile("tone.ogg", EncodeOgg(2, 44100, Sine(11025, 2, 44100, 10000)));
  ASSERT_TRUE(LoadChannel(3, "tone.ogg"));
  EXPECT_EQ(LoadedFrames(3), 11025u);
  // A sine's RMS is its amplitude divided by √2, here about 7071. The margin of 700 allows for
  // Vorbis being lossy, while the frame count above must be exact.
  EXPECT_NEAR(Rms(mixChannels.buffers[3]), 10000 / std::sqrt(2.0), 700);
}

TEST(Codecs, MonoOggAtHalfRateDoublesItsFrames) {
  SoundTestEnvironment env;
  env.folder.WriteFile("half.ogg", EncodeOgg(1, 22050, Sine(4410, 1, 22050, 8000)));
  ASSERT_TRUE(LoadChannel(4, "half.ogg"));
  // 4410 frames at 22050 Hz last as long as 8820 at the output's 44100 Hz. The loop below checks
  // that the mono signal reaches both sides equally.
  EXPECT_EQ(LoadedFrames(4), 8820u);
  const std::vector<int16_t>& b = mixChannels.buffers[4];
  for (size_t i = 0; i < b.size(); i += 2) ASSERT_EQ(b[i], b[i + 1]) << "frame " << i / 2;
}

TEST(Codecs, UpperCaseOggNameIsParsedAsWaveAndFails) {
  SoundTestEnvironment env;
  env.folder.WriteFile("TONE.OGG", EncodeOgg(2, 44100, Sine(4410, 2, 44100, 5000)));
  // The content is valid Ogg, so it is the upper-case extension that makes this load fail.
  EXPECT_FALSE(LoadChannel(3, "TONE.OGG"));
  // The channel command takes the name (its extension folded) and then plays nothing, without a message.
  PlayChannel(3, "TONE.OGG", 0);
  EXPECT_FALSE(mixChannels.loaded[3]);
}

TEST(Codecs, AdpcmWaveIsConvertedToPcm) {
  SoundTestEnvironment env;
  const std::vector<int16_t> original = Sine(4410, 1, 22050, 8000);
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM;
  SNDFILE* f = sf_open(env.folder.Path("adpcm.wav").c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr);
  sf_write_short(f, original.data(), static_cast<sf_count_t>(original.size()));
  // Closing completes the file on disk, so it has to come before the load.
  sf_close(f);
  ASSERT_TRUE(LoadChannel(5, "adpcm.wav"));
  const std::vector<int16_t>& b = mixChannels.buffers[5];
  // ADPCM is stored in whole blocks, so the decoded sound can be longer than what was written, but
  // not shorter.
  ASSERT_GE(LoadedFrames(5), 2 * original.size());
  // Every second output frame is a source frame; ADPCM is lossy but close on a slow sine.
  double worst = 0;
  // Source frame i is output frame 2i, whose left sample is at 4i; frame 200 is compared with
  // sample 800. The opening is left out, where the codec's step size is still adapting.
  for (size_t i = 200; i < original.size(); ++i) worst = std::max(worst, std::abs(double(b[4 * i]) - original[i]));
  EXPECT_LT(worst, 1500);
}

TEST(Codecs, FloatWaveIsConvertedToPcm) {
  SoundTestEnvironment env;
  WaveSpec spec;
  spec.formatTag = 3;
  spec.bits = 32;
  float values[] = {0.5f, -0.25f};
  spec.data.assign(reinterpret_cast<const char*>(values), sizeof values);
  env.folder.WriteFile("float.wav", WaveBytes(spec));
  ASSERT_TRUE(LoadChannel(6, "float.wav"));
  ASSERT_EQ(LoadedFrames(6), 1u);
  // Full scale is 32768, so 0.5 gives 16384 and -0.25 gives -8192. The margin of 2 also admits
  // scaling by 32767.
  EXPECT_NEAR(mixChannels.buffers[6][0], 16384, 2);
  EXPECT_NEAR(mixChannels.buffers[6][1], -8192, 2);
}

struct CorruptCase {
  const char* name;
  std::string file;
};

std::vector<CorruptCase> CorruptCases() {
  std::string ogg = EncodeOgg(2, 44100, Sine(8000, 2, 44100, 9000));
  std::string flipped = ogg;
  // Damage starts at byte 200, so the signature at the front survives and the file is still
  // recognized as Ogg before the broken pages are met.
  for (size_t i = 200; i < flipped.size(); i += 7) flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
  WaveSpec adpcm;
  adpcm.formatTag = 2;  // MS ADPCM with a format record that lacks its coefficients
  adpcm.bits = 4;
  adpcm.data = std::string(300, '\x33');
  WaveSpec zeroChannels;
  zeroChannels.channels = 0;
  zeroChannels.data = Pcm16({1, 2});
  WaveSpec oddBits;
  oddBits.bits = 12;
  oddBits.data = Pcm16({1, 2});
  WaveSpec noRate;
  noRate.rate = 0;
  noRate.data = Pcm16({1, 2});
  return {
      {"Ogg cut in half", ogg.substr(0, ogg.size() / 2)},
      {"Ogg with damaged pages", flipped},
      {"Ogg signature then noise", "OggS" + std::string(500, '\x01')},
      {"ADPCM wave without coefficients", WaveBytes(adpcm)},
      {"wave with no channels", WaveBytes(zeroChannels)},
      {"wave of 12-bit samples", WaveBytes(oddBits)},
      {"wave at 0 Hz", WaveBytes(noRate)},
      {"MP3 frame headers then noise", std::string("\xff\xfb\x90\x64", 4) + std::string(2000, '\x55')},
      {"ID3 tag then nothing", "ID3\x03" + std::string(6, '\0')},
  };
}

TEST(Codecs, DamagedFilesNeverCrashTheChannelsOrTheStreams) {
  SoundTestEnvironment env;
  for (const CorruptCase& c : CorruptCases()) {
    // Each content is tried under each extension, 27 combinations in all, so decoders also meet
    // data of another format.
    for (const char* ext : {".wav", ".ogg", ".mp3"}) {
      std::string name = std::string("bad") + ext;
      env.folder.WriteFile(name, c.file);
      // The result is ignored on purpose: some damaged files may load in part. The channel is
      // started either way, so starting after a failed load is covered too.
      LoadChannel(9, name);
      StartChannel(9, false);
      if (OpenSlotStream(StreamSlot::Music, name)) env.Advance(200);
      // Stream and channel are released before the next round, which reuses both and may overwrite
      // the same file.
      CloseSlotStream(StreamSlot::Music);
      StopChannel(9);
    }
    SUCCEED() << c.name;
  }
}

TEST(Codecs, TruncatedWavesLoadWhatTheyHoldOrFail) {
  SoundTestEnvironment env;
  WaveSpec spec;
  // A chunk ahead of the format record means the loader has to skip what it does not know, and the
  // cuts also fall inside that chunk.
  spec.beforeFormat = Chunk("LIST", "INFOabcd");
  spec.data = Pcm16(Sine(50, 2, 44100, 3000));
  const std::string whole = WaveBytes(spec);
  for (size_t length = 0; length <= whole.size(); ++length) {
    env.folder.WriteFile("cut.wav", whole.substr(0, length));
    bool loaded = LoadChannel(2, "cut.wav");
    // The data chunk's header ends 8 bytes before its samples start.
    const size_t samplesStart = whole.size() - spec.data.size();
    // Loading needs at least one whole frame, which is 4 bytes of 16-bit stereo. A trailing part
    // of a frame is dropped, so 7 bytes of samples give one frame.
    EXPECT_EQ(loaded, length >= samplesStart + 4) << "length " << length;
    if (loaded) {
      EXPECT_EQ(LoadedFrames(2), (length - samplesStart) / 4) << "length " << length;
    }
  }
}

}  // namespace
