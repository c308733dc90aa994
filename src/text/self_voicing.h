// Self-voicing: the text of each page, said when the page waits for the player, and the choice lines and menu
// entries said as they are highlighted, through the platform's speech. Nothing is gathered while it is off.
#pragma once

#include <string>
#include <string_view>

struct SelfVoicing {
  bool on = false;
  std::string unspoken;       // Shift-JIS: what the printer recorded since the page was last said
  bool lastWasItem = false;   // the last utterance was a highlighted line: the next one cuts it off
};

extern SelfVoicing selfVoicing;

// Turning it on says so and then the page as far as it has been printed; turning it off says so first.
void SetSelfVoicing(bool on);
// The printer's record of the page (outside replays of a page already shown).
void NotePrintedText(std::string_view sjis);
// The page is cleared: what was printed and never waited on (a page skipped through) is not said later.
void DiscardUnspokenText();
// A wait for the player begins: the text printed since the last one is said, cutting off what is still being said.
void SpeakUnspokenText();
// A page of the lookback shown to the player, cutting off what is being said.
void SpeakPage(std::string_view sjis);
// A choice line, a menu entry, a slot line or an answer under the pointer; said after the page's text, and
// cutting off the line said before it.
void SpeakHighlighted(std::string_view sjis);
// A question or title that opens a menu (Shift-JIS), queued after what is being said.
void SpeakMenuText(std::string_view sjis);
// The engine's own words about what the player did (UTF-8), cutting off what is being said.
void SpeakNotice(std::string_view utf8);

// The text as it is said (UTF-8): ruby read as its reading, line breaks and runs of blanks as one blank, trimmed.
std::string SpokenForm(std::string_view sjis);
