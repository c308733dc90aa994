// OwnedString: deep-copying byte string; bytes are never interpreted as characters here.
#include "script/owned_string.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Keeps each string in its own malloc'ed, NUL-terminated buffer, with a null pointer as a state
// distinct from the empty string. Constructors and Assign fill that buffer through CopyOf, which
// throws std::bad_alloc when memory runs out; moves hand the pointer over and leave null behind.
// No length is stored, so size() finds the first NUL each time.
char* CopyOf(std::string_view text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) throw std::bad_alloc();
  if (!text.empty()) std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

}  // namespace

OwnedString::OwnedString() : bytes(CopyOf({})) {}
OwnedString::OwnedString(std::string_view text) : bytes(CopyOf(text)) {}
// A null source stays null instead of turning into an allocated empty string.
OwnedString::OwnedString(const OwnedString& other) : bytes(other.bytes ? CopyOf(other.view()) : nullptr) {}
// Being noexcept lets a growing std::vector move its elements, so the bytes keep their address and
// views into them stay valid.
OwnedString::OwnedString(OwnedString&& other) noexcept : bytes(other.bytes) { other.bytes = nullptr; }

OwnedString& OwnedString::operator=(const OwnedString& other) {
  if (this != &other) {
    if (other.bytes == nullptr) {
      std::free(bytes);
      bytes = nullptr;
    } else {
      Assign(other.view());
    }
  }
  return *this;
}

OwnedString& OwnedString::operator=(OwnedString&& other) noexcept {
  if (this != &other) {
    std::free(bytes);
    bytes = other.bytes;
    other.bytes = nullptr;
  }
  return *this;
}

OwnedString& OwnedString::operator=(std::string_view text) {
  Assign(text);
  return *this;
}

OwnedString::~OwnedString() { std::free(bytes); }

OwnedString OwnedString::Absent() { return OwnedString(AbsentTag{}); }

void OwnedString::Assign(std::string_view text) {
  // The text may point into our own buffer: copy before freeing.
  char* copy = CopyOf(text);
  std::free(bytes);
  bytes = copy;
}

void OwnedString::Append(std::string_view text) {
  std::size_t old = size();
  char* joined = static_cast<char*>(std::malloc(old + text.size() + 1));
  if (joined == nullptr) throw std::bad_alloc();
  if (old) std::memcpy(joined, bytes, old);
  if (!text.empty()) std::memcpy(joined + old, text.data(), text.size());
  joined[old + text.size()] = '\0';
  // Freed only after both copies, since the text may lie in this very buffer.
  std::free(bytes);
  bytes = joined;
}

// Drops the old content; n must count the terminating NUL, and 0 still gets one byte for it.
void OwnedString::Reserve(std::size_t n) {
  std::free(bytes);
  bytes = static_cast<char*>(std::malloc(n ? n : 1));
  if (bytes == nullptr) throw std::bad_alloc();
  bytes[0] = '\0';
}

void OwnedString::LowerCase() {
  if (bytes == nullptr) return;
  for (char* p = bytes; *p; ++p) {
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
  }
}

int OwnedString::Compare(std::string_view text) const {
  std::string_view mine = view();
  std::size_t n = mine.size() < text.size() ? mine.size() : text.size();
  // Bytes compare as unsigned; on a tie the shorter sorts first: "ab" against "abc" compares 2
  // bytes, then gives -1.
  int c = n ? std::memcmp(mine.data(), text.data(), n) : 0;
  if (c != 0) return c;
  if (mine.size() == text.size()) return 0;
  return mine.size() < text.size() ? -1 : 1;
}

std::size_t OwnedString::size() const { return bytes ? std::strlen(bytes) : 0; }
