// Fuzz target: loading a slot file into a running game. The first byte picks raw bytes (even) or a sound slot
// with the input written over it at an offset given by the next two bytes (odd), which reaches the later items.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/command_families.h"
#include "app/engine_reset.h"
#include "graphics/composition.h"
#include "persist/save_slots.h"
#include "persist/snapshot.h"
#include "platform/clock.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/interpreter.h"
#include "script/labels.h"
#include "script/loader.h"
#include "script/run_end.h"
#include "script/variables.h"

namespace {

std::string soundSlot;

void WriteFile(const char* name, const std::string& bytes) {
  FILE* f = std::fopen(name, "wb");
  if (f == nullptr) __builtin_trap();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string SmallBmp() {
  std::string b = "BM";
  auto le = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  le(54 + 48, 4), le(0, 4), le(54, 4), le(40, 4), le(4, 4), le(4, 4), le(1, 2), le(24, 2), le(0, 4), le(48, 4);
  b += std::string(16, '\0');
  return b + std::string(48, '\x40');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/quorin-slot-fuzz-XXXXXX";
  if (::mkdtemp(folder) == nullptr || ::chdir(folder) != 0) __builtin_trap();
  WriteFile("0.txt", ";mode320\n*define\ndim ?0[4]\ngame\n*start\nmov %1,1:mov %2,2\nlsp 1,\"a.bmp\",0,0\nend\n");
  WriteFile("a.bmp", SmallBmp());
  UseVirtualClock(true);
  BuildCommandTable();
  ResetSubsystemsForPass();
  LoadScript();
  CreateScreenSurfaces();
  BuildLabelIndex();
  try {
    RunInterpreter(true);
    ResetSubsystemsForStart();
    ResetToStart();
    scriptCursor = LineColonToScriptPosition(6, 0);
    TakeSnapshot();
  } catch (const ScriptError&) {
    __builtin_trap();
  }
  if (!BuildSlotBytes(soundSlot)) __builtin_trap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes;
  if (size > 0 && (data[0] & 1) != 0 && size >= 3) {
    bytes = soundSlot;
    size_t at = (static_cast<size_t>(data[1]) | static_cast<size_t>(data[2]) << 8) * 4 % (bytes.size() + 1);
    std::string patch(reinterpret_cast<const char*>(data + 3), size - 3);
    bytes.replace(at, std::min(patch.size(), bytes.size() - at), patch);
  } else if (size > 0) {
    bytes.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  }
  WriteFile("save1.dat", bytes);
  try {
    if (LoadSlot(1) == LoadResult::Loaded && (scriptCursor < 0 || scriptCursor > script.length)) __builtin_trap();
  } catch (const ScriptError&) {
    // A routine of loadgosub is never set here; nothing else may throw.
    __builtin_trap();
  } catch (const RunEnded&) {
    __builtin_trap();
  }
  if (callStack.depth < 0 || callStack.depth > kCallStackCapacity) __builtin_trap();
  return 0;
}
