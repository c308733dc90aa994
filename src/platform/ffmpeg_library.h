// FFmpeg, loaded when the first movie opens. Linked in, its libraries (about a hundred shared objects with what
// they pull in) would be loaded at every start of the engine, for the movies most games never play.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <string>

// Every function the engine calls, with the library it lives in.
#define QUORIN_FFMPEG_FUNCTIONS(F)                                                                              \
  F(avutil, av_channel_layout_compare) F(avutil, av_channel_layout_copy) F(avutil, av_channel_layout_default)   \
  F(avutil, av_channel_layout_uninit) F(avutil, av_frame_alloc) F(avutil, av_frame_free)                        \
  F(avutil, av_frame_move_ref) F(avutil, av_frame_unref) F(avutil, av_log_set_level) F(avutil, av_rescale)      \
  F(avutil, av_rescale_q) F(avutil, av_strerror) F(avcodec, av_packet_alloc) F(avcodec, av_packet_free)         \
  F(avcodec, av_packet_unref) F(avcodec, avcodec_alloc_context3) F(avcodec, avcodec_flush_buffers)              \
  F(avcodec, avcodec_free_context) F(avcodec, avcodec_open2) F(avcodec, avcodec_parameters_to_context)          \
  F(avcodec, avcodec_receive_frame) F(avcodec, avcodec_send_packet) F(avformat, av_find_best_stream)            \
  F(avformat, av_read_frame) F(avformat, av_seek_frame) F(avformat, avformat_alloc_context)                     \
  F(avformat, avformat_close_input) F(avformat, avformat_find_stream_info) F(avformat, avformat_open_input)     \
  F(avformat, avformat_seek_file) F(swresample, swr_alloc_set_opts2) F(swresample, swr_convert)                 \
  F(swresample, swr_free) F(swresample, swr_get_out_samples) F(swresample, swr_init)                           \
  F(swscale, sws_freeContext) F(swscale, sws_getCachedContext) F(swscale, sws_scale)

struct FfmpegFunctions {
#define QUORIN_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
  QUORIN_FFMPEG_FUNCTIONS(QUORIN_FFMPEG_POINTER)
#undef QUORIN_FFMPEG_POINTER
};

// Loads the libraries the first time; false, with the reason, when one of them or one function is missing.
bool LoadFfmpeg(std::string& why);
// The functions, once LoadFfmpeg has succeeded.
const FfmpegFunctions& Ffmpeg();
