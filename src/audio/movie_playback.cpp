// The movie commands' playback: setting a movie up, the waits that block the script while it plays, and the end.
#include "audio/movie_playback.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "audio/mix_channels.h"
#include "audio/sound_files.h"
#include "script/input.h"
#include "script/engine_hooks.h"
#include "script/error.h"
#include "script/interpreter.h"
#include "script/loader.h"

MovieState movieState;

namespace {

constexpr uint32_t kMovieWaitSleepMs = 5;
// The AVI player's error texts are cut to this, as its platform buffer holds them.
constexpr size_t kAviErrorTextLimit = 255;

// Left: the wait was left for a reset, a load or a right-click subroutine.
enum class MovieWaitEnd : uint8_t { Ended, Clicked, Left };

MovieRect WholeScreen() { return {0, 0, screenWidth, screenHeight}; }

// The AVI player places its video at 640 x 480 on a screen 640 wide and at 800 x 600 on any other; on the
// smaller screens that would reach past the window, so the video fills the screen there instead.
MovieRect AviRect() {
  const int32_t width = screenWidth == 640 ? 640 : 800;
  const int32_t height = screenWidth == 640 ? 480 : 600;
  return {0, 0, std::min(width, screenWidth), std::min(height, screenHeight)};
}

// Blocks until the movie ends (a looping one starts again instead), a click ends a clickable one, or the
// waits must end. A wait that only the player can end (a click, or closing the window of a looping movie) is a
// wait for the player: the event file's next line comes there.
MovieWaitEnd WaitForMovie(bool clickable) {
  const bool forPlayer = clickable || movieState.movieLoop;
  if (clickable) {
    // Only a click made while the movie plays ends it: not one left over from before it started.
    RemovePendingClicksAndCharacters();
    input.clickFlag = false;
  }
  if (forPlayer) BeginPlayerWait();
  for (;;) {
    if (forPlayer) OfferPlayerWait(!movieState.movieLoop);
    PumpMessages(MoviePlayerIdleMs(kMovieWaitSleepMs));
    if (clickable && input.clickFlag) return MovieWaitEnd::Clicked;
    if (WaitMustEnd()) return MovieWaitEnd::Left;
    if (AdvanceMoviePlayer()) {
      if (!movieState.movieLoop) return MovieWaitEnd::Ended;
      RewindMoviePlayer();
    }
  }
}

// Starts the movie of mpegplay or movie over the rectangle, stopping one that still runs; false when no player
// could be made (the file is released then).
bool SetUpMovie(SlotFile& file, const MovieRect& rect) {
  ReleaseAllMovies();
  std::string why;
  MovieStart start = StartMoviePlayer(file.path, rect, soundSystem.musicAttenuation, false, why);
  if (start == MovieStart::NoPlayer) {
    ReleaseSlotFile(file);
    return false;
  }
  if (!moviePlayer.video && !moviePlayer.sound) {
    std::fprintf(stderr, "quorin: cannot play the movie %s: %s\n", file.path.c_str(), why.c_str());
  }
  movieState.file = file;
  file = SlotFile{};
  movieState.rect = rect;
  movieState.movieShowing = true;
  movieState.movieGraphActive = true;
  return true;
}

void TearDownMovie() {
  CloseMoviePlayer();
  movieState.movieGraphActive = false;
  movieState.movieShowing = false;
  ReleaseSlotFile(movieState.file);
}

[[noreturn]] void ReportAviError(const char* title, std::string text) {
  if (text.size() > kAviErrorTextLimit) text.resize(kAviErrorTextLimit);
  ReportErrorSjis(title, text);
}

}  // namespace

bool ResolveMovieFile(std::string_view name, SlotFile& out) {
  return ResolveSoundFile(name, PathForm::Absolute, soundSettings.ignoreMissingFiles, out);
}

void PlayAvi(std::string_view name, bool clickable) {
  SlotFile file;
  if (!ResolveMovieFile(name, file)) return;
  ReleaseAllMovies();
  std::string why;
  // The AVI device plays its sound at its own full volume, outside the engine's volumes.
  MovieStart start = StartMoviePlayer(file.path, AviRect(), 0, true, why);
  if (start != MovieStart::Playing) {
    ReleaseSlotFile(file);
    ReportAviError(start == MovieStart::NoVideo ? "AVI Error 2" : "AVI Error 1", why);
  }
  movieState.file = file;
  movieState.aviPlaying = true;
  movieState.movieShowing = true;
  movieState.movieLoop = false;
  WaitForMovie(clickable);
  StopMovieDevice();
}

int32_t PlayMpeg(std::string_view name, bool clickable) {
  SlotFile file;
  if (!ResolveMovieFile(name, file)) return 1;
  movieState.movieLoop = false;
  if (!SetUpMovie(file, WholeScreen())) return 0;
  WaitForMovie(clickable);
  TearDownMovie();
  return 1;
}

void PlayMovie(SlotFile& file, const MovieOptions& options) {
  if (!SetUpMovie(file, options.rect)) return;
  movieState.movieLoop = options.loop;
  movieState.movieAsync = options.async;
  if (options.async) return;
  WaitForMovie(options.clickable);
  TearDownMovie();
}

void StopMovie() {
  if (!movieState.movieGraphActive) return;
  TearDownMovie();
  movieState.movieAsync = false;
}

void StopMovieDevice() {
  if (movieState.aviPlaying) {
    CloseMoviePlayer();
    movieState.aviPlaying = false;
    movieState.movieShowing = false;
  }
  // A movie that plays on keeps its file until it ends.
  if (!movieState.movieGraphActive) ReleaseSlotFile(movieState.file);
}

void PollMovieOnTimer() {
  if (!movieState.movieGraphActive || !movieState.movieAsync) return;
  if (AdvanceMoviePlayer() && movieState.movieLoop) RewindMoviePlayer();
}

void ReleaseAllMovies() {
  CloseMoviePlayer();
  movieState.movieShowing = movieState.movieGraphActive = movieState.movieAsync = false;
  movieState.aviPlaying = false;
  ReleaseSlotFile(movieState.file);
}
