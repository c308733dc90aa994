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

// Plays one movie at a time out of the single moviePlayer record. StartMoviePlayer opens the
// decoder and the sound stream and notes the clock; after that the picture moves only when
// AdvanceMoviePlayer is called, which compares each frame's time with the time since startMs.
// ShowFrame then brings the newest accepted frame into the screen overlay, directly or through an
// intermediate surface. MoviePlayerIdleMs tells a waiting caller how long it may sleep between two
// steps.
MoviePlayer moviePlayer;

namespace {

// Frames taken in one step: a player far behind catches up over several steps instead of stalling the engine.
constexpr int kMaxFramesPerStep = 256;

// The difference is cut to 32 bits, so it stays right when the millisecond clock wraps: a start at
// 0xFFFFFFF0 and a time of 0x10 give 32 ms.
int64_t Elapsed() { return static_cast<int64_t>(static_cast<uint32_t>(ClockMs() - moviePlayer.startMs)); }

// The edges are summed in 64 bits, so x + width cannot overflow. On a screen 640 wide, x = -100
// and width 300 give left 0 and right 200, a visible width of 200. Nothing visible gives an empty
// rectangle, for which ShowFrame draws nothing.
MovieRect VisiblePart(const MovieRect& r) {
  const int64_t left = std::max<int64_t>(r.x, 0), top = std::max<int64_t>(r.y, 0);
  const int64_t right = std::min<int64_t>(int64_t{r.x} + std::max(r.width, 0), screenWidth);
  const int64_t bottom = std::min<int64_t>(int64_t{r.y} + std::max(r.height, 0), screenHeight);
  if (left >= right || top >= bottom) return {};
  return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
          static_cast<int32_t>(bottom - top)};
}

void ShowFrame() {
  MoviePlayer& p = moviePlayer;
  const MovieRect& v = p.visible;
  if (v.width <= 0 || v.height <= 0) return;
  Surface& overlay = screenOverlay.picture;
  if (!overlay.HasPicture() || overlay.image.width != v.width || overlay.image.height != v.height) {
    overlay.Create(v.width, v.height);
    if (!overlay.HasPicture()) return;
  }
  if (p.direct) {
    if (!ConvertMovieFrame(p.video, overlay.image.bits, v.width, v.height, overlay.image.Stride())) return;
  } else {
    // The size comes from the whole rectangle, not its visible part, because the clipping is left
    // to the stretching copy below.
    const int32_t width = std::min(p.rect.width, kMaxMovieFrameSide);
    const int32_t height = std::min(p.rect.height, kMaxMovieFrameSide);
    DibImage& f = p.frame.image;
    if (!f.HasPicture() || f.width != width || f.height != height) {
      p.frame.Create(width, height);
      if (!f.HasPicture()) return;
    }
    if (!ConvertMovieFrame(p.video, f.bits, width, height, f.Stride())) return;
    // The offset is zero or negative: with rect.x = -100 and visible.x = 0 the picture starts 100
    // pixels left of the overlay.
    BlitStretchedNearest(f, overlay.image, p.rect.x - v.x, p.rect.y - v.y, p.rect.width, p.rect.height);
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
  // Nothing has been put into moviePlayer yet, so these returns leave the player closed.
  if (videoRequired && opened != MovieOpenResult::Opened) {
    return opened == MovieOpenResult::NoVideo ? MovieStart::NoVideo : MovieStart::Unreadable;
  }
  MoviePlayer& p = moviePlayer;
  p.open = true;
  p.video = video;
  p.rect = rect;
  p.visible = VisiblePart(rect);
  // Direct conversion needs a rectangle that is neither clipped nor larger than the frame limit,
  // since the overlay then has exactly the frame's size.
  p.direct = p.visible.x == rect.x && p.visible.y == rect.y && p.visible.width == rect.width &&
             p.visible.height == rect.height && rect.width <= kMaxMovieFrameSide && rect.height <= kMaxMovieFrameSide;
  // Without video the end of the movie hangs on the sound alone.
  p.videoEnded = video == nullptr;
  // Set before the stream starts, so its first samples already have the volume.
  SetSlotStreamVolume(StreamSlot::Movie, soundAttenuation);
  p.sound = OpenSlotStream(StreamSlot::Movie, path);
  // Read after the opening, so the time that took does not count as playing time and skip the
  // first frames.
  p.startMs = ClockMs();
  AdvanceMoviePlayer();  // the first frame is up at once
  return MovieStart::Playing;
}

bool MoviePlayerOpen() { return moviePlayer.open; }

bool AdvanceMoviePlayer() {
  MoviePlayer& p = moviePlayer;
  if (!p.open) return true;
  const int64_t elapsed = Elapsed();
  bool taken = false;
  // With frames at 0, 40, 80 and 120 ms and 90 ms elapsed, the first three are accepted, the
  // fourth stays pending for a later call, and only the one at 80 is shown.
  for (int n = 0; n < kMaxFramesPerStep && p.video; ++n) {
    if (!p.framePending) {
      if (p.videoEnded) break;
      if (!DecodeMovieFrame(p.video, p.pendingTimeMs, p.pendingDurationMs)) {
        p.videoEnded = true;
        break;
      }
      p.framePending = true;
    }
    if (p.pendingTimeMs > elapsed) break;
    AcceptMovieFrame(p.video);
    p.framePending = false;
    p.videoEndMs = p.pendingTimeMs + p.pendingDurationMs;
    taken = true;
  }
  if (taken) ShowFrame();
  // The last frame keeps its full duration: one at 960 ms lasting 40 ms ends the video at 1000,
  // not at 960.
  const bool videoDone = p.videoEnded && !p.framePending && elapsed >= p.videoEndMs;
  const bool soundDone = !p.sound || !SlotStreamRunning(StreamSlot::Movie);
  return videoDone && soundDone;
}

uint32_t MoviePlayerIdleMs(uint32_t cap) {
  const MoviePlayer& p = moviePlayer;
  if (!p.open || cap <= 1) return 1;
  const int64_t elapsed = Elapsed();
  // Stands when only the sound is left to wait for, and gives the full cap.
  int64_t next = elapsed + cap;
  if (p.framePending) next = p.pendingTimeMs;
  else if (!p.videoEnded) next = elapsed;  // a frame is still to be decoded
  else if (p.video && elapsed < p.videoEndMs) next = p.videoEndMs;
  // At least 1 even for an overdue frame. With a cap of 5, a frame due in 12 ms gives 5 and one
  // due in 3 ms gives 3.
  return static_cast<uint32_t>(std::clamp<int64_t>(next - elapsed, 1, cap));
}

void RewindMoviePlayer() {
  MoviePlayer& p = moviePlayer;
  if (!p.open) return;
  p.framePending = false;
  p.videoEndMs = 0;
  // A decoder that cannot rewind counts as ended, so the next round waits for the sound only.
  p.videoEnded = p.video == nullptr || !RewindMovieDecoder(p.video);
  if (p.sound) RestartSlotStream(StreamSlot::Movie);
  p.startMs = ClockMs();
}

void CloseMoviePlayer() {
  MoviePlayer& p = moviePlayer;
  // Makes a repeated close harmless, and keeps a close without a movie from hiding the overlay.
  if (!p.open) return;
  CloseMovieDecoder(p.video);
  if (p.sound) CloseSlotStream(StreamSlot::Movie);
  HideScreenOverlay();
  screenOverlay.picture.Release();
  p.frame.Release();
  p.open = p.sound = p.videoEnded = p.framePending = p.direct = false;
  p.video = nullptr;
  p.pendingTimeMs = p.pendingDurationMs = p.videoEndMs = 0;
  p.rect = p.visible = MovieRect{};
  RepaintMainWindow();
}
