// Wave and Ogg fixtures, and the in-process sound environment.
#include "sound_fixtures.h"

#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "app/run_options.h"
#include "audio/mix_channels.h"
#include "audio/sound_system.h"
#include "audio/sound_thread.h"
#include "script/input.h"
#include "interaction/wait_settings.h"
#include "platform/clock.h"
#include "script/interpreter.h"

std::string Le16(uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string Le32(uint32_t v) { return Le16(static_cast<uint16_t>(v & 0xFFFF)) + Le16(static_cast<uint16_t>(v >> 16)); }

std::string Pcm16(const std::vector<int16_t>& samples) {
  std::string out;
  for (int16_t s : samples) out += Le16(static_cast<uint16_t>(s));
  return out;
}

std::string Chunk(const std::string& tag, const std::string& payload) {
  std::string out = tag + Le32(static_cast<uint32_t>(payload.size())) + payload;
  if (payload.size() & 1) out.push_back('\0');
  return out;
}

std::string WaveBytes(const WaveSpec& s) {
  const uint16_t blockAlign = static_cast<uint16_t>(s.channels * ((s.bits + 7) / 8));
  std::string format = Le16(s.formatTag) + Le16(s.channels) + Le32(s.rate) + Le32(s.rate * blockAlign) +
                       Le16(blockAlign) + Le16(s.bits) + s.formatExtra;
  std::string body = "WAVE" + s.beforeFormat + Chunk("fmt ", format);
  if (s.withData) {
    uint32_t length = s.declaredDataLength >= 0 ? static_cast<uint32_t>(s.declaredDataLength)
                                                : static_cast<uint32_t>(s.data.size());
    body += "data" + Le32(length) + s.data;
  }
  return "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body;
}

std::string ConstantWave(int frames, int16_t value) {
  WaveSpec spec;
  spec.data = Pcm16(std::vector<int16_t>(2 * static_cast<size_t>(frames), value));
  return WaveBytes(spec);
}

int32_t ExpectedGain(int attenuation) {
  if (attenuation >= 100) return 0;
  double hundredthsDb = -25.0 * attenuation;
  return static_cast<int32_t>(std::lround(32768.0 * std::pow(10.0, hundredthsDb / 2000.0)));
}

std::string EncodeOgg(int channels, int rate, const std::vector<int16_t>& samples) {
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, channels, rate, 0.4f);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  std::string out;
  ogg_page page;
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  while (ogg_stream_flush(&stream, &page)) {
    out.append(reinterpret_cast<char*>(page.header), page.header_len);
    out.append(reinterpret_cast<char*>(page.body), page.body_len);
  }
  const size_t frames = samples.size() / channels;
  size_t done = 0;
  bool finished = false;
  while (!finished) {
    size_t n = std::min<size_t>(1024, frames - done);
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      done += n;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) {
          out.append(reinterpret_cast<char*>(page.header), page.header_len);
          out.append(reinterpret_cast<char*>(page.body), page.body_len);
          if (ogg_page_eos(&page)) finished = true;
        }
      }
    }
    if (n == 0) finished = true;
  }
  while (ogg_stream_flush(&stream, &page)) {
    out.append(reinterpret_cast<char*>(page.header), page.header_len);
    out.append(reinterpret_cast<char*>(page.body), page.body_len);
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

SoundTestEnvironment::SoundTestEnvironment() {
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd)) previousDir = cwd;
  if (chdir(folder.dir().c_str()) != 0) std::abort();
  if (!IsVirtualClock()) UseVirtualClock(true);  // once: the sound schedule follows the clock
  input = InputState{};
  soundSystem.shuttingDown = false;
  soundSettings = SoundSettings{};
  soundSettings.playWhileSkipping = false;
  ResetSoundForPass();
  ResetSoundForStart();
  AdvanceSound();
}

SoundTestEnvironment::~SoundTestEnvironment() {
  soundSystem.fadeOutMs = 0;
  soundSystem.duckingEnabled = 0;
  soundSystem.mp3VoiceMode = false;
  StopAllSound(true);
  StopWave();
  for (int ch = 0; ch < kMixChannelCount; ++ch) StopChannel(ch);
  soundSystem.musicName.clear();
  input = InputState{};
  if (!previousDir.empty() && chdir(previousDir.c_str()) != 0) std::abort();
}

void SoundTestEnvironment::Advance(uint32_t ms) {
  // The pump runs at least every few milliseconds in every wait.
  for (uint32_t done = 0; done < ms; done += 5) {
    SleepMs(std::min<uint32_t>(5, ms - done));
    AdvanceSound();
  }
}
