// The speech back ends: a log file, the desktop's speech service through libspeechd, and espeak-ng; both libraries
// opened with dlopen by the first utterance, on a thread of their own that the script thread only hands text to.
#include "platform/speech.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include <espeak-ng/speak_lib.h>
#include <libspeechd.h>

#include "platform/system_library.h"

namespace {

// The sonames of the ABI the headers describe (Debian's libspeechd2 and libespeak-ng1).
constexpr const char* kSpeechServiceLibrary = "libspeechd.so.2";
constexpr const char* kEspeakLibrary = "libespeak-ng.so.1";
// Game text is Japanese: both back ends are asked for a Japanese voice (the service falls back to its default
// voice when it has none).
constexpr const char* kLanguage = "ja";

struct ServiceFunctions {
  decltype(&::spd_open2) open = nullptr;
  decltype(&::spd_close) close = nullptr;
  decltype(&::spd_say) say = nullptr;
  decltype(&::spd_cancel) cancel = nullptr;
  decltype(&::spd_set_language) setLanguage = nullptr;
};

struct EspeakFunctions {
  decltype(&::espeak_Initialize) initialize = nullptr;
  decltype(&::espeak_SetVoiceByName) setVoice = nullptr;
  decltype(&::espeak_Synth) synth = nullptr;
  decltype(&::espeak_Cancel) cancel = nullptr;
  decltype(&::espeak_Terminate) terminate = nullptr;
};

struct Utterance {
  std::string text;
  bool interrupt = false;
};

// The desktop back end, owned by its thread once started; the script thread touches only the queue.
struct DesktopSpeech {
  std::thread worker;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Utterance> queue;
  bool started = false;
  bool stopping = false;
  bool opened = false;  // the thread has tried its back ends; `backEnd` says which one it has
  SpeechBackEnd backEnd = SpeechBackEnd::None;
  SpeechBackEnd only = SpeechBackEnd::None;  // a test's choice; None tries the service, then espeak-ng
  std::string why;

  // The thread's own.
  void* library = nullptr;
  ServiceFunctions service;
  SPDConnection* connection = nullptr;
  EspeakFunctions espeak;
};

struct SpeechState {
  SpeechOutput output = SpeechOutput::Nowhere;
  FILE* log = nullptr;
  DesktopSpeech desktop;
};

SpeechState speech;

bool OpenService(DesktopSpeech& d) {
  d.library = OpenSystemLibrary(kSpeechServiceLibrary, d.why);
  if (d.library == nullptr) return false;
  ServiceFunctions& f = d.service;
  if (!FindSystemFunction(d.library, "spd_open2", f.open, d.why) ||
      !FindSystemFunction(d.library, "spd_close", f.close, d.why) ||
      !FindSystemFunction(d.library, "spd_say", f.say, d.why) ||
      !FindSystemFunction(d.library, "spd_cancel", f.cancel, d.why) ||
      !FindSystemFunction(d.library, "spd_set_language", f.setLanguage, d.why)) {
    return false;
  }
  char* error = nullptr;
  // The service is started when it is installed but not running, as screen readers have it started.
  d.connection = f.open("quorin", "self-voicing", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
  if (d.connection == nullptr) {
    d.why = error != nullptr ? error : "the speech service did not answer";
    std::free(error);
    return false;
  }
  std::free(error);
  f.setLanguage(d.connection, kLanguage);
  return true;
}

bool OpenEspeak(DesktopSpeech& d) {
  d.library = OpenSystemLibrary(kEspeakLibrary, d.why);
  if (d.library == nullptr) return false;
  EspeakFunctions& f = d.espeak;
  if (!FindSystemFunction(d.library, "espeak_Initialize", f.initialize, d.why) ||
      !FindSystemFunction(d.library, "espeak_SetVoiceByName", f.setVoice, d.why) ||
      !FindSystemFunction(d.library, "espeak_Synth", f.synth, d.why) ||
      !FindSystemFunction(d.library, "espeak_Cancel", f.cancel, d.why) ||
      !FindSystemFunction(d.library, "espeak_Terminate", f.terminate, d.why)) {
    return false;
  }
  if (f.initialize(AUDIO_OUTPUT_PLAYBACK, 0, nullptr, 0) == EE_INTERNAL_ERROR) {
    d.why = "espeak-ng could not start (its voice data missing?)";
    return false;
  }
  f.setVoice(kLanguage);
  return true;
}

// A library that was used stays loaded until the process ends (espeak-ng leaves threads and buffers of its own);
// one that could not be used is let go.
void CloseLibrary(DesktopSpeech& d, bool used) {
  if (!used) CloseSystemLibrary(d.library);
  d.library = nullptr;
}

SpeechBackEnd OpenDesktopBackEnd(DesktopSpeech& d) {
  std::string serviceWhy;
  if (d.only != SpeechBackEnd::Espeak) {
    if (OpenService(d)) return SpeechBackEnd::Service;
    CloseLibrary(d, false);
    if (d.only == SpeechBackEnd::Service) return SpeechBackEnd::None;
    serviceWhy = d.why;
  }
  if (OpenEspeak(d)) return SpeechBackEnd::Espeak;
  CloseLibrary(d, false);
  if (!serviceWhy.empty()) d.why = serviceWhy + "; " + d.why;
  return SpeechBackEnd::None;
}

void Say(DesktopSpeech& d, const Utterance& u) {
  if (d.backEnd == SpeechBackEnd::Service) {
    if (u.interrupt) d.service.cancel(d.connection);
    if (u.text.empty()) return;
    // Queued in order: a page's text is not cut short by the choice line that follows it.
    d.service.say(d.connection, SPD_MESSAGE, u.text.c_str());
  } else if (d.backEnd == SpeechBackEnd::Espeak) {
    if (u.interrupt) d.espeak.cancel();
    if (u.text.empty()) return;
    d.espeak.synth(u.text.c_str(), u.text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
  }
}

void CloseDesktopBackEnd(DesktopSpeech& d) {
  if (d.backEnd == SpeechBackEnd::Service) {
    d.service.cancel(d.connection);
    d.service.close(d.connection);
    d.connection = nullptr;
  } else if (d.backEnd == SpeechBackEnd::Espeak) {
    d.espeak.cancel();
    d.espeak.terminate();
  }
  CloseLibrary(d, true);
}

void RunDesktopSpeech(DesktopSpeech* d) {
  SpeechBackEnd found = OpenDesktopBackEnd(*d);
  {
    std::lock_guard<std::mutex> lock(d->mutex);
    d->backEnd = found;
    d->opened = true;
  }
  d->changed.notify_all();
  if (found == SpeechBackEnd::None) {
    std::fprintf(stderr, "quorin: no speech output: %s; self-voicing is silent\n", d->why.c_str());
  }
  for (;;) {
    Utterance next;
    {
      std::unique_lock<std::mutex> lock(d->mutex);
      d->changed.wait(lock, [d] { return d->stopping || !d->queue.empty(); });
      if (d->stopping) break;
      next = std::move(d->queue.front());
      d->queue.pop_front();
    }
    Say(*d, next);
  }
  CloseDesktopBackEnd(*d);
}

void StartDesktopSpeech(SpeechBackEnd only) {
  DesktopSpeech& d = speech.desktop;
  if (d.started) return;
  d.started = true;
  d.only = only;
  d.worker = std::thread(RunDesktopSpeech, &d);
}

// One utterance a line: the text's own line breaks become blanks.
void WriteLogLine(std::string_view utf8) {
  std::string line(utf8);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), speech.log);
  std::fflush(speech.log);
}

}  // namespace

bool SetSpeechOutput(SpeechOutput output, const std::string& logPath) {
  speech.output = output;
  if (output != SpeechOutput::Log) return true;
  speech.log = std::fopen(logPath.c_str(), "w");
  if (speech.log == nullptr) speech.output = SpeechOutput::Nowhere;
  return speech.log != nullptr;
}

void Speak(std::string_view utf8, bool interrupt) {
  if (utf8.empty()) return;
  switch (speech.output) {
    case SpeechOutput::Nowhere: return;
    case SpeechOutput::Log: WriteLogLine(utf8); return;
    case SpeechOutput::Desktop: break;
  }
  StartDesktopSpeech(SpeechBackEnd::None);
  DesktopSpeech& d = speech.desktop;
  {
    std::lock_guard<std::mutex> lock(d.mutex);
    if (interrupt) d.queue.clear();
    d.queue.push_back({std::string(utf8), interrupt});
  }
  d.changed.notify_all();
}

void StopSpeaking() {
  DesktopSpeech& d = speech.desktop;
  if (!d.started) return;
  {
    std::lock_guard<std::mutex> lock(d.mutex);
    d.queue.clear();
    // An empty interrupting utterance cuts off what is being said.
    d.queue.push_back({std::string(), true});
  }
  d.changed.notify_all();
}

SpeechBackEnd SpeechBackEndInUse() {
  if (speech.output == SpeechOutput::Log) return SpeechBackEnd::Log;
  DesktopSpeech& d = speech.desktop;
  if (speech.output != SpeechOutput::Desktop || !d.started) return SpeechBackEnd::None;
  std::unique_lock<std::mutex> lock(d.mutex);
  d.changed.wait(lock, [&d] { return d.opened; });
  return d.backEnd;
}

void CloseSpeech() {
  if (speech.log != nullptr) std::fclose(speech.log);
  speech.log = nullptr;
  DesktopSpeech& d = speech.desktop;
  if (d.started) {
    {
      std::lock_guard<std::mutex> lock(d.mutex);
      d.stopping = true;
    }
    d.changed.notify_all();
    d.worker.join();
  }
  d.queue.clear();
  d.started = d.stopping = d.opened = false;
  d.backEnd = SpeechBackEnd::None;
  d.why.clear();
  speech.output = SpeechOutput::Nowhere;
}

bool OpenSpeechBackEndForTest(SpeechBackEnd which, std::string& why) {
  speech.output = SpeechOutput::Desktop;
  StartDesktopSpeech(which);
  bool ok = SpeechBackEndInUse() == which;
  if (!ok) why = speech.desktop.why;
  return ok;
}
