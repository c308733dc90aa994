// What the movie's video and sound decoders share: opening a container file and the library's error texts.
#pragma once

#include <cstdint>
#include <string>

struct AVFormatContext;

// Opens a regular file with every stream's information read; 0, or the library's (negative) error code.
int OpenMovieContainer(const std::string& path, AVFormatContext*& format);
void CloseMovieContainer(AVFormatContext*& format);
// The library's text for an error code.
std::string MovieErrorText(int code);
struct AVCodecContext;
// The best stream of that media type (an AVMediaType) with its decoder opened, and every other stream's packets
// discarded; the stream's index, or the library's error code (negative) when there is none that decodes.
int OpenBestMovieStream(AVFormatContext* format, int mediaType, AVCodecContext*& codec);
// Back to the stream's first packets; false when the container cannot seek (the caller opens it again).
bool SeekMovieContainerToStart(AVFormatContext* format, int stream);
