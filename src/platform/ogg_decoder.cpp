// Ogg Vorbis through libvorbisfile.
#include <vorbis/vorbisfile.h>

#include <cstdio>

#include "platform/files.h"
#include "platform/sound_decoder.h"

namespace {
OggVorbis_File* FileOf(SoundDecoder& d) { return static_cast<OggVorbis_File*>(d.handle); }
// A run of damaged pages is skipped, but a stream that yields nothing but damage ends.
constexpr int kMaxHolesInARow = 64;
}  // namespace

bool OpenOggDecoder(SoundDecoder& d, const std::string& path) {
  FILE* file = OpenRegularFile(path);
  if (file == nullptr) return false;
  auto* vf = new OggVorbis_File;
  // With the default callbacks the library closes the file when it is cleared, and on a failed open it does not.
  if (ov_open_callbacks(file, vf, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
    std::fclose(file);
    delete vf;
    return false;
  }
  vorbis_info* info = ov_info(vf, -1);
  if (!info) {
    ov_clear(vf);
    delete vf;
    return false;
  }
  d.handle = vf;
  d.format.channels = info->channels;
  d.format.rate = static_cast<int>(info->rate);
  ogg_int64_t total = ov_pcm_total(vf, -1);
  d.format.frames = total >= 0 ? total : -1;
  return true;
}

int ReadOggFrames(SoundDecoder& d, int16_t* out, int frames) {
  OggVorbis_File* vf = FileOf(d);
  const int channels = d.format.channels;
  char* bytes = reinterpret_cast<char*>(out);
  const long wanted = static_cast<long>(frames) * channels * 2;
  long got = 0;
  int holes = 0;
  while (got < wanted) {
    int section = 0;
    long n = ov_read(vf, bytes + got, static_cast<int>(wanted - got), 0, 2, 1, &section);
    if (n == 0) break;
    if (n == OV_HOLE && ++holes < kMaxHolesInARow) continue;
    if (n < 0) {
      d.failed = true;
      break;
    }
    holes = 0;
    // A chained stream whose later part has another channel count cannot be laid out in this buffer.
    vorbis_info* info = ov_info(vf, section);
    if (!info || info->channels != channels) {
      d.failed = true;
      break;
    }
    got += n;
  }
  return static_cast<int>(got / (channels * 2));
}

bool RewindOggDecoder(SoundDecoder& d) { return ov_pcm_seek(FileOf(d), 0) == 0; }

void CloseOggDecoder(SoundDecoder& d) {
  if (!d.handle) return;
  ov_clear(FileOf(d));
  delete FileOf(d);
  d.handle = nullptr;
}
