// Pictures inside QRA archives: LZSS-coded BMP (under any coding number but 0 and 1), SPB-coded member, stored
// JPEG, a plug-in picture, and the archive messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "graphics/dib_image.h"
#include "picture_files.h"
#include "platform/jpeg_decoder.h"
#include "support/game_fixture.h"

namespace {

// Packs pictures into QRA archives built in memory, runs the game on scripts that load them, and
// checks the sizes the script reads back or the error it stops with. BuildQra lays out the archive
// from Member entries whose data is already coded, by LiteralLzss, by a BitWriter or by the JPEG
// encoder. Each test writes the archive and the script into its own GameFolder before the run,
// since the game reads both from there. The last test also looks at pixels, through a screenshot.
struct Member {
  std::string name;
  uint8_t type;
  std::string data;  // as stored
  uint32_t decodedLength;
};

// Writes the most significant byte first: 0x1234 in 4 bytes becomes 00 00 12 34.
void PutBig(std::string& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// A directory entry is the name, a zero byte, the type byte and three 4-byte numbers: offset,
// stored length and decoded length. The name "pic\a.bmp" has 9 characters, so its entry takes 9 +
// 1 + 1 + 12 = 23 bytes.
std::string BuildQra(const std::vector<Member>& members) {
  std::string directory;
  // Offsets count from the start of the data area, not of the file, so the first member has offset
  // 0.
  uint32_t offset = 0;
  for (const Member& m : members) {
    directory += m.name;
    directory += '\0';
    directory += static_cast<char>(m.type);
    PutBig(directory, offset, 4);
    PutBig(directory, static_cast<uint32_t>(m.data.size()), 4);
    PutBig(directory, m.decodedLength, 4);
    offset += static_cast<uint32_t>(m.data.size());
  }
  std::string out;
  PutBig(out, static_cast<uint32_t>(members.size()), 2);
  // The header is 2 bytes of member count and 4 bytes of this number, which is where the data area
  // starts: with a single 23-byte entry, 6 + 23 = 29.
  PutBig(out, static_cast<uint32_t>(6 + directory.size()), 4);
  out += directory;
  for (const Member& m : members) out += m.data;
  return out;
}

// LZSS with literals only: a 1 flag bit and the byte, for every byte.
std::string LiteralLzss(const std::string& bytes) {
  BitWriter w;
  // Each byte costs 9 bits, so the coded form is longer than the input; only the decoding matters
  // here.
  for (unsigned char c : bytes) w.Put(1, 1), w.Put(c, 8);
  return w.Bytes();
}

TEST(ArchivedPictures, EveryCodingLoadsWithItsSize) {
  std::string bmp = Bmp24(6, 2, std::vector<uint32_t>(12, 0x102030));
  BitWriter spb;
  spb.Put(5, 16), spb.Put(3, 16);
  // A plane has 5 x 3 = 15 pixels: one literal, then four groups of code 0 that repeat it over
  // four pixels each, 1 + 16 = 17. Three groups would reach only 13.
  for (int plane = 0; plane < 3; ++plane) spb.Put(0x40, 8), spb.Put(0, 3), spb.Put(0, 3), spb.Put(0, 3), spb.Put(0, 3);
  DibImage source;
  // The pictures differ in size (6 x 2, 5 x 3, 7 x 4 and the plug-in's 3 x 2), so a member
  // mistaken for another shows in the variables.
  source.Create(7, 4, 24);
  std::string jpeg;
  EncodeJpegBgr(source.bits, source.Stride(), 7, 4, 90, jpeg);
  std::string lzss = LiteralLzss(bmp);
  GameFolder game;
  // The SPB member gives 0 as its decoded length, as its size stands in its own first 32 bits. The
  // last member reuses the LZSS bytes under number 7 with a huge claimed length.
  game.WriteFile("arc.qra", BuildQra({{"pic\\a.bmp", 2, lzss, static_cast<uint32_t>(bmp.size())},
                                      {"pic\\s.bmp", 1, spb.Bytes(), 0},
                                      {"pic\\j.jpg", 0, jpeg, static_cast<uint32_t>(jpeg.size())},
                                      {"pic\\raw.bmp", 0, bmp, static_cast<uint32_t>(bmp.size())},
                                      {"pic\\p.pic", 0, "P", 1},
                                      {"pic\\c7.bmp", 7, lzss, 0x7fffffff}}));
  std::filesystem::copy_file(TEST_IMAGE_PLUGIN, game.Path("plug.so"));
  // The script spells names differently from the archive and the disk: other letter case, a slash
  // for a backslash, and "Plug.dll" for the plug.so copied above. The lookups have to bridge each
  // of these.
  game.WriteScript(
      "*define\nqra\nspi \"Plug.dll|PIC\"\ngame\n*start\n"
      "lsp 4,\":c;pic\\p.pic\",0,0\ngetspsize 4,%7,%8\n"
      "lsp 1,\":c;PIC\\A.BMP\",0,0\ngetspsize 1,%1,%2\n"
      "lsp 2,\":c;pic/s.bmp\",0,0\ngetspsize 2,%3,%4\n"
      "lsp 3,\":c;pic\\j.jpg\",0,0\ngetspsize 3,%5,%6\n"
      "lsp 5,\":c;pic\\c7.bmp\",0,0\ngetspsize 5,%9,%10\n"
      "end\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "6");
  EXPECT_EQ(r.Var("%2"), "2");
  EXPECT_EQ(r.Var("%3"), "5");
  EXPECT_EQ(r.Var("%4"), "3");
  EXPECT_EQ(r.Var("%5"), "7");
  EXPECT_EQ(r.Var("%6"), "4");
  EXPECT_EQ(r.Var("%7"), "3") << "the plug-in decodes the member from memory";
  EXPECT_EQ(r.Var("%8"), "2");
  EXPECT_EQ(r.Var("%9"), "6") << "another coding number is LZSS too, its claimed length bounded by its bits";
  EXPECT_EQ(r.Var("%10"), "2");

  // The second archive replaces the first under the same name and holds members that cannot be
  // loaded as they are.
  game.WriteFile("arc.qra", BuildQra({{"pic\\raw.bmp", 0, bmp, static_cast<uint32_t>(bmp.size())},
                                      {"pic\\p.pic", 0, "P", 1},
                                      {"pic\\s.pic", 1, "BAD spb bits", 0}}));
  const ScriptErrorCase errors[] = {
      {"lsp 1,\"pic\\raw.bmp\",0,0", "エラー", "BMPが圧縮されていません"},
      {"lsp 1,\"pic\\none.bmp\",0,0", "エラー", "QRAアーカイブからファイルpic\\none.bmpがみつかりません"},
      {"lsp 1,\"none.jpg\",0,0", "エラー", "QRAアーカイブからファイルnone.jpgがみつかりません"},
      {"lsp 1,\"pic\\p.pic\",0,0", "ロードエラー", "ファイルpic\\p.picを開けません。"},
      // The plug-in refuses the member's bytes, so the member is extracted for it: an SPB-coded one cannot be.
      {"spi \"plug.dll|pic\"\nlsp 1,\"pic\\s.pic\",0,0", "エラー", "pic\\s.picが開けませんでした。"},
  };
  // A script error ends the run, so each case gets a script and a run of its own.
  for (const ScriptErrorCase& c : errors) {
    game.WriteScript(std::string("*define\nqra\ngame\n*start\n") + c.lines + "\nend\n");
    ExpectScriptError(game.Run(), c.title, c.text, c.lines);
  }
}

TEST(ArchivedPictures, JpegModeFindsTheArchivedJpegOfAMissingBmp) {
  DibImage source;
  source.Create(7, 4, 24);
  std::string jpeg;
  EncodeJpegBgr(source.bits, source.Stride(), 7, 4, 90, jpeg);
  GameFolder game;
  game.WriteFile("arc.qra", BuildQra({{"bg\\sky.jpg", 0, jpeg, static_cast<uint32_t>(jpeg.size())}}));
  game.WriteScript(
      "*define\nqra\njpegmode\ngame\n*start\nlsp 1,\":c;BG\\Sky.bmp\",0,0\ngetspsize 1,%1,%2\n"
      "lsp 2,\":c;bg\\none.bmp\",0,0\nend\n");
  RunResult r = game.Run();
  // The second lsp stops the script on purpose. The variables set before it are still reported,
  // which shows that the first picture was found as bg\sky.jpg.
  ExpectScriptError(r, "ロードエラー(JPEGMODE)", ":c;bg\\none.bmp", "a picture in neither form");
  EXPECT_EQ(r.Var("%1"), "7");
  EXPECT_EQ(r.Var("%2"), "4");
}

TEST(ArchivedPictures, SpbCodedClickCursorIsShownAtTheClickWait) {
  // A 12 x 4 cursor of three cells: the top-left pixel black (its transparent key), every other pixel
  // 0x906030. Each plane: the literal 0, one group of four 8-bit literals, then groups of code 0.
  BitWriter spb;
  spb.Put(12, 16), spb.Put(4, 16);
  // The planes come in the order blue, green, red, giving 0x906030. Each covers 12 x 4 = 48 pixels
  // with 1 literal, 4 literals in a group and 11 x 4 repeated ones, 49 in all.
  for (int value : {0x30, 0x60, 0x90}) {
    spb.Put(0, 8);
    spb.Put(6, 3);
    for (int i = 0; i < 4; ++i) spb.Put(value, 8);
    for (int group = 0; group < 11; ++group) spb.Put(0, 3);
  }
  GameFolder game;
  game.WriteFile("arc.qra", BuildQra({{"cursor0.bmp", 1, spb.Bytes(), 0}}));
  game.WriteScript("*define\nqra\ngame\n*start\nbg #204060,1\nあ@\nmov %1,1\nend\n");
  // The screenshot is taken while the script waits at the @, with the cursor showing; the click
  // then lets it go on to set %1.
  RunResult r = game.Run("shot shot.bmp\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "1");
  DibImage shot;
  ASSERT_EQ(shot.LoadFile(game.Path("shot.bmp")), 1);
  ASSERT_TRUE(shot.HasPicture());
  // Inside the first cell of the cursor, which stands after the first character of the window's first line.
  const uint8_t* p = shot.Row(16 + 2) + 3 * (21 + 26 + 2);
  // The bytes lie in the order blue, green, red. Row 18, column 49 is two pixels in from the
  // cell's corner both ways, clear of the key pixel.
  EXPECT_EQ((p[2] << 16) | (p[1] << 8) | p[0], 0x906030);
}

}  // namespace
