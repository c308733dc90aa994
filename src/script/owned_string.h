// OwnedString: the engine's heap-owned, NUL-terminated Shift-JIS byte string.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

class OwnedString {
public:
  // A fresh string is the empty string, never absent.
  OwnedString();
  explicit OwnedString(std::string_view text);
  OwnedString(const OwnedString& other);
  OwnedString(OwnedString&& other) noexcept;
  OwnedString& operator=(const OwnedString& other);
  OwnedString& operator=(OwnedString&& other) noexcept;
  OwnedString& operator=(std::string_view text);
  ~OwnedString();

  // For table slots filled before first use: holds no buffer at all.
  static OwnedString Absent();

  void Assign(std::string_view text);
  void Append(std::string_view text);
  // Frees the old buffer and holds n bytes whose first byte is NUL.
  void Reserve(std::size_t n);
  void LowerCase();
  int Compare(std::string_view text) const;

  bool IsAbsent() const { return bytes == nullptr; }
  const char* c_str() const { return bytes ? bytes : ""; }
  char* data() { return bytes; }
  std::size_t size() const;
  bool empty() const { return bytes == nullptr || bytes[0] == '\0'; }
  std::string_view view() const { return std::string_view(c_str(), size()); }
  operator std::string_view() const { return view(); }

private:
  struct AbsentTag {};
  explicit OwnedString(AbsentTag) : bytes(nullptr) {}
  char* bytes;
};

inline bool operator==(const OwnedString& a, std::string_view b) { return a.view() == b; }

// Hashing for name tables keyed by std::string that also accepts string_view lookups without a copy.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
