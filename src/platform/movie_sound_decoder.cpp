// A movie's sound track through libavformat, libavcodec and libswresample, as a streaming sound decoder: the
// file is opened a second time for it, so the mixer pulls the sound while the video is decoded elsewhere.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/movie_container.h"
#include "platform/sound_decoder.h"

namespace {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kMaxSourceChannels = 8;
// Packets read without sound coming out before the track counts as ended.
constexpr int kMaxPacketsPerRead = 4096;

// Decoded sound waits in `converted` between reads: DecodeMore appends to it, ReadMovieSoundFrames
// copies out from `convertedPos`, and the buffer is cleared only once it has been used up or the
// track is rewound.
struct MovieSound {
  std::string path;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  int stream = -1;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwrContext* resampler = nullptr;
  // The source format the resampler was set up for.
  int sourceRate = 0;
  int sourceFormat = -1;
  AVChannelLayout sourceLayout{};
  std::vector<int16_t> converted;  // interleaved stereo, not handed out yet
  size_t convertedPos = 0;         // in samples
  // Set once the file has no more packets; from then on the decoder only gives out the frames it
  // still holds.
  bool draining = false;
  bool ended = false;
};

MovieSound* SoundOf(SoundDecoder& d) { return static_cast<MovieSound*>(d.handle); }

void CloseStreams(MovieSound& m) {
  avcodec_free_context(&m.codec);
  CloseMovieContainer(m.format);
  m.stream = -1;
}

// On failure nothing stays open and `codec` is null, which ReadMovieSoundFrames takes as the end
// of the track.
bool OpenStreams(MovieSound& m) {
  if (OpenMovieContainer(m.path, m.format) < 0) return false;
  int stream = OpenBestMovieStream(m.format, AVMEDIA_TYPE_AUDIO, m.codec);
  if (stream < 0) {
    CloseStreams(m);
    return false;
  }
  m.stream = stream;
  m.draining = m.ended = false;
  return true;
}

void DropResampler(MovieSound& m) {
  swr_free(&m.resampler);
  av_channel_layout_uninit(&m.sourceLayout);
  m.sourceRate = 0;
  m.sourceFormat = -1;
}

// Sets the resampler up for the frame's format; false for a format the engine does not play.
bool ResamplerFor(MovieSound& m, const AVFrame* f) {
  // The format is compared for each frame because a track can change rate, sample format or layout
  // midway; an unchanged one keeps the resampler and the samples it holds.
  if (m.resampler && f->sample_rate == m.sourceRate && f->format == m.sourceFormat &&
      av_channel_layout_compare(&f->ch_layout, &m.sourceLayout) == 0) {
    return true;
  }
  DropResampler(m);
  const int channels = f->ch_layout.nb_channels;
  if (channels < 1 || channels > kMaxSourceChannels || f->sample_rate < 1000 || f->sample_rate > 384000) return false;
  AVChannelLayout in{};
  // A layout that gives only a channel count is replaced by the library's default for that count,
  // since the resampler needs to know which speaker each channel is for.
  if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) av_channel_layout_default(&in, channels);
  else if (av_channel_layout_copy(&in, &f->ch_layout) < 0) return false;
  AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
  int result = swr_alloc_set_opts2(&m.resampler, &out, AV_SAMPLE_FMT_S16, kOutputRate, &in,
                                   static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&in);
  if (result < 0 || swr_init(m.resampler) < 0) {
    swr_free(&m.resampler);
    return false;
  }
  m.sourceRate = f->sample_rate;
  m.sourceFormat = f->format;
  // The frame's own layout is kept, not the default put in its place, so that the next frame of
  // the same kind compares equal.
  av_channel_layout_copy(&m.sourceLayout, &f->ch_layout);
  return true;
}

// Converts `samples` source frames (none: what the resampler still holds) onto the end of `converted`.
void Convert(MovieSound& m, const uint8_t** data, int samples) {
  if (!m.resampler) return;
  // This is an upper bound, so the buffer is grown to it first and cut back below to what was
  // really written; an error counts as nothing written.
  int room = swr_get_out_samples(m.resampler, samples);
  if (room <= 0) return;
  size_t start = m.converted.size();
  m.converted.resize(start + static_cast<size_t>(room) * kOutputChannels);
  uint8_t* out = reinterpret_cast<uint8_t*>(m.converted.data() + start);
  int got = swr_convert(m.resampler, &out, room, data, samples);
  m.converted.resize(start + static_cast<size_t>(std::max(got, 0)) * kOutputChannels);
}

// Decodes until some sound has been converted or the track ends; the work is bounded.
void DecodeMore(MovieSound& m) {
  for (int packets = 0; packets < kMaxPacketsPerRead; ++packets) {
    int result = avcodec_receive_frame(m.codec, m.frame);
    if (result == 0) {
      if (ResamplerFor(m, m.frame)) {
        Convert(m, const_cast<const uint8_t**>(m.frame->extended_data), m.frame->nb_samples);
      }
      av_frame_unref(m.frame);
      // A converted frame can yield no output while the resampler is still filling, so decoding
      // goes on until there is something to hand out.
      if (m.convertedPos < m.converted.size()) return;
      continue;
    }
    if (result != AVERROR(EAGAIN) || m.draining) break;
    result = av_read_frame(m.format, m.packet);
    if (result < 0) {
      m.draining = true;
      // The null packet tells the decoder that the input is over, so that it releases its delayed
      // frames.
      avcodec_send_packet(m.codec, nullptr);
      continue;
    }
    if (m.packet->stream_index == m.stream) avcodec_send_packet(m.codec, m.packet);
    av_packet_unref(m.packet);
  }
  // Every way out of the loop ends the track, so the resampler's last samples are fetched here.
  Convert(m, nullptr, 0);
  m.ended = true;
}

}  // namespace

bool OpenMovieSoundDecoder(SoundDecoder& d, const std::string& path) {
  auto* m = new MovieSound;
  m->path = path;
  m->packet = av_packet_alloc();
  m->frame = av_frame_alloc();
  // The handle is set before the checks so that CloseMovieSoundDecoder can free a half-built
  // object.
  d.handle = m;
  if (!m->packet || !m->frame || !OpenStreams(*m)) {
    CloseMovieSoundDecoder(d);
    return false;
  }
  d.format.channels = kOutputChannels;
  d.format.rate = kOutputRate;
  // The length is not known in advance.
  d.format.frames = -1;
  return true;
}

int ReadMovieSoundFrames(SoundDecoder& d, int16_t* out, int frames) {
  MovieSound& m = *SoundOf(d);
  int done = 0;
  while (done < frames) {
    // DecodeMore leaves sound in the buffer or sets `ended`, so this loop cannot spin.
    if (m.convertedPos >= m.converted.size()) {
      m.converted.clear();
      m.convertedPos = 0;
      if (m.ended || !m.codec) break;
      DecodeMore(m);
      continue;
    }
    // With 2304 samples waiting and 1000 frames wanted, 1152 frames are available, 1000 are
    // copied, and `convertedPos` moves to 2000, leaving 152 frames for the next call.
    size_t available = (m.converted.size() - m.convertedPos) / kOutputChannels;
    size_t run = std::min<size_t>(available, static_cast<size_t>(frames - done));
    std::memcpy(out + static_cast<size_t>(done) * kOutputChannels, m.converted.data() + m.convertedPos,
                run * kOutputChannels * sizeof(int16_t));
    m.convertedPos += run * kOutputChannels;
    done += static_cast<int>(run);
  }
  return done;
}

bool RewindMovieSoundDecoder(SoundDecoder& d) {
  MovieSound& m = *SoundOf(d);
  m.converted.clear();
  m.convertedPos = 0;
  // Samples held from before the rewind would otherwise sound at the new start.
  DropResampler(m);
  if (m.format && SeekMovieContainerToStart(m.format, m.stream)) {
    // A drained decoder takes no new packets until it is flushed.
    avcodec_flush_buffers(m.codec);
    m.draining = m.ended = false;
    return true;
  }
  // A container that cannot seek is opened afresh from its path.
  CloseStreams(m);
  if (OpenStreams(m)) return true;
  m.ended = true;
  return false;
}

void CloseMovieSoundDecoder(SoundDecoder& d) {
  MovieSound* m = SoundOf(d);
  if (!m) return;
  CloseStreams(*m);
  DropResampler(*m);
  av_packet_free(&m->packet);
  av_frame_free(&m->frame);
  delete m;
  d.handle = nullptr;
}
