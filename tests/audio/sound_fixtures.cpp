// Wave and Ogg fixtures, and the in-process sound environment.
#include "sound_fixtures.h"

#include <sndfile.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/run_options.h"
#include "audio/cd_player.h"
#include "audio/cd_volume.h"
#include "audio/midi_player.h"
#include "audio/mix_channels.h"
#include "audio/sound_capture.h"
#include "audio/sound_system.h"
#include "audio/sound_thread.h"
#include "script/input.h"
#include "interaction/wait_settings.h"
#include "platform/clock.h"
#include "script/interpreter.h"

// Builds sound files for the tests, measures recordings of the mixer's output, and sets up an
// in-process sound system. The small writers nest: numbers go into chunks and chunks into wave or
// MIDI files, while Ogg Vorbis and FLAC go through their libraries. The measuring functions take
// stereo sound at 44.1 kHz and share one conversion, 441 / 10 frames a millisecond.
// SoundTestEnvironment changes the current directory and global sound state and puts the directory
// back at its end, so two of them must not overlap.
std::string Le16(uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string Le32(uint32_t v) { return Le16(static_cast<uint16_t>(v & 0xFFFF)) + Le16(static_cast<uint16_t>(v >> 16)); }

std::string Pcm16(const std::vector<int16_t>& samples) {
  std::string out;
  for (int16_t s : samples) out += Le16(static_cast<uint16_t>(s));
  return out;
}

std::string Chunk(const std::string& tag, const std::string& payload) {
  std::string out = tag + Le32(static_cast<uint32_t>(payload.size())) + payload;
  // A RIFF chunk takes up an even number of bytes, but its length field leaves out the padding: a
  // payload of 3 bytes is declared as 3 and followed by one zero.
  if (payload.size() & 1) out.push_back('\0');
  return out;
}

std::string WaveBytes(const WaveSpec& s) {
  // Bits are rounded up to whole bytes: 16-bit stereo gives 2 * 2 = 4 bytes a frame, and 12-bit
  // samples would take 2 bytes each as well.
  const uint16_t blockAlign = static_cast<uint16_t>(s.channels * ((s.bits + 7) / 8));
  std::string format = Le16(s.formatTag) + Le16(s.channels) + Le32(s.rate) + Le32(s.rate * blockAlign) +
                       Le16(blockAlign) + Le16(s.bits) + s.formatExtra;
  std::string body = "WAVE" + s.beforeFormat + Chunk("fmt ", format);
  if (s.withData) {
    // Written by hand and not through Chunk, so that a test can declare a length that differs from
    // the bytes that follow.
    uint32_t length = s.declaredDataLength >= 0 ? static_cast<uint32_t>(s.declaredDataLength)
                                                : static_cast<uint32_t>(s.data.size());
    body += "data" + Le32(length) + s.data;
  }
  return "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body;
}

std::string ConstantWave(int frames, int16_t value) {
  WaveSpec spec;
  // Two samples a frame, because WaveSpec is stereo unless told otherwise.
  spec.data = Pcm16(std::vector<int16_t>(2 * static_cast<size_t>(frames), value));
  return WaveBytes(spec);
}

std::string Be16(uint16_t v) { return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }
std::string Be32(uint32_t v) { return Be16(static_cast<uint16_t>(v >> 16)) + Be16(static_cast<uint16_t>(v & 0xFFFF)); }

std::string MidiNumber(uint32_t v) {
  // The lowest seven bits form the last byte, with its top bit clear; higher groups go in front
  // with the top bit set. 480 becomes 83 60 in hexadecimal, and 0 is still one byte.
  std::string out(1, static_cast<char>(v & 0x7F));
  while (v >>= 7) out.insert(out.begin(), static_cast<char>(0x80 | (v & 0x7F)));
  return out;
}

std::string MidiTrack(const std::vector<MidiEvent>& events, int64_t endDelta) {
  std::string body;
  for (const MidiEvent& e : events) body += MidiNumber(e.delta) + e.bytes;
  // The length is given because the event ends in a zero byte, which would otherwise cut the
  // literal short.
  if (endDelta >= 0) body += MidiNumber(static_cast<uint32_t>(endDelta)) + std::string("\xFF\x2F\x00", 3);
  return "MTrk" + Be32(static_cast<uint32_t>(body.size())) + body;
}

std::string MidiFile(const std::vector<std::string>& tracks, uint16_t format, uint16_t ticksPerQuarter) {
  std::string out = "MThd" + Be32(6) + Be16(format) + Be16(static_cast<uint16_t>(tracks.size())) + Be16(ticksPerQuarter);
  for (const std::string& t : tracks) out += t;
  return out;
}

std::string PianoNoteMidi(int noteMs, int lengthMs) {
  // At 480 ticks a quarter and 120 beats a minute a tick is 1/960 s.
  const uint32_t noteTicks = static_cast<uint32_t>(noteMs * 96 / 100);
  // For a 100 ms note in a 300 ms sequence the ticks are 96 and 288, and the end event follows the
  // note's end by 192. lengthMs must not be less than noteMs, since the difference is unsigned.
  const uint32_t endTicks = static_cast<uint32_t>(lengthMs * 96 / 100);
  return MidiFile({MidiTrack({{0, std::string("\xC0\x00", 2)},
                              {0, std::string("\x90\x3C\x64", 3)},
                              {noteTicks, std::string("\x80\x3C\x40", 3)}},
                             endTicks - noteTicks)},
                  0);
}

void WriteCdTrack(const GameFolder& folder, int track, int ms, int16_t value, const std::string& ext) {
  char name[32];
  std::snprintf(name, sizeof name, "cd/track%02d.%s", track, ext.c_str());
  const int frames = ms * 441 / 10;
  // Any extension but flac gets wave bytes, whatever it says.
  if (ext != "flac") {
    folder.WriteFile(name, ConstantWave(frames, value));
    return;
  }
  folder.WriteFile(name, "");
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(folder.Path(name).c_str(), SFM_WRITE, &info);
  if (!f) std::abort();
  std::vector<int16_t> samples(2 * static_cast<size_t>(frames), value);
  // The count is in frames, so it is half the number of samples in the vector.
  sf_writef_short(f, samples.data(), frames);
  sf_close(f);
}

std::vector<int16_t> ReadCapturedSound(const std::string& path) {
  std::vector<int16_t> samples;
  FILE* f = std::fopen(path.c_str(), "rb");
  // A missing recording reads as empty, for which FirstSoundMs returns -1.
  if (!f) return samples;
  std::fseek(f, 44, SEEK_SET);  // the recording's header is the canonical one
  int16_t block[4096];
  size_t n;
  while ((n = std::fread(block, sizeof(int16_t), 4096, f)) > 0) samples.insert(samples.end(), block, block + n);
  std::fclose(f);
  return samples;
}

int PeakBetween(const std::vector<int16_t>& sound, int fromMs, int toMs) {
  // Multiplying by 2 last keeps the index on the first sample of a frame: 10 ms gives 882, 1 ms
  // gives 88. A range past the end is cut to nothing and has the peak 0, the same as silence.
  const size_t from = std::min(sound.size(), static_cast<size_t>(std::max(fromMs, 0)) * 441 / 10 * 2);
  const size_t to = std::min(sound.size(), static_cast<size_t>(std::max(toMs, 0)) * 441 / 10 * 2);
  int peak = 0;
  for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(sound[i])));
  return peak;
}

int SteadyLevelBetween(const std::vector<int16_t>& sound, int fromMs, int toMs) {
  // Taking the minimum of the peaks makes a single silent millisecond pull the result to 0, which
  // a peak over the whole range would hide.
  int level = PeakBetween(sound, fromMs, fromMs + 1);
  for (int ms = fromMs + 1; ms < toMs; ++ms) level = std::min(level, PeakBetween(sound, ms, ms + 1));
  return level;
}

int FirstSoundMs(const std::vector<int16_t>& sound, int fromMs) {
  for (size_t i = static_cast<size_t>(std::max(fromMs, 0)) * 441 / 10 * 2; i < sound.size(); ++i) {
    // From sample to frame to millisecond: sample 882 is frame 441, which is 10 ms.
    if (sound[i] != 0) return static_cast<int>(i / 2 * 10 / 441);
  }
  return -1;
}

int FirstSilenceMs(const std::vector<int16_t>& sound, int fromMs) {
  // An unfinished millisecond at the end is left out.
  const int totalMs = static_cast<int>(sound.size() / 2 * 10 / 441);
  for (int ms = std::max(fromMs, 0); ms < totalMs; ++ms) {
    if (PeakBetween(sound, ms, ms + 1) == 0) return ms;
  }
  return -1;
}

int32_t ExpectedGain(int attenuation) {
  // The formula alone would still leave 1843 at 100, so full attenuation is made silent here. An
  // attenuation of 30 is -7.5 dB and gives 13818; 0 gives 32768.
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
  // Flushing closes the page after the three header packets, because Vorbis audio has to begin on
  // a fresh page.
  while (ogg_stream_flush(&stream, &page)) {
    out.append(reinterpret_cast<char*>(page.header), page.header_len);
    out.append(reinterpret_cast<char*>(page.body), page.body_len);
  }
  const size_t frames = samples.size() / channels;
  size_t done = 0;
  bool finished = false;
  while (!finished) {
    size_t n = std::min<size_t>(1024, frames - done);
    // Writing zero frames tells the encoder that the input is over, so that it marks the last
    // packet. With no samples at all this is the first step.
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        // The encoder wants one array per channel with values from -1 to 1, so the interleaved
        // samples are taken apart here.
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      done += n;
    }
    // One write may complete no block or several, so the encoder is drained before more input goes
    // in.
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
  // Collects packets that did not fill a page of their own.
  while (ogg_stream_flush(&stream, &page)) {
    out.append(reinterpret_cast<char*>(page.header), page.header_len);
    out.append(reinterpret_cast<char*>(page.body), page.body_len);
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  // The info goes last, since the encoder state refers to it.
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
  // Settings left by an earlier test are replaced before the resets below run, so that those start
  // from defaults.
  soundSettings = SoundSettings{};
  soundSettings.playWhileSkipping = false;
  cdSettings = CdSettings{};
  cdDevice = CdDevice{};
  cdVolumeControls = CdVolumeControls{};
  FindCdVolumeControls();
  ResetSoundForPass();
  ResetSoundForStart();
  AdvanceSound();
}

SoundTestEnvironment::~SoundTestEnvironment() {
  // Fades and ducking are switched off first, or the stops below could spend time on a fade.
  soundSystem.fadeOutMs = 0;
  soundSystem.duckingEnabled = 0;
  soundSystem.mp3VoiceMode = false;
  soundSystem.cdFadeOutMs = 0;
  StopAllSound(true);
  StopWave();
  // StopAllSound lets one-shot sounds finish, so the channels are stopped one by one as well.
  for (int ch = 0; ch < kMixChannelCount; ++ch) StopChannel(ch);
  CloseCd();
  SetCdVolume(kCdVolumeMaximum);
  {
    // The tail of a stopped sequence would sound into the next test.
    std::lock_guard<std::mutex> guard(mixChannels.lock);
    midiDevice.rendering = false;
  }
  EndSoundCapture();
  soundSystem.musicName.clear();
  input = InputState{};
  // The folder member is destroyed after this body, so the process has to leave the directory now.
  if (!previousDir.empty() && chdir(previousDir.c_str()) != 0) std::abort();
}

void SoundTestEnvironment::Advance(uint32_t ms) {
  // The pump runs at least every few milliseconds in every wait.
  for (uint32_t done = 0; done < ms; done += 5) {
    // The last step is shortened to hit the exact time: 12 ms passes as 5, 5 and 2.
    SleepMs(std::min<uint32_t>(5, ms - done));
    AdvanceSound();
  }
}

void SoundTestEnvironment::StartRecording() { StartSoundCapture(folder.Path("recording.wav")); }

std::vector<int16_t> SoundTestEnvironment::TakeRecording() {
  // The recording is ended before it is read, so that the file is complete.
  EndSoundCapture();
  return ReadCapturedSound(folder.Path("recording.wav"));
}
