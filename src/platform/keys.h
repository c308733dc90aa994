// The engine's key numbers, which the platform reports keys in.
#pragma once

#include <cstdint>

// Key codes follow the virtual-key numbers the engine's scripts and key queries are written against.
enum KeyCode : int32_t {
  kKeyBackspace = 8, kKeyTab = 9, kKeyReturn = 13, kKeyShift = 16, kKeyCtrl = 17, kKeyAlt = 18,
  kKeyEscape = 27, kKeySpace = 32, kKeyPageUp = 33, kKeyPageDown = 34, kKeyEnd = 35, kKeyHome = 36,
  kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyInsert = 45, kKeyDelete = 46,
  kKey0 = 48, kKeyA = 65, kKeyF1 = 112, kKeyF10 = 121, kKeyF12 = 123,
};
