// fontconfig queries for the font menu and the menu's own font.
#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <string_view>

// Asks fontconfig two questions: which families cover Japanese, and which file best serves a
// family name. The list query merges faces into a map keyed by family name, which both sorts the
// names and drops duplicates, then copies out entries up to the limit. The file query builds a
// pattern, has fontconfig complete it and takes the nearest match. Both functions start with
// FcInit and give an empty result when it fails.
std::vector<FontFamily> ListJapaneseFontFamilies(int limit) {
  std::map<std::string, bool> families;
  if (FcInit()) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja"));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, FC_FONTFORMAT, nullptr);
    FcFontSet* fonts = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
      FcChar8* family = nullptr;
      // The first family name is the font's own (later ones are localised aliases).
      if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || family == nullptr) continue;
      int spacing = FC_PROPORTIONAL;
      FcPatternGetInteger(fonts->fonts[i], FC_SPACING, 0, &spacing);
      FcChar8* format = nullptr;
      bool trueType = FcPatternGetString(fonts->fonts[i], FC_FONTFORMAT, 0, &format) == FcResultMatch &&
                      format != nullptr && std::string_view(reinterpret_cast<const char*>(format)) == "TrueType";
      // Japanese fixed-pitch faces are dual: half-width Latin beside full-width kana and kanji.
      bool fixed = trueType && (spacing == FC_DUAL || spacing == FC_MONO);
      // A new name starts as false, and one fixed face is enough to mark the family: faces giving
      // false, true, false leave true.
      families[reinterpret_cast<const char*>(family)] |= fixed;
    }
    if (fonts) FcFontSetDestroy(fonts);
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
  }
  std::vector<FontFamily> list;
  for (const auto& [name, fixed] : families) {
    if (static_cast<int>(list.size()) >= limit) break;
    list.push_back({name, fixed});
  }
  return list;
}

// The match is the nearest installed font, so the file may belong to another family than the one
// asked for.
std::string FindFontFile(std::string_view familyUtf8) {
  std::string file;
  if (!FcInit()) return file;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return file;
  std::string family(familyUtf8);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcLangSet* langs = FcLangSetCreate();
  FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddLangSet(pattern, FC_LANG, langs);
  FcLangSetDestroy(langs);
  // Both substitutions must come before FcFontMatch, which expects a completed pattern.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match != nullptr) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr) {
      // The path belongs to the match, so it is copied before the match is destroyed.
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}
