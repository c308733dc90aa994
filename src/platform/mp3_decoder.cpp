// MP3 through libmpg123; the output is fixed to signed 16-bit samples at the file's own rate.
#include <mpg123.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

#include "platform/files.h"
#include "platform/sound_decoder.h"

namespace {
mpg123_handle* HandleOf(SoundDecoder& d) { return static_cast<mpg123_handle*>(d.handle); }
std::once_flag libraryReady;
}  // namespace

bool OpenMp3Decoder(SoundDecoder& d, const std::string& path) {
  std::call_once(libraryReady, [] { mpg123_init(); });
  int err = MPG123_OK;
  mpg123_handle* mh = mpg123_new(nullptr, &err);
  if (!mh) return false;
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  mpg123_format_none(mh);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i) mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  long rate = 0;
  int channels = 0, encoding = 0;
  // The library reads the descriptor but leaves closing it to its owner.
  int fd = OpenRegularFd(path);
  if (fd < 0 || mpg123_open_fd(mh, fd) != MPG123_OK || mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK ||
      encoding != MPG123_ENC_SIGNED_16) {
    mpg123_delete(mh);
    if (fd >= 0) ::close(fd);
    return false;
  }
  d.fd = fd;
  // The format stays fixed from here on, so a later frame cannot change the layout of the output.
  mpg123_format_none(mh);
  mpg123_format(mh, rate, channels, MPG123_ENC_SIGNED_16);
  d.handle = mh;
  d.format.channels = channels;
  d.format.rate = static_cast<int>(rate);
  off_t length = mpg123_length(mh);
  d.format.frames = length >= 0 ? static_cast<int64_t>(length) : -1;
  return true;
}

int ReadMp3Frames(SoundDecoder& d, int16_t* out, int frames) {
  const size_t frameBytes = static_cast<size_t>(d.format.channels) * 2;
  const size_t wanted = static_cast<size_t>(frames) * frameBytes;
  size_t got = 0;
  int formatChanges = 0;
  while (got < wanted) {
    size_t done = 0;
    int err = mpg123_read(HandleOf(d), reinterpret_cast<unsigned char*>(out) + got, wanted - got, &done);
    got += done;
    if (err == MPG123_NEW_FORMAT && ++formatChanges < 4) continue;
    if (err == MPG123_DONE) break;
    if (err != MPG123_OK) {
      d.failed = true;
      break;
    }
    if (done == 0) break;
  }
  return static_cast<int>(got / frameBytes);
}

bool RewindMp3Decoder(SoundDecoder& d) { return mpg123_seek(HandleOf(d), 0, SEEK_SET) >= 0; }

void CloseMp3Decoder(SoundDecoder& d) {
  if (!d.handle) return;
  mpg123_close(HandleOf(d));
  mpg123_delete(HandleOf(d));
  d.handle = nullptr;
  if (d.fd >= 0) ::close(d.fd);
  d.fd = -1;
}
