// Code page 932 <-> UTF-8 through iconv; unconvertible sequences are replaced, never dropped silently.
#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>

namespace {

// Converts text between code page 932 and UTF-8 and tests or decodes UTF-8 by its bit patterns.
// The two lossy conversions share one iconv loop that swaps each byte it cannot read for a
// replacement and goes on; if no converter can be opened, the input comes back unchanged. The
// strict conversion goes character by character instead, so that it can stop at the first one
// without an equivalent and report its code point.
std::string Convert(std::string_view input, const char* to, const char* from, const char* replacement) {
  std::string out;
  if (input.empty()) return out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(input);
  out.reserve(input.size() * 2 + 8);
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  char buffer[1024];
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, sizeof buffer - outLeft);
    if (r == static_cast<size_t>(-1)) {
      // The full buffer has already been appended and iconv has moved the input forward, so the
      // loop only needs a fresh buffer.
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: replace one byte and go on.
      out += replacement;
      ++in;
      --inLeft;
      // Puts the converter back in its initial state, so that the failed sequence does not affect
      // the next one.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) { return Convert(sjis, "UTF-8", "CP932", "?"); }
std::string Utf8ToSjis(std::string_view utf8) { return Convert(utf8, "CP932", "UTF-8", "?"); }

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence needs i + extra to be a valid index: E3 81 alone has extra 2 and size 2, so 0 + 2
    // >= 2 refuses it.
    if (extra < 0 || i + extra >= bytes.size() + (extra == 0)) return false;
    for (int k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) >> 6) != 2) return false;
    }
    i += extra + 1;
  }
  return true;
}

bool Utf8ToSjisExactly(std::string_view utf8, std::string& sjis, uint32_t& missing) {
  sjis.clear();
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  bool ok = true;
  for (size_t i = 0; i < utf8.size() && ok;) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    // Set before the check, so that malformed bytes leave U+FFFD as the answer.
    missing = 0xfffd;
    if (length == 0 || i + length > utf8.size() || !IsValidUtf8(utf8.substr(i, length))) {
      ok = false;
      break;
    }
    // The mask keeps the lead byte's payload bits. E3 81 82 has length 3 and mask 0x0f, which
    // gives 3, then 0xc1, then 0x3042.
    missing = length == 1 ? lead : lead & (0x7f >> length);
    for (size_t k = 1; k < length; ++k) missing = missing << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
    char* in = const_cast<char*>(utf8.data() + i);
    size_t inLeft = length;
    char buffer[8];
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) ||
        iconv(cd, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) {
      ok = false;
      break;
    }
    sjis.append(buffer, sizeof buffer - outLeft);
    i += length;
  }
  iconv_close(cd);
  if (ok) missing = 0;
  return ok;
}
