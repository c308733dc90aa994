// The script buffer: numbered text files or a packed file, loaded into one NUL-terminated buffer.
#pragma once

#include <cstdint>
#include <string>

struct ScriptBuffer {
  std::string text;            // the script bytes; text.c_str()[length] is the NUL
  int32_t length = 0;
  int32_t fileEnd[100] = {};   // text files: offset of the line feed that closes slot i
  bool fromTextFiles = false;
  std::string packedName;      // "qscript.dat" or "qscript.zat" for a packed script
};

extern ScriptBuffer script;
// The largest script, all its files together: every offset into it is 32-bit.
inline constexpr int64_t kScriptSizeLimit = int64_t{1} << 30;
extern int32_t screenWidth;
extern int32_t screenHeight;
extern int32_t globalBorder;

// Loads whichever script the game folder holds (the current directory). Never fails: no script gives 100 line
// feeds. Returns true when a ;mode header changed the screen size (the window must be resized).
bool LoadScript();

// Line of an offset: for text files the slot and the line within it, for a packed script slot -1 and the line
// counted from the start of the whole script.
struct ScriptLocation {
  int slot;
  int line;
};
ScriptLocation LocateOffset(int32_t offset);
