// Movie files through FFmpeg: the video stream decoded a frame at a time and converted to 24-bit pictures of
// any size, and (in movie_sound_decoder.cpp) the sound track as a streaming decoder for the mixer.
#pragma once

#include <cstdint>
#include <string>

struct MovieDecoder;

enum class MovieOpenResult : uint8_t {
  Opened,
  NoPlayer,     // the decoder's own objects could not be made (out of memory)
  Unreadable,   // not a file, or no container format reads it
  NoVideo,      // readable, but without a video stream that can be decoded
};

// Opens the file's video stream. Unless the result is Opened, decoder is null and errorText holds the
// library's own text for the failure.
MovieOpenResult OpenMovieDecoder(const std::string& path, MovieDecoder*& decoder, std::string& errorText);
void CloseMovieDecoder(MovieDecoder* decoder);

// Decodes the next frame into the decoder's pending slot: its start and length in milliseconds from the start
// of the movie. Times never go backwards and never jump ahead by more than a few seconds, whatever the file
// claims. False at the end of the video, also when the file is damaged past the point where decoding can go on;
// the work is bounded in every case.
bool DecodeMovieFrame(MovieDecoder* decoder, int64_t& timeMs, int64_t& durationMs);
// The pending frame becomes the frame shown.
void AcceptMovieFrame(MovieDecoder* decoder);
// The frame shown, stretched to width x height, into 24-bit bottom-up blue-green-red rows of `stride` bytes;
// false when there is none yet.
bool ConvertMovieFrame(MovieDecoder* decoder, uint8_t* bgrBottomUp, int width, int height, int stride);
// Back to the first frame; false when the file cannot be read from its start again.
bool RewindMovieDecoder(MovieDecoder* decoder);
