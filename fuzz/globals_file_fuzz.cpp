// Fuzz target: the global variables file. The first byte sets the global border (times 16); the rest is the file.
// What is read must write back to bytes that read back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "persist/kept_files.h"
#include "script/loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  globalBorder = data[0] * 16;
  DecodeGlobalVariables(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  const std::string once = EncodeGlobalVariables();
  DecodeGlobalVariables(once);
  if (EncodeGlobalVariables() != once) __builtin_trap();
  return 0;
}
