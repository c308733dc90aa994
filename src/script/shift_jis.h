// Shift-JIS byte classes shared by every part that walks script text.
#pragma once

#include <cstdint>

// First byte of a double-byte character (0x81-0x9F, 0xE0-0xFC).
inline bool IsSjisLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool IsSjisLeadByte(char b) { return IsSjisLeadByte(static_cast<unsigned char>(b)); }

// Full-width forms used when numbers are printed into text.
inline constexpr char kSjisFullMinus[] = "\x81\x7c";         // －
inline constexpr unsigned char kSjisFullDigitLead = 0x82;    // ０..９ are 0x82 0x4F..0x58
inline constexpr unsigned char kSjisFullDigitZero = 0x4F;
