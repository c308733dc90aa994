// Opening movie containers for the video and the sound decoders; the library's own log stays quiet, since a
// damaged file is reported once by the engine instead of frame by frame.
#include "platform/movie_container.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <sys/stat.h>

#include <mutex>

namespace {
std::once_flag logSilenced;
}  // namespace

int OpenMovieContainer(const std::string& path, AVFormatContext*& format) {
  std::call_once(logSilenced, [] { av_log_set_level(AV_LOG_QUIET); });
  format = nullptr;
  // A pipe or a device under a movie's name would block the read for ever.
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return AVERROR(ENOENT);
  if (!S_ISREG(info.st_mode)) return AVERROR_INVALIDDATA;
  format = avformat_alloc_context();
  if (!format) return AVERROR(ENOMEM);
  int result = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
  if (result < 0) {
    format = nullptr;  // freed by the failed open
    return result;
  }
  result = avformat_find_stream_info(format, nullptr);
  if (result < 0) CloseMovieContainer(format);
  return result < 0 ? result : 0;
}

void CloseMovieContainer(AVFormatContext*& format) {
  if (format) avformat_close_input(&format);
  format = nullptr;
}

std::string MovieErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  if (av_strerror(code, text, sizeof text) < 0) return "error " + std::to_string(code);
  return text;
}

int OpenBestMovieStream(AVFormatContext* format, int mediaType, AVCodecContext*& codec) {
  codec = nullptr;
  const AVCodec* decoder = nullptr;
  int stream = av_find_best_stream(format, static_cast<AVMediaType>(mediaType), -1, -1, &decoder, 0);
  if (stream < 0) return stream;
  if (!decoder) return AVERROR_DECODER_NOT_FOUND;
  codec = avcodec_alloc_context3(decoder);
  if (!codec) return AVERROR(ENOMEM);
  int result = avcodec_parameters_to_context(codec, format->streams[stream]->codecpar);
  if (result >= 0) {
    codec->pkt_timebase = format->streams[stream]->time_base;
    result = avcodec_open2(codec, decoder, nullptr);
  }
  if (result < 0) {
    avcodec_free_context(&codec);
    return result;
  }
  // Only this stream's packets are read.
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    format->streams[i]->discard = static_cast<int>(i) == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
  }
  return stream;
}

bool SeekMovieContainerToStart(AVFormatContext* format, int stream) {
  const AVStream* s = format->streams[stream];
  int64_t start = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
  if (av_seek_frame(format, stream, start, AVSEEK_FLAG_BACKWARD) >= 0) return true;
  return avformat_seek_file(format, stream, INT64_MIN, start, start, 0) >= 0;
}
