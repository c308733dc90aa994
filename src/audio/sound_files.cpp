// Sound file lookup and the sound press conversion.
#include "audio/sound_files.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "archive/resources.h"
#include "script/input.h"
#include "platform/dynamic_library.h"
#include "platform/temp_dir.h"
#include "script/error.h"

// Turns a name from a script into a file that a slot can play, and gives that file up again.
// ResolveSoundFile fills a SlotFile with the path and whether it is temporary; ConvertWithPlugin
// then keeps it when its extension suits the slot kind, or has a sound press plug-in, looked up
// through this hook, produce a replacement. While the hook is null no plug-in is found. The
// temporary flag carries ownership: ReleaseSlotFile deletes the file on disk only when it is set.
SoundPressExpand (*findSoundPressExpand)(std::string_view libraryName) = nullptr;

namespace {

[[noreturn]] void ReportMissing(std::string_view name) {
  // A string_view need not end in a null character, which %s relies on.
  std::string shown(name);
  ReportErrorF("ロードエラー", "ファイル%sを開けません。", shown.c_str());
}

// The extension comes without its dot, and is empty when there is none. Folding touches only A to
// Z, so "Song.WAV" gives "wav" with it and "WAV" without.
std::string ExtensionOf(const std::string& path, bool foldCase) {
  size_t dot = path.rfind('.');
  std::string ext = dot == std::string::npos ? std::string() : path.substr(dot + 1);
  if (foldCase) {
    for (char& c : ext) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return ext;
}

bool AcceptedAsIs(SlotKind kind, const std::string& ext) {
  switch (kind) {
    case SlotKind::Wave: return ext == "wav";
    case SlotKind::Channel: return ext == "wav" || ext == "ogg";
    case SlotKind::Midi: return ext == "mid";
  }
  return false;
}

}  // namespace

bool ResolveSoundFile(std::string_view name, PathForm form, bool quiet, SlotFile& out) {
  OpenedResource found = OpenResource(name);
  if (found.path.empty()) {
    // Returns with out unchanged.
    if (quiet) return false;
    ReportMissing(name);
  }
  out.temporary = found.temporary;
  out.path = found.path;
  if (form == PathForm::Absolute && !found.temporary) {
    // With the error code a failure does not throw, and the path stays as it was found.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(found.path, error);
    if (!error) out.path = absolute.string();
  }
  return true;
}

// On false the file has been released and cleared; on true it holds either the file passed in or
// its converted replacement.
bool ConvertWithPlugin(SlotKind kind, std::string_view name, bool quiet, SlotFile& file) {
  // The name as the script wrote it, not the file it was found as: a lookup that ignores case must not change
  // which extensions the MIDI slot's case-sensitive test accepts.
  const std::string ext = ExtensionOf(std::string(name), kind != SlotKind::Midi);
  if (AcceptedAsIs(kind, ext)) return true;
  for (int i = 0; i < soundSystem.soundPressCount; ++i) {
    std::string_view entry = soundSystem.soundPressPlugins[i].view();
    size_t bar = entry.find('|');
    // An entry is the library's name, a bar and an extension. The first entry whose extension
    // matches exactly decides; later ones are not tried even if its library gives no function.
    if (bar == std::string_view::npos || entry.substr(bar + 1) != ext) continue;
    SoundPressExpand expand = findSoundPressExpand ? findSoundPressExpand(entry.substr(0, bar)) : nullptr;
    if (!expand) {
      ReleaseSlotFile(file);
      return false;
    }
    std::string output = EngineTempDir() + (kind == SlotKind::Midi ? "/Quortmp.mid" : "/Quortmp.wav");
    CallPluginCode([&] { return expand(file.path.c_str(), output.c_str()); });
    // Only after the plug-in has read the source, and before the new path is set, because
    // releasing clears the whole record.
    ReleaseSlotFile(file);
    file.path = output;
    // Makes ReleaseSlotFile delete the converted file once the slot is done with it.
    file.temporary = true;
    return true;
  }
  ReleaseSlotFile(file);
  if (quiet) return false;
  ReportMissing(name);
}

void ReleaseSlotFile(SlotFile& file) {
  if (file.temporary && !file.path.empty()) std::remove(file.path.c_str());
  // Clearing the record makes a second release do nothing.
  file = SlotFile{};
}

bool SoundSuppressed() {
  return !soundSettings.soundEnabled || (input.skipMode && !soundSettings.playWhileSkipping);
}
