// The movie player: frames are decoded as the clock reaches them (on the virtual clock in headless runs, so a run
// always shows the same frames at the same times), and only the newest due frame is converted and shown.
#include "audio/movie_player.h"

#include <algorithm>

#include "audio/mix_channels.h"
#include "graphics/screen_overlay.h"
#include "platform/clock.h"
#include "platform/movie_decoder.h"
#include "platform/window.h"
#include "script/loader.h"

MoviePlayer moviePlayer;

namespace {

// Frames taken in one step: a player far behind catches up over several steps instead of stalling the engine.
constexpr int kMaxFramesPerStep = 256;

int64_t Elapsed() { return static_cast<int64_t>(static_cast<uint32_t>(ClockMs() - moviePlayer.startMs)); }

MovieRect VisiblePart(const MovieRect& r) {
  const int64_t left = std::max<int64_t>(r.x, 0), top = std::max<int64_t>(r.y, 0);
  const int64_t right = std::min<int64_t>(int64_t{r.x} + std::max(r.width, 0), screenWidth);
  const int64_t bottom = std::min<int64_t>(int64_t{r.y} + std::max(r.height, 0), screenHeight);
  if (left >= right || top >= bottom) return {};
  return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
          static_cast<int32_t>(bottom - top)};
}

void ShowFrame() {
  const MovieRect& v = moviePlayer.visible;
  if (v.width <= 0 || v.height <= 0) return;
  Surface& overlay = screenOverlay.picture;
  if (!overlay.HasPicture() || overlay.image.width != v.width || overlay.image.height != v.height) {
    overlay.Create(v.width, v.height);
    if (!overlay.HasPicture()) return;
  }
  if (moviePlayer.direct) {
    if (!ConvertMovieFrame(moviePlayer.video, overlay.image.bits, v.width, v.height, overlay.image.Stride())) return;
  } else {
    const int32_t width = std::min(moviePlayer.rect.width, kMaxMovieFrameSide);
    const int32_t height = std::min(moviePlayer.rect.height, kMaxMovieFrameSide);
    DibImage& f = moviePlayer.frame.image;
    if (!f.HasPicture() || f.width != width || f.height != height) {
      moviePlayer.frame.Create(width, height);
      if (!f.HasPicture()) return;
    }
    if (!ConvertMovieFrame(moviePlayer.video, f.bits, width, height, f.Stride())) return;
    BlitStretchedNearest(f, overlay.image, moviePlayer.rect.x - v.x, moviePlayer.rect.y - v.y, moviePlayer.rect.width,
                         moviePlayer.rect.height);
  }
  screenOverlay.x = v.x;
  screenOverlay.y = v.y;
  PresentScreenOverlay();
}

}  // namespace

MovieStart StartMoviePlayer(const std::string& path, const MovieRect& rect, int32_t soundAttenuation,
                            bool videoRequired, std::string& errorText) {
  CloseMoviePlayer();
  MovieDecoder* video = nullptr;
  MovieOpenResult opened = OpenMovieDecoder(path, video, errorText);
  if (opened == MovieOpenResult::NoPlayer) return MovieStart::NoPlayer;
  if (videoRequired && opened != MovieOpenResult::Opened) {
    return opened == MovieOpenResult::NoVideo ? MovieStart::NoVideo : MovieStart::Unreadable;
  }
  moviePlayer.open = true;
  moviePlayer.video = video;
  moviePlayer.rect = rect;
  moviePlayer.visible = VisiblePart(rect);
  moviePlayer.direct = moviePlayer.visible.x == rect.x && moviePlayer.visible.y == rect.y && moviePlayer.visible.width == rect.width &&
                  moviePlayer.visible.height == rect.height && rect.width <= kMaxMovieFrameSide && rect.height <= kMaxMovieFrameSide;
  moviePlayer.videoEnded = video == nullptr;
  // Set before the stream starts, so its first samples already have the volume.
  SetSlotStreamVolume(StreamSlot::Movie, soundAttenuation);
  moviePlayer.sound = OpenSlotStream(StreamSlot::Movie, path);
  moviePlayer.startMs = ClockMs();
  AdvanceMoviePlayer();  // the first frame is up at once
  return MovieStart::Playing;
}

bool MoviePlayerOpen() { return moviePlayer.open; }

bool AdvanceMoviePlayer() {
  if (!moviePlayer.open) return true;
  const int64_t elapsed = Elapsed();
  bool taken = false;
  for (int n = 0; n < kMaxFramesPerStep && moviePlayer.video; ++n) {
    if (!moviePlayer.framePending) {
      if (moviePlayer.videoEnded) break;
      if (!DecodeMovieFrame(moviePlayer.video, moviePlayer.pendingTimeMs, moviePlayer.pendingDurationMs)) {
        moviePlayer.videoEnded = true;
        break;
      }
      moviePlayer.framePending = true;
    }
    if (moviePlayer.pendingTimeMs > elapsed) break;
    AcceptMovieFrame(moviePlayer.video);
    moviePlayer.framePending = false;
    moviePlayer.videoEndMs = moviePlayer.pendingTimeMs + moviePlayer.pendingDurationMs;
    taken = true;
  }
  if (taken) ShowFrame();
  const bool videoDone = moviePlayer.videoEnded && !moviePlayer.framePending && elapsed >= moviePlayer.videoEndMs;
  const bool soundDone = !moviePlayer.sound || !SlotStreamRunning(StreamSlot::Movie);
  return videoDone && soundDone;
}

uint32_t MoviePlayerIdleMs(uint32_t cap) {
  if (!moviePlayer.open || cap <= 1) return 1;
  int64_t next = Elapsed() + cap;
  if (moviePlayer.framePending) next = moviePlayer.pendingTimeMs;
  else if (!moviePlayer.videoEnded) next = 0;  // a frame is still to be decoded
  else if (moviePlayer.video && Elapsed() < moviePlayer.videoEndMs) next = moviePlayer.videoEndMs;
  return static_cast<uint32_t>(std::clamp<int64_t>(next - Elapsed(), 1, cap));
}

void RewindMoviePlayer() {
  if (!moviePlayer.open) return;
  moviePlayer.framePending = false;
  moviePlayer.videoEndMs = 0;
  moviePlayer.videoEnded = moviePlayer.video == nullptr || !RewindMovieDecoder(moviePlayer.video);
  if (moviePlayer.sound) RestartSlotStream(StreamSlot::Movie);
  moviePlayer.startMs = ClockMs();
}

void CloseMoviePlayer() {
  if (!moviePlayer.open) return;
  CloseMovieDecoder(moviePlayer.video);
  if (moviePlayer.sound) CloseSlotStream(StreamSlot::Movie);
  HideScreenOverlay();
  screenOverlay.picture.Release();
  moviePlayer.frame.Release();
  moviePlayer.open = moviePlayer.sound = moviePlayer.videoEnded = moviePlayer.framePending = moviePlayer.direct = false;
  moviePlayer.video = nullptr;
  moviePlayer.pendingTimeMs = moviePlayer.pendingDurationMs = moviePlayer.videoEndMs = 0;
  moviePlayer.rect = moviePlayer.visible = MovieRect{};
  RepaintMainWindow();
}
