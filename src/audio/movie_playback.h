// Movies over the game window: `avi`, `mpegplay` and `movie` (blocking, looping, placed, or running on while the
// script goes on), and how sound stops, the window timer and the window's closing reach them.
#pragma once

#include <cstdint>
#include <string_view>

#include "audio/movie_player.h"
#include "audio/sound_system.h"

struct MovieState {
  bool movieShowing = false;      // a movie is on screen
  bool movieGraphActive = false;  // a movie of mpegplay or movie plays; music volume changes reach its sound
  bool movieAsync = false;
  bool movieLoop = false;
  bool aviPlaying = false;        // the movie on screen is avi's
  MovieRect rect;
  SlotFile file;                  // the movie's file; a temporary one is deleted when the movie ends
};

extern MovieState movieState;

// The options of the `movie` command.
struct MovieOptions {
  MovieRect rect;
  bool clickable = false;
  bool loop = false;
  bool async = false;
};

// The file on disk (as an absolute path) or a copy extracted from the archives (temporary). A missing file reports
// "ファイル%sを開けません。", or with noloaderror gives false.
bool ResolveMovieFile(std::string_view name, SlotFile& out);
// Plays an AVI movie over the whole screen until it ends or, when clickable, a click ends it.
void PlayAvi(std::string_view name, bool clickable);
// Plays a movie over the whole screen until its end or a click; 0 when no player could be made, else 1 (also when
// a missing file was passed over).
int32_t PlayMpeg(std::string_view name, bool clickable);
// `movie` with its file resolved and its keywords read; the file belongs to the movie from here on.
void PlayMovie(SlotFile& file, const MovieOptions& options);
// The stop form of `movie`, once its keyword has been read.
void StopMovie();
// The last step of stopping all sound: an AVI movie stops.
void StopMovieDevice();
// The window timer: an asynchronous movie goes on, and a looping one starts again at its end.
void PollMovieOnTimer();
// The window closes, or a new start-up pass begins: every movie goes.
void ReleaseAllMovies();
