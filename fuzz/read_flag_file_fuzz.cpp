// Fuzz target: the read-flag file. The first two bytes give the script's length; the rest is the file, read by
// `kidokuskip` from the current folder. The bitmap has length / 8 bytes, its start from the file, the rest clear.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "persist/kept_files.h"
#include "script/loader.h"
#include "script/read_flags.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/quorin-read-flag-fuzz-XXXXXX";
  if (::mkdtemp(folder) == nullptr || ::chdir(folder) != 0) __builtin_trap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int32_t length = data[0] | data[1] << 8;
  script.text.assign(static_cast<size_t>(length), ';');
  script.length = length;
  const std::string file(reinterpret_cast<const char*>(data + 2), size - 2);
  FILE* f = std::fopen("kidoku.dat", "wb");
  if (f == nullptr) __builtin_trap();
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
  EnableReadFlagsFromFile();
  const size_t bytes = static_cast<size_t>(length) / 8;
  if (readFlags.bits.size() != bytes) __builtin_trap();
  for (size_t i = 0; i < bytes; ++i) {
    const uint8_t expected = i < file.size() ? static_cast<uint8_t>(file[i]) : 0;
    if (readFlags.bits[i] != expected) __builtin_trap();
  }
  return 0;
}
