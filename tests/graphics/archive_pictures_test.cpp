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

struct Member {
  std::string name;
  uint8_t type;
  std::string data;  // as stored
  uint32_t decodedLength;
};

void PutBig(std::string& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

std::string BuildQra(const std::vector<Member>& members) {
  std::string directory;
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
  PutBig(out, static_cast<uint32_t>(6 + directory.size()), 4);
  out += directory;
  for (const Member& m : members) out += m.data;
  return out;
}

// LZSS with literals only: a 1 flag bit and the byte, for every byte.
std::string LiteralLzss(const std::string& bytes) {
  BitWriter w;
  for (unsigned char c : bytes) w.Put(1, 1), w.Put(c, 8);
  return w.Bytes();
}

TEST(ArchivedPictures, EveryCodingLoadsWithItsSize) {
  std::string bmp = Bmp24(6, 2, std::vector<uint32_t>(12, 0x102030));
  BitWriter spb;
  spb.Put(5, 16), spb.Put(3, 16);
  for (int plane = 0; plane < 3; ++plane) spb.Put(0x40, 8), spb.Put(0, 3), spb.Put(0, 3), spb.Put(0, 3), spb.Put(0, 3);
  DibImage source;
  source.Create(7, 4, 24);
  std::string jpeg;
  EncodeJpegBgr(source.bits, source.Stride(), 7, 4, 90, jpeg);
  std::string lzss = LiteralLzss(bmp);
  GameFolder game;
  game.WriteFile("arc.qra", BuildQra({{"pic\\a.bmp", 2, lzss, static_cast<uint32_t>(bmp.size())},
                                      {"pic\\s.bmp", 1, spb.Bytes(), 0},
                                      {"pic\\j.jpg", 0, jpeg, static_cast<uint32_t>(jpeg.size())},
                                      {"pic\\raw.bmp", 0, bmp, static_cast<uint32_t>(bmp.size())},
                                      {"pic\\p.pic", 0, "P", 1},
                                      {"pic\\c7.bmp", 7, lzss, 0x7fffffff}}));
  std::filesystem::copy_file(TEST_IMAGE_PLUGIN, game.Path("plug.so"));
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

  struct Case {
    const char* line;
    const char* text;
  };
  const Case errors[] = {
      {"lsp 1,\"pic\\raw.bmp\",0,0", "BMPが圧縮されていません"},
      {"lsp 1,\"pic\\none.bmp\",0,0", "QRAアーカイブからファイルpic\\none.bmpがみつかりません"},
      {"lsp 1,\"none.jpg\",0,0", "QRAアーカイブからファイルnone.jpgがみつかりません"},
      {"lsp 1,\"pic\\p.pic\",0,0", "ファイルpic\\p.picを開けません。"},
  };
  for (const Case& c : errors) {
    game.WriteScript(std::string("*define\nqra\ngame\n*start\n") + c.line + "\nend\n");
    RunResult e = game.Run();
    EXPECT_EQ(e.status, 1) << c.line;
    EXPECT_NE(e.err.find(c.text), std::string::npos) << c.line << e.err;
  }
}

}  // namespace
