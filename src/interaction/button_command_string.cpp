// RunButtonCommands: the small command strings of command buttons and `spstr` (hide, move, show, sound).
#include <string>

#include "audio/sound_system.h"
#include "graphics/scene.h"
#include "interaction/buttons.h"
#include "script/error.h"

namespace {

// A cursor over one command string; every fault reports the whole string.
struct CommandString {
  std::string_view text;
  size_t at = 0;

  [[noreturn]] void Fail() const {
    // The view need not end in a null byte, so %s gets a terminated copy.
    std::string whole(text);
    ReportErrorF("エラー", "拡張ボタン指定が間違っています：%s", whole.c_str());
  }
  char Peek() const { return at < text.size() ? text[at] : '\0'; }
  void SkipBlanks() {
    while (Peek() == ' ' || Peek() == '\t') ++at;
  }
  bool Take(char c) {
    SkipBlanks();
    if (Peek() != c) return false;
    ++at;
    return true;
  }
  void Expect(char c) {
    if (!Take(c)) Fail();
  }
  // Takes no sign, so "-5" fails and no command can give a negative coordinate.
  int32_t Number() {
    SkipBlanks();
    if (Peek() < '0' || Peek() > '9') Fail();
    int64_t value = 0;
    while (Peek() >= '0' && Peek() <= '9') {
      // Capping at each digit keeps the 64-bit product from overflowing however many digits
      // follow.
      value = std::min<int64_t>(value * 10 + (text[at] - '0'), INT32_MAX);
      ++at;
    }
    return static_cast<int32_t>(value);
  }
};

Sprite* SpriteAt(int32_t n) { return n >= 0 && n < kSpriteCount ? &scene.sprites[n] : nullptr; }

void HideSprites(CommandString& c) {
  int32_t first = c.Number(), last = first;
  if (c.Take('-')) last = c.Number();
  // "c3-5" hides sprites 3 to 5, and "c5-3" hides none. The table bound also ends the loop when
  // last is INT32_MAX.
  for (int32_t n = first; n <= last && n < kSpriteCount; ++n) {
    Sprite& s = scene.sprites[n];
    if (!s.surface.HasPicture() || !s.visible) continue;
    DirtySprite(n);
    s.visible = 0;
  }
}

void MoveSprite(CommandString& c) {
  int32_t n = c.Number();
  c.Expect(',');
  int32_t x = c.Number();
  c.Expect(',');
  int32_t y = c.Number();
  // Looked up only after all three numbers are read, so a skipped move still leaves the cursor at
  // the next command.
  Sprite* s = SpriteAt(n);
  if (!s || !s->surface.HasPicture()) return;
  // Called once with the old position and again below with the new one, since the move affects
  // both places.
  DirtySprite(n);
  s->visible = 1;
  s->x = x;
  s->y = y;
  DirtySprite(n);
}

void ShowSpriteCell(CommandString& c) {
  int32_t n = c.Number();
  int32_t cell = c.Take(',') ? c.Number() : 0;
  Sprite* s = SpriteAt(n);
  if (!s) return;
  Surface& surface = s->surface;
  s->visible = 1;
  // With three cells, cell 7 becomes 2; a cell count of 0 gives cell 0.
  surface.currentCell = std::min(cell, std::max(surface.cellCount - 1, 0));
  DirtySprite(n);
}

void PlaySound(CommandString& c) {
  int32_t channel = c.Number();
  c.Expect(',');
  c.Expect('(');
  // The name is taken raw up to the first ')', so blanks inside it are kept.
  size_t close = c.text.find(')', c.at);
  if (close == std::string_view::npos) c.Fail();
  std::string_view file = c.text.substr(c.at, close - c.at);
  c.at = close + 1;
  PlayChannel(channel, file, 0);  // an empty name stops the channel
}

struct CommandLetter {
  char letter;
  void (*run)(CommandString&);
};
const CommandLetter kLetters[] = {{'c', HideSprites}, {'m', MoveSprite}, {'p', ShowSpriteCell}, {'s', PlaySound}};

}  // namespace

// Commands run as they are parsed, so those before a faulty one have already taken effect. No
// separator is needed: in "c1m2,10,20" the number 1 ends at the 'm'.
void RunButtonCommands(std::string_view commands) {
  CommandString c{commands};
  for (;;) {
    c.SkipBlanks();
    char letter = c.Peek();
    if (letter == '\0') return;
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    // Steps past the letter first, because each handler starts reading at its arguments.
    ++c.at;
    bool known = false;
    for (const CommandLetter& l : kLetters) {
      if (l.letter != letter) continue;
      l.run(c);
      known = true;
    }
    if (!known) c.Fail();
  }
}
