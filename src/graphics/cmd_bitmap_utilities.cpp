// Commands: the authoring tools that write BMP files and reports into the game folder.
#include "graphics/bitmap_utilities.h"
#include "script/commands.h"
#include "script/cursor.h"

namespace {

// Copies the text into a std::string, because the view points into the local StringBuffer, which
// is gone once this returns.
std::string ReadText() {
  StringBuffer text;
  ReadString(text);
  return std::string(text.view());
}

// Each argument is read in its own statement, since C++ leaves the order of reads inside one
// call's argument list open. With 4,3 after the tag, columns is 4 and rows is 3.
void CmdBmpcut() {
  std::string tag = ReadText();
  ExpectComma();
  int32_t columns = ReadNumber();
  ExpectComma();
  int32_t rows = ReadNumber();
  CutIntoTiles(tag, columns, rows);
}

// The temporary string lives until the call has ended, so the string_view the tool receives stays
// valid throughout.
void CmdChainbmp() { ChainBitmap(ReadText()); }
void CmdBw2a() { ConvertBlackWhiteToAlpha(ReadText(), WhiteRendering::File); }
void CmdBw2a2() { ConvertBlackWhiteToAlpha(ReadText(), WhiteRendering::PureWhite); }
void CmdBw2a3() { ConvertBlackWhiteToAlpha(ReadText(), WhiteRendering::Directories); }

void CmdFont2bmp() {
  std::string face = ReadText();
  ExpectComma();
  int32_t width = ReadNumber();
  ExpectComma();
  int32_t height = ReadNumber();
  WriteFontSheet(face, width, height);
}

void CmdCreatedummy() { WriteDummyPicture(ReadText()); }
void CmdGrptest() { AnalyseNeighbourDifferences(ReadText()); }

const CommandEntry kCommands[] = {
    {"bmpcut", CmdBmpcut},   {"bw2a", CmdBw2a},       {"bw2a2", CmdBw2a2},
    {"bw2a3", CmdBw2a3},     {"chainbmp", CmdChainbmp}, {"createdummy", CmdCreatedummy},
    {"font2bmp", CmdFont2bmp}, {"grptest", CmdGrptest},
};

}  // namespace

QUORIN_COMMAND_FAMILY(bitmapUtilityCommands, kCommands);
