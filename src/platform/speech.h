// Speech for self-voicing: what the engine says goes to the desktop's speech service (the one screen readers
// use), to the espeak-ng library directly when no service answers, or to a log file, one utterance a line.
// Both libraries are opened when the first utterance is said, so a run that never speaks loads neither.
#pragma once

#include <string>
#include <string_view>

enum class SpeechOutput {
  Nowhere,  // nothing is said (a headless run without a log)
  Log,      // each utterance is written to a file
  Desktop,  // the speech service, else espeak-ng
};

enum class SpeechBackEnd { None, Log, Service, Espeak };

// At start, once: where speech goes. A log file is opened at once (false when it cannot be created).
bool SetSpeechOutput(SpeechOutput output, const std::string& logPath = {});
// Says the text (UTF-8). With `interrupt`, what is still being said or waiting to be said is dropped first, as a
// screen reader drops the old line when the player moves on. An empty text says nothing. Never blocks on the
// service: a desktop back end is fed by a thread of its own.
void Speak(std::string_view utf8, bool interrupt);
// Drops what is being said.
void StopSpeaking();
// The back end that speaks: for the desktop, the one found when the first utterance was said (None until then,
// and when neither the service nor espeak-ng could be had; the reason was then written once on stderr).
SpeechBackEnd SpeechBackEndInUse();
// At exit: the log closed; the desktop back end's thread ended, and the service or library let go.
void CloseSpeech();

// Tests: opens one desktop back end at once, as the first utterance would, instead of trying them in turn. False,
// with the reason, when it cannot be had. The back end then speaks until CloseSpeech.
bool OpenSpeechBackEndForTest(SpeechBackEnd which, std::string& why);
