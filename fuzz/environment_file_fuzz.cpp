// Fuzz target: the environment file. Whatever is read writes back to a file that reads back the same fields.
#include <cstddef>
#include <cstdint>
#include <string>

#include "persist/kept_files.h"

namespace {

// Leaves out fieldsRead and automodeTime, which may rightly differ after a round trip: a short
// file reads fewer fields than the full set written back, and a zero time comes back as another
// value. The caller checks both.
bool SameFields(const EnvironmentSettings& a, const EnvironmentSettings& b) {
  return a.fullScreen == b.fullScreen && a.sound == b.sound && a.textSpeed == b.textSpeed &&
         a.pageMode == b.pageMode && a.font == b.font && a.cd == b.cd && a.cdDrive == b.cdDrive &&
         a.voiceAttenuation == b.voiceAttenuation && a.effectAttenuation == b.effectAttenuation &&
         a.musicAttenuation == b.musicAttenuation && a.kidokuStops == b.kidokuStops && a.ducking == b.ducking &&
         a.saveDirectory == b.saveDirectory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnvironmentSettings read = DecodeEnvironment(std::string_view(reinterpret_cast<const char*>(data), size));
  if (read.fieldsRead < 0 || read.fieldsRead > kEnvironmentFieldCount) __builtin_trap();
  if (read.font.size() > 255 || read.cdDrive.size() > 11 || read.saveDirectory.size() > 255) __builtin_trap();
  // The encoder has to write the full set even when the input was cut short, so the second read
  // must count kEnvironmentFieldCount fields whatever the first one counted.
  EnvironmentSettings again = DecodeEnvironment(EncodeEnvironment(read));
  if (again.fieldsRead != kEnvironmentFieldCount || !SameFields(read, again)) __builtin_trap();
  if (again.automodeTime != (read.automodeTime == 0 ? kAutomodeTimeZero : read.automodeTime)) __builtin_trap();
  return 0;
}
