// Menu command identifiers of the window menu and the keywords `insertmenu` and the event file use for them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

enum MenuCommand : int32_t {
  kMenuEnd = 40001, kMenuFull = 40002, kMenuWindow = 40003, kMenuFontDefault = 40004, kMenuVersion = 40005,
  kMenuSkip = 40006, kMenuClickPage = 40007, kMenuClickDef = 40008, kMenuTextSlow = 40014,
  kMenuTextMiddle = 40015, kMenuTextFast = 40016, kMenuWaveOn = 40017, kMenuWaveOff = 40018, kMenuAuto = 40019,
  kMenuCdDrive = 40020, kMenuCdOn = 40021, kMenuCdOff = 40022, kMenuDwaveVolume = 40024, kMenuKidokuOn = 40025,
  kMenuKidokuOff = 40026, kMenuReset = 40028, kMenuToggleFull = 40029, kMenuTextSpeed = 40030,
  kMenuAutoSpeed = 40031,
};

struct MenuKeyword {
  const char* keyword;
  int32_t command;
};

inline constexpr MenuKeyword kMenuKeywords[] = {
    {"FULL", kMenuFull},         {"WINDOW", kMenuWindow},       {"CLICKDEF", kMenuClickDef},
    {"CLICKPAGE", kMenuClickPage}, {"TEXTSLOW", kMenuTextSlow}, {"TEXTMIDDLE", kMenuTextMiddle},
    {"TEXTFAST", kMenuTextFast}, {"WAVEON", kMenuWaveOn},       {"WAVEOFF", kMenuWaveOff},
    {"DWAVEVOLUME", kMenuDwaveVolume}, {"SKIP", kMenuSkip},     {"AUTO", kMenuAuto},
    {"CDDRIVE", kMenuCdDrive},   {"CDON", kMenuCdOn},           {"CDOFF", kMenuCdOff},
    {"VERSION", kMenuVersion},   {"END", kMenuEnd},             {"RESET", kMenuReset},
    {"KIDOKUON", kMenuKidokuOn}, {"KIDOKUOFF", kMenuKidokuOff}, {"TEXTSPEED", kMenuTextSpeed},
    {"AUTOSPEED", kMenuAutoSpeed},
};

// The command of a keyword (any case) in the table, or -1.
inline int32_t CommandForKeywordIn(std::span<const MenuKeyword> table, std::string_view keyword) {
  for (const MenuKeyword& k : table) {
    std::string_view name(k.keyword);
    if (name.size() != keyword.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i) {
      char c = keyword[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      same = c == name[i];
    }
    if (same) return k.command;
  }
  return -1;
}

// The command of a keyword of the game's menu (any case), or -1.
inline int32_t MenuCommandForKeyword(std::string_view keyword) { return CommandForKeywordIn(kMenuKeywords, keyword); }
