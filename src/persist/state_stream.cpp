// The item encoding of save slots, the global variables file and the environment file.
#include "persist/state_stream.h"

#include <cstring>

StateStream WritingStream(std::string& out) {
  StateStream s;
  s.writing = true;
  s.out = &out;
  return s;
}

StateStream ReadingStream(std::string_view bytes) {
  StateStream s;
  s.writing = false;
  s.in = bytes;
  return s;
}

void AppendInt(std::string& out, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  const char bytes[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                         static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
  out.append(bytes, 4);
}

void AppendString(std::string& out, std::string_view value) {
  // A string holds no NUL of its own: the first one ends it when it is read back.
  size_t nul = value.find('\0');
  out.append(value.substr(0, nul));
  out.push_back('\0');
}

void TransferInt(StateStream& s, int32_t& value) {
  if (s.writing) {
    AppendInt(*s.out, value);
    return;
  }
  uint32_t v = 0;
  const size_t left = s.in.size() - s.position;
  const size_t n = left < 4 ? left : 4;
  for (size_t i = 0; i < n; ++i) {
    v |= static_cast<uint32_t>(static_cast<unsigned char>(s.in[s.position + i])) << (8 * i);
  }
  s.position += n;
  if (n < 4) {
    s.ended = true;
    v = 0;  // an item cut by the end of the file reads as 0, whatever part of it is there
  }
  value = static_cast<int32_t>(v);
}

void TransferString(StateStream& s, std::string& value, size_t limit) {
  if (s.writing) {
    AppendString(*s.out, value);
    return;
  }
  const char* start = s.in.data() + s.position;
  const size_t left = s.in.size() - s.position;
  const void* nul = left > 0 ? std::memchr(start, '\0', left) : nullptr;
  const size_t length = nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - start) : left;
  value.assign(start, length < limit ? length : limit);
  s.position += length;
  if (nul != nullptr) {
    ++s.position;
  } else {
    s.ended = true;
  }
}
