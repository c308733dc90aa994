// The mixing channels: loading, start, stop, volume, end detection and the mix itself.
#include "audio/mix_channels.h"

#include <algorithm>
#include <cstring>

#include "audio/midi_player.h"
#include "audio/pcm_convert.h"
#include "audio/sound_capture.h"
#include "audio/sound_system.h"
#include "audio/sound_thread.h"
#include "audio/wave_file.h"
#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/sound_decoder.h"

// Mixes sounds held in memory, four streams and the MIDI synthesizer into 16-bit stereo.
// LoadChannel decodes a file to the mixing rate, StartChannel marks it running, and MixSound adds
// it up block by block. When a one-shot buffer ends, the mix only sets endEvent; the channel stays
// "playing" until IsChannelPlaying, ReleaseFinishedChannels or HandOverLoopMusic consumes the
// event and releases it. The state is shared with the device thread under one non-recursive mutex,
// so the internal helpers expect the caller to hold it, while decoding and closing decoders happen
// outside it.
MixChannels mixChannels;

namespace {

// Also the size of MixBlock's accumulator on the stack, so no block may be longer; MixSound splits
// 1200 frames into 512, 512 and 176.
constexpr int kMixBlock = 512;
constexpr int kDecodeBlock = 4096;

bool ValidChannel(int ch) { return ch >= 0 && ch < kMixChannelCount; }

bool EndsWithOgg(const std::string& path) { return path.size() >= 3 && path.compare(path.size() - 3, 3, "ogg") == 0; }

// Decodes the whole of a decoder's output into mixer frames; false when it yields nothing or is too long.
bool DecodeAll(SoundDecoder* d, std::vector<int16_t>& out) {
  // Takes over the decoder: every return below this line has closed it.
  if (!d) return false;
  // A stated length that is too long is refused before any decoding. Where the decoder states
  // none, the check inside the loop sets the limit.
  if (d->format.frames > 0 && static_cast<double>(d->format.frames) * kMixRate / d->format.rate > kMaxChannelFrames) {
    CloseSoundDecoder(d);
    return false;
  }
  Resampler r;
  StartResampler(r, d->format.rate);
  std::vector<int16_t> block(static_cast<size_t>(kDecodeBlock) * d->format.channels);
  for (;;) {
    int got = ReadSoundFrames(d, block.data(), kDecodeBlock);
    if (got <= 0) break;
    ConvertFrames(r, block.data(), got, d->format.channels, out);
    if (static_cast<int64_t>(out.size() / 2) > kMaxChannelFrames) {
      // Emptying the output is what makes the function report failure, and it also skips the
      // flush.
      out.clear();
      break;
    }
  }
  if (!out.empty()) FlushResampler(r, out);
  CloseSoundDecoder(d);
  return !out.empty();
}

bool DecodeWave(std::string_view file, std::vector<int16_t>& out) {
  ParsedWave wave;
  if (!ParseWave(file, wave) || wave.dataLength == 0) return false;
  const WaveFormat& f = wave.format;
  // Format tag 1 is plain PCM, widened here directly; other formats are wrapped as a RIFF file for
  // a decoder.
  if (f.formatTag != 1) return DecodeAll(OpenSoundDecoderFromMemory(BuildRiffWave(wave, file)), out);
  if (f.channels < 1 || f.channels > 8 || f.samplesPerSecond < 1000 || f.samplesPerSecond > 384000) return false;
  std::vector<int16_t> samples;
  if (!WidenPcm(file.substr(wave.dataOffset, wave.dataLength), f.bitsPerSample, samples)) return false;
  // The division drops samples that do not fill a whole frame: 7 samples in 2 channels make 3
  // frames.
  const int frames = static_cast<int>(samples.size() / f.channels);
  // The product needs 64 bits: 100,000 frames times 44,100 is already 4.41 billion. The rate check
  // above rules out a division by zero.
  if (frames == 0 || static_cast<int64_t>(frames) * kMixRate / f.samplesPerSecond > kMaxChannelFrames) return false;
  Resampler r;
  StartResampler(r, static_cast<int32_t>(f.samplesPerSecond));
  ConvertFrames(r, samples.data(), frames, f.channels, out);
  FlushResampler(r, out);
  return !out.empty();
}

// Caller holds the lock.
void ReleaseChannel(int ch) {
  // Cleared before the loaded test, because a channel started without a buffer is marked playing
  // too.
  mixChannels.playing[ch] = false;
  if (!mixChannels.loaded[ch]) return;
  mixChannels.loaded[ch] = false;
  mixChannels.followOn[ch] = -1;
  mixChannels.startOffset[ch] = 0;
  mixChannels.bufferRunning[ch] = false;
  mixChannels.bufferLooping[ch] = false;
  mixChannels.position[ch] = 0;
  // Swapping with a temporary gives the memory back; clear() would keep the capacity.
  std::vector<int16_t>().swap(mixChannels.buffers[ch]);
}

void ApplyGain(int ch) { mixChannels.gain[ch] = GainForAttenuation(mixChannels.attenuation[ch]); }

// The loop part takes over from the introduction at the very frame where it ends, so the music has no gap;
// the sound thread's hand-over then finds it already running.
void StartFollowOn(int ch, int firstFrame) {
  const int next = mixChannels.followOn[ch];
  // Disarmed whether or not the other channel can start, so an end reached while held is not made
  // up for when the hold is lifted.
  mixChannels.followOn[ch] = -1;
  if (next < 0 || mixChannels.followOnHeld || !mixChannels.loaded[next] || mixChannels.bufferRunning[next]) return;
  mixChannels.bufferRunning[next] = true;
  mixChannels.bufferLooping[next] = true;
  // If the introduction ends after 200 frames of a 512-frame block, the next channel skips 200 and
  // mixes 312 in the same block. If it ends exactly at 512, the next channel skips the whole block
  // and begins with the following one.
  mixChannels.startOffset[next] = firstFrame;
}

void MixChannelInto(int ch, int32_t* acc, int frames) {
  const std::vector<int16_t>& buffer = mixChannels.buffers[ch];
  const size_t total = buffer.size() / 2;
  size_t pos = mixChannels.position[ch];
  const int32_t g = mixChannels.gain[ch];
  if (total == 0) {
    mixChannels.bufferRunning[ch] = false;
    return;
  }
  int done = std::min(mixChannels.startOffset[ch], frames);
  // The offset counts for one block only; later blocks start at their first frame.
  mixChannels.startOffset[ch] = 0;
  while (done < frames) {
    size_t run = std::min<size_t>(static_cast<size_t>(frames - done), total - pos);
    const int16_t* s = buffer.data() + 2 * pos;
    int32_t* a = acc + 2 * done;
    // The gain is Q15: 32768 leaves a sample as it is, 16384 turns 1000 into 500. Nothing is
    // clamped here, so loud channels may still cancel each other out.
    for (size_t i = 0; i < 2 * run; ++i) a[i] += (s[i] * g) >> 15;
    done += static_cast<int>(run);
    pos += run;
    if (pos < total) continue;
    // A looping buffer may wrap several times in a block: 100 frames looped through 512 wrap five
    // times and leave the position at 12.
    pos = 0;
    if (!mixChannels.bufferLooping[ch]) {
      // A one-shot buffer stops at its end and goes back to its first frame.
      mixChannels.bufferRunning[ch] = false;
      // The buffer is kept and playing stays set; releasing is left to whoever consumes the event.
      mixChannels.endEvent[ch] = true;
      StartFollowOn(ch, done);
      break;
    }
  }
  mixChannels.position[ch] = pos;
}

void MixBlock(int16_t* out, int frames) {
  int32_t acc[2 * kMixBlock];
  std::memset(acc, 0, sizeof(int32_t) * 2 * frames);
  // The ascending order matters: a follow-on has a higher number than the channel that starts it,
  // so it is still reached in this block.
  for (int ch = 0; ch < kMixChannelCount; ++ch) {
    if (mixChannels.bufferRunning[ch]) MixChannelInto(ch, acc, frames);
  }
  MixStreamInto(mixChannels.music, acc, frames);
  MixStreamInto(mixChannels.wave, acc, frames);
  MixStreamInto(mixChannels.movie, acc, frames);
  MixStreamInto(mixChannels.cd, acc, frames);
  MixMidiInto(acc, frames);
  // Clamped once, after every source has been added.
  for (int i = 0; i < 2 * frames; ++i) out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
}

}  // namespace

void MixSound(int16_t* out, int frames) {
  // Held for the whole request, so changes by other threads take effect between calls, not in the
  // middle of one.
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  for (int done = 0; done < frames; done += kMixBlock) {
    int n = std::min(frames - done, kMixBlock);
    MixBlock(out + 2 * done, n);
  }
  CaptureMixedSound(out, frames);
}

bool NothingToMix() {
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  if (mixChannels.music.running || mixChannels.wave.running || mixChannels.movie.running || mixChannels.cd.running) {
    return false;
  }
  // Tests rendering, not sequenceRunning, so the tail of a finished or closed sequence is still
  // mixed.
  if (midiDevice.rendering) return false;
  return std::none_of(std::begin(mixChannels.bufferRunning), std::end(mixChannels.bufferRunning),
                      [](bool running) { return running; });
}

void PassSilence(int64_t frames) {
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  CaptureSilence(frames);
}

bool InitMixer() {
  if (mixChannels.initialised) return true;
  if (!IsVirtualClock()) {
    // Opened before the lock is taken, as the MixSound callback takes it itself. On failure
    // initialised stays false and the next call tries again.
    if (!OpenAudioDevice(MixSound)) return false;
    mixChannels.deviceOpen = true;
  }
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  for (int ch = 0; ch < kMixChannelCount; ++ch) {
    mixChannels.attenuation[ch] = 0;
    ApplyGain(ch);
  }
  mixChannels.initialised = true;
  return true;
}

bool LoadChannel(int ch, const std::string& path) {
  if (!ValidChannel(ch) || !InitMixer()) return false;
  // The old sound goes first, so a failed load leaves the channel empty, not playing its former
  // sound.
  StopChannel(ch);
  std::string file;
  // An Ogg file is read here as well, which applies the size limit to it, although its decoder
  // then opens the path itself.
  if (!ReadWholeFile(path, file, kMaxChannelFileBytes)) return false;
  std::vector<int16_t> samples;
  bool decoded = EndsWithOgg(path) ? DecodeAll(OpenSoundDecoder(SoundCodec::Ogg, ResolvePath(path)), samples)
                                   : DecodeWave(file, samples);
  if (!decoded) return false;
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  // Reading and decoding are done by now; the mixer waits only for this exchange.
  mixChannels.buffers[ch].swap(samples);
  mixChannels.position[ch] = 0;
  mixChannels.bufferRunning[ch] = false;
  mixChannels.loaded[ch] = true;
  return true;
}

void StartChannel(int ch, bool loop) {
  if (!ValidChannel(ch)) return;
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  mixChannels.endEvent[ch] = false;
  mixChannels.looping[ch] = loop;
  mixChannels.playing[ch] = true;
  // Channels below 50 take their category's volume at every start, replacing what SetChannelVolume
  // set. The loop-music pair keeps its own.
  if (ch < kLoopIntroChannel) {
    mixChannels.attenuation[ch] = ChannelCategoryAttenuation(ch);
    ApplyGain(ch);
  }
  if (mixChannels.loaded[ch]) {
    // The position is not touched: starting a channel that is already running changes its loop
    // flag but does not rewind it.
    mixChannels.bufferRunning[ch] = true;
    mixChannels.bufferLooping[ch] = loop;
  } else {
    // Nothing to play: it counts as ended at once, so a voice wait or ducking never waits on an empty channel.
    mixChannels.endEvent[ch] = true;
  }
}

void StopChannel(int ch) {
  if (!ValidChannel(ch)) return;
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  ReleaseChannel(ch);
}

void SetChannelVolume(int ch, int32_t attenuation) {
  if (!ValidChannel(ch)) return;
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  mixChannels.attenuation[ch] = attenuation;
  ApplyGain(ch);
}

bool IsChannelPlaying(int ch) {
  if (!ValidChannel(ch)) return false;
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  // Looping channels answer false here even while they sound; IsBufferRunning tells whether a
  // buffer is being mixed.
  if (!mixChannels.initialised || !mixChannels.playing[ch] || mixChannels.looping[ch]) return false;
  if (!mixChannels.endEvent[ch]) return true;
  // The test that notices the end consumes it and frees the buffer, so asking changes the state.
  mixChannels.endEvent[ch] = false;
  ReleaseChannel(ch);
  return false;
}

bool IsBufferRunning(int ch) {
  if (!ValidChannel(ch)) return false;
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  return mixChannels.bufferRunning[ch];
}

void StopLoopingChannels() {
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  for (int ch = 0; ch < kMixChannelCount; ++ch) {
    if (mixChannels.looping[ch]) ReleaseChannel(ch);
  }
}

void ReleaseFinishedChannels(int lastChannel) {
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  for (int ch = 0; ch <= lastChannel && ch < kMixChannelCount; ++ch) {
    // An end event on a looping channel, as an empty one gets at its start, does not release it.
    if (mixChannels.playing[ch] && !mixChannels.looping[ch] && mixChannels.endEvent[ch]) {
      mixChannels.endEvent[ch] = false;
      ReleaseChannel(ch);
    }
  }
}

void ArmFollowOn(int ch, int next) {
  // A lower-numbered channel would already have been passed in the block where ch ends, and would
  // come in a block late.
  if (!ValidChannel(ch) || !ValidChannel(next) || next <= ch) return;
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  mixChannels.followOn[ch] = next;
}

void CancelFollowOn(int ch) {
  if (!ValidChannel(ch)) return;
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  mixChannels.followOn[ch] = -1;
}

void HoldFollowOn(bool held) {
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  mixChannels.followOnHeld = held;
}

bool HandOverLoopMusic() {
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  if (!mixChannels.initialised) return false;
  const int intro = kLoopIntroChannel, part = kLoopPartChannel;
  // Waits only while a one-shot introduction is under way; if it was stopped or never started, the
  // loop part begins at once.
  if (mixChannels.playing[intro] && !mixChannels.looping[intro] && !mixChannels.endEvent[intro]) return false;
  if (mixChannels.endEvent[intro]) {
    mixChannels.endEvent[intro] = false;
    ReleaseChannel(intro);
  }
  mixChannels.endEvent[part] = false;
  mixChannels.looping[part] = true;
  mixChannels.playing[part] = true;
  // When the follow-on has already started the part inside the mix, these flags are simply set
  // again; its position is left alone, so the music does not jump.
  if (mixChannels.loaded[part]) {
    mixChannels.bufferRunning[part] = true;
    mixChannels.bufferLooping[part] = true;
  }
  return true;
}

void ShutdownMixer() {
  StopSoundThread();
  if (!mixChannels.initialised) return;
  // Closed without holding the lock, which the device's callback needs to finish a block.
  if (mixChannels.deviceOpen) CloseAudioDevice();
  mixChannels.deviceOpen = false;
  SoundDecoder* music = nullptr;
  SoundDecoder* wave = nullptr;
  SoundDecoder* movie = nullptr;
  SoundDecoder* cd = nullptr;
  {
    std::lock_guard<std::mutex> guard(mixChannels.lock);
    for (int ch = 0; ch < kMixChannelCount; ++ch) ReleaseChannel(ch);
    // Streams are detached under the lock and their decoders closed after it, so the mixer is not
    // held up by the closing.
    music = DetachStream(mixChannels.music);
    wave = DetachStream(mixChannels.wave);
    movie = DetachStream(mixChannels.movie);
    cd = DetachStream(mixChannels.cd);
    mixChannels.initialised = false;
  }
  CloseSoundDecoder(music);
  CloseSoundDecoder(wave);
  CloseSoundDecoder(movie);
  CloseSoundDecoder(cd);
}

namespace {
// The reference leads into the shared state, so callers take the lock before asking for it and
// keep it while using it.
SoundStream& StreamOf(StreamSlot slot) {
  switch (slot) {
    case StreamSlot::Music: return mixChannels.music;
    case StreamSlot::Wave: return mixChannels.wave;
    case StreamSlot::Movie: return mixChannels.movie;
    case StreamSlot::Cd: break;
  }
  return mixChannels.cd;
}
}  // namespace

bool OpenSlotStream(StreamSlot slot, const std::string& path) {
  // Without an output nothing would ever pull the stream, and it would count as playing for ever.
  if (!InitMixer()) return false;
  SoundDecoder* decoder = nullptr;
  // A movie's sound track is read by the movie libraries, whatever its container.
  if (slot == StreamSlot::Movie) decoder = OpenSoundDecoder(SoundCodec::Movie, path);
  else OpenStreamDecoder(path, decoder);
  // Returning here leaves the slot's former stream untouched; it is replaced only once a new
  // decoder is open.
  if (!decoder) return false;
  SoundDecoder* old = nullptr;
  {
    std::lock_guard<std::mutex> guard(mixChannels.lock);
    // Detaching and starting share one lock, so no block is mixed between the old stream and the
    // new.
    old = DetachStream(StreamOf(slot));
    StartStream(StreamOf(slot), decoder);
  }
  CloseSoundDecoder(old);
  return true;
}

void CloseSlotStream(StreamSlot slot) {
  SoundDecoder* old = nullptr;
  {
    std::lock_guard<std::mutex> guard(mixChannels.lock);
    old = DetachStream(StreamOf(slot));
  }
  CloseSoundDecoder(old);
}

// Writes the same gain field as SetSlotStreamGain, so the later of the two calls counts.
void SetSlotStreamVolume(StreamSlot slot, int32_t attenuation) {
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  StreamOf(slot).gain = GainForAttenuation(attenuation);
}

void SetSlotStreamGain(StreamSlot slot, int32_t gain) {
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  StreamOf(slot).gain = gain;
}

bool SlotStreamRunning(StreamSlot slot) {
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  return StreamOf(slot).running;
}

bool SlotStreamFinished(StreamSlot slot) {
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  return StreamOf(slot).finished;
}

void RestartSlotStream(StreamSlot slot) {
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  RestartStream(StreamOf(slot));
}
