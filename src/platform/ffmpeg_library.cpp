// FFmpeg's libraries opened by their version's name, and the functions the engine calls looked up in them.
#include "platform/ffmpeg_library.h"

#include <mutex>

#include "platform/system_library.h"

namespace {

// Opens five FFmpeg libraries at run time and fills a table of function pointers from them. The
// first LoadFfmpeg call does the work, and its outcome, good or bad, is kept for later calls.
// Callers must see it succeed before they use the table from Ffmpeg, because after a failure some
// pointers may still be null.
#define QUORIN_STRINGIFY2(x) #x
// The extra step expands the version macro before # quotes it: a major version of 58 gives "58"
// and not the macro's name.
#define QUORIN_STRINGIFY(x) QUORIN_STRINGIFY2(x)

// The major version the engine was built against: its ABI is the one the headers describe.
constexpr const char* kAvutil = "libavutil.so." QUORIN_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kAvcodec = "libavcodec.so." QUORIN_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kAvformat = "libavformat.so." QUORIN_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kSwresample = "libswresample.so." QUORIN_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR);
constexpr const char* kSwscale = "libswscale.so." QUORIN_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);

struct Loaded {
  std::once_flag once;
  bool ok = false;
  std::string why;
  FfmpegFunctions functions;
  void* avutil = nullptr;
  void* avcodec = nullptr;
  void* avformat = nullptr;
  void* swresample = nullptr;
  void* swscale = nullptr;
};
Loaded loaded;

bool Open(void*& handle, const char* soname) {
  handle = OpenSystemLibrary(soname, loaded.why);
  return handle != nullptr;
}

// Stops at the first failure with ok still false and the reason in loaded.why. The once flag is
// spent by then, so a failed load is not tried again.
void LoadOnce() {
  if (!Open(loaded.avutil, kAvutil) || !Open(loaded.avcodec, kAvcodec) || !Open(loaded.avformat, kAvformat) ||
      !Open(loaded.swresample, kSwresample) || !Open(loaded.swscale, kSwscale)) {
    return;
  }
  FfmpegFunctions& f = loaded.functions;
// The return inside the macro leaves LoadOnce itself at the first function not found.
#define QUORIN_FFMPEG_FIND(library, name) \
  if (!FindSystemFunction(loaded.library, #name, f.name, loaded.why)) return;
  QUORIN_FFMPEG_FUNCTIONS(QUORIN_FFMPEG_FIND)
#undef QUORIN_FFMPEG_FIND
  loaded.ok = true;
}

}  // namespace

bool LoadFfmpeg(std::string& why) {
  std::call_once(loaded.once, LoadOnce);
  if (!loaded.ok) why = "the movie libraries cannot be loaded: " + loaded.why;
  return loaded.ok;
}

const FfmpegFunctions& Ffmpeg() { return loaded.functions; }
