// The one movie that plays: its video decoded on the engine clock and drawn into the screen overlay, stretched
// to the movie's rectangle, and its sound track streamed through the mixer.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/surface.h"

struct MovieDecoder;

// Frames are converted at most this wide and high; a larger rectangle is filled by stretching such a frame.
inline constexpr int32_t kMaxMovieFrameSide = 2048;

// In screen pixels; the part outside the screen is not shown.
struct MovieRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

struct MoviePlayer {
  bool open = false;
  MovieDecoder* video = nullptr;  // null when the file has no video that decodes
  bool sound = false;             // the sound track plays on the mixer's movie stream
  uint32_t startMs = 0;           // the clock's time at the movie's first frame
  bool videoEnded = false;
  bool framePending = false;      // decoded, but not due yet
  int64_t pendingTimeMs = 0;
  int64_t pendingDurationMs = 0;
  int64_t videoEndMs = 0;         // where the last frame taken ends
  MovieRect rect;
  MovieRect visible;              // the part of rect inside the screen
  bool direct = false;            // frames are converted straight into the overlay
  Surface frame;                  // otherwise the frame at the rectangle's size (at most kMaxMovieFrameSide), stretched
};

extern MoviePlayer moviePlayer;

enum class MovieStart : uint8_t {
  Playing,     // whatever of the file could be decoded is playing (perhaps nothing)
  NoPlayer,    // the player's objects could not be made; nothing started
  Unreadable,  // with video required: the file cannot be read; nothing started
  NoVideo,     // with video required: the file has no video that decodes; nothing started
};

// Starts the file now, replacing a movie that still plays. The sound plays at `soundAttenuation`. When video is
// required and cannot be had, errorText gets the decoder's text for why.
MovieStart StartMoviePlayer(const std::string& path, const MovieRect& rect, int32_t soundAttenuation,
                            bool videoRequired, std::string& errorText);
bool MoviePlayerOpen();
// Shows the frame that is due at the engine clock's time; true once the movie has played to its end (video and
// sound), and also when no movie is open.
bool AdvanceMoviePlayer();
// Milliseconds (1 to cap) until the player has something to do: the next frame, or the video's end.
uint32_t MoviePlayerIdleMs(uint32_t cap);
// From the start again, at the clock's time.
void RewindMoviePlayer();
// Stops the movie and takes its picture away.
void CloseMoviePlayer();
