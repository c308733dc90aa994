// StateStream: the one object the state is written through or read back from, in the item encoding every file of
// the persistence subsystem shares (int32 little-endian; a string as its bytes and one NUL).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct StateStream {
  bool writing = true;
  std::string* out = nullptr;  // writing: the bytes are appended here
  std::string_view in;         // reading: the file's bytes
  size_t position = 0;         // reading: the next byte of `in`
  // Reading: an item was asked for past the end of the bytes (it read as 0 or as the bytes there were).
  bool ended = false;
};

StateStream WritingStream(std::string& out);
StateStream ReadingStream(std::string_view bytes);

// Writes the value, or reads it (0 once the bytes have run out).
void TransferInt(StateStream& s, int32_t& value);
// Writes the bytes and a NUL, or reads up to a NUL or the end. A string read longer than `limit` bytes keeps its
// first `limit`; the rest up to the NUL is stepped over.
void TransferString(StateStream& s, std::string& value, size_t limit = SIZE_MAX);

// The writers alone, for items taken straight from the engine's own fields.
void AppendInt(std::string& out, int32_t value);
void AppendString(std::string& out, std::string_view value);
