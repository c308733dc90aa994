// The menu and dialog fonts in one Dear ImGui atlas. The menu font carries the common Japanese glyph set, since
// scripts add menu items at any time; the dialog font carries the Latin range and the characters of the dialogs
// shown so far, and the atlas is built again when a new text needs more.
#include "platform/ui_fonts.h"

#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <vector>

#include "platform/fonts.h"

namespace {

constexpr const char* kUiFontFamily = "IPAGothic";
// Characters the built-in menu and boxes use besides their item texts.
constexpr const char* kExtraCharacters = "０１２３４５６７８９＜＞（）／？！・…»";

struct UiFonts {
  std::string file;        // empty: no Japanese font found
  bool fileLookedUp = false;
  std::vector<ImWchar> menuRanges;    // must outlive the atlas
  std::vector<ImWchar> dialogRanges;
  std::string dialogCharacters;       // every dialog text seen, for the dialog font's glyph set
  ImFont* menu = nullptr;
  ImFont* dialog = nullptr;
};
UiFonts uiFonts;

std::vector<ImWchar> RangesFor(const ImWchar* base, const std::string& texts) {
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(base);
  builder.AddText(texts.c_str());
  builder.AddText(kExtraCharacters);
  ImVector<ImWchar> ranges;
  builder.BuildRanges(&ranges);
  return std::vector<ImWchar>(ranges.begin(), ranges.end());
}

bool FontLacksCharacter(const ImFont* font, const std::string& texts) {
  if (font == nullptr) return false;
  for (const char* p = texts.c_str(); *p;) {
    unsigned int c = 0;
    int length = ImTextCharFromUtf8(&c, p, nullptr);
    if (length <= 0) break;
    p += length;
    if (c >= 0x20 && c <= 0xffff && font->FindGlyphNoFallback(static_cast<ImWchar>(c)) == nullptr) return true;
  }
  return false;
}

}  // namespace

void LoadUiFonts(const std::string& menuTexts, const std::string& dialogTexts) {
  ImGuiIO& io = ImGui::GetIO();
  if (!uiFonts.fileLookedUp) {
    uiFonts.file = FindFontFile(kUiFontFamily);
    uiFonts.fileLookedUp = true;
  }
  uiFonts.menu = uiFonts.dialog = nullptr;
  if (uiFonts.file.empty()) return;  // Dear ImGui's own font: Latin only, but the bar and the boxes still work
  uiFonts.dialogCharacters += dialogTexts;
  uiFonts.menuRanges = RangesFor(io.Fonts->GetGlyphRangesJapanese(), menuTexts);
  uiFonts.dialogRanges = RangesFor(io.Fonts->GetGlyphRangesDefault(), uiFonts.dialogCharacters);
  uiFonts.menu =
      io.Fonts->AddFontFromFileTTF(uiFonts.file.c_str(), kMenuFontPixels, nullptr, uiFonts.menuRanges.data());
  uiFonts.dialog =
      io.Fonts->AddFontFromFileTTF(uiFonts.file.c_str(), kDialogFontPixels, nullptr, uiFonts.dialogRanges.data());
}

void RefreshUiFonts(const std::string& menuTexts, const std::string& dialogTexts) {
  if (uiFonts.menu == nullptr || uiFonts.dialog == nullptr) return;
  if (!FontLacksCharacter(uiFonts.menu, menuTexts) && !FontLacksCharacter(uiFonts.dialog, dialogTexts)) return;
  ImGui_ImplSDLRenderer_DestroyFontsTexture();
  ImGui::GetIO().Fonts->Clear();
  LoadUiFonts(menuTexts, dialogTexts);
  ImGui_ImplSDLRenderer_CreateFontsTexture();
}

ImFont* MenuFont() { return uiFonts.menu; }
ImFont* DialogFont() { return uiFonts.dialog; }

void ForgetUiFonts() {
  uiFonts.menu = uiFonts.dialog = nullptr;
  uiFonts.menuRanges.clear();
  uiFonts.dialogRanges.clear();
}
