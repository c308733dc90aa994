// Image tag parsing: every mode letter, cell parts, filters, text parts and the malformed tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/image_tag.h"
#include "graphics/surface.h"
#include "support/script_errors.h"

namespace {

// A row of the mode table: the tag to parse, and the mode and file name that parsing has to leave
// behind.
struct ModeCase {
  const char* tag;
  int32_t mode;  // -1: the default stays
  const char* fileName;
};

class TagModes : public testing::TestWithParam<ModeCase> {};

// Each row gets its own ImageTagParts, so a mode of -1 comes from the struct's default and can't
// be left over from an earlier row.
TEST_P(TagModes, LetterSelectsTheModeAndTheFileNameFollowsTheSemicolon) {
  ModeCase c = GetParam();
  ImageTagParts parts;
  ParseImageTag(c.tag, parts);
  EXPECT_EQ(parts.mode, c.mode) << c.tag;
  EXPECT_EQ(parts.fileName, c.fileName) << c.tag;
}

// An unknown letter such as x, or a capital L, is no error: the mode stays -1 and the name is
// still read after the semicolon. Blanks and tabs may stand before the letter, a filter in angle
// brackets may stand before the colon, and a tag without a colon is a file name as a whole. ":c;"
// gives an empty name, also without an error.
INSTANTIATE_TEST_SUITE_P(
    EveryLetter, TagModes,
    testing::Values(ModeCase{":l;a.bmp", kTransparencyLeftUp, "a.bmp"},
                    ModeCase{":r;a.bmp", kTransparencyRightUp, "a.bmp"},
                    ModeCase{":c;a.bmp", kTransparencyCopy, "a.bmp"},
                    ModeCase{":a;dir\\a.bmp", kTransparencyAlpha, "dir\\a.bmp"},
                    ModeCase{":#ff8000;a.bmp", kTransparencyColourKey, "a.bmp"},
                    ModeCase{":!12;a.bmp", kTransparencyColourKey, "a.bmp"},
                    ModeCase{": \t c;a.bmp", kTransparencyCopy, "a.bmp"},
                    ModeCase{":x;a.bmp", -1, "a.bmp"},
                    ModeCase{":L;a.bmp", -1, "a.bmp"},
                    ModeCase{"a.bmp", -1, "a.bmp"},
                    ModeCase{"<b100>a.bmp", -1, "a.bmp"},
                    ModeCase{"<b100>:c;a.bmp", kTransparencyCopy, "a.bmp"},
                    ModeCase{":c;", kTransparencyCopy, ""}));

// The three channel values differ, so swapped channels would fail: FF, 80 and 01 have to arrive as
// 255, 128 and 1. The number after '!' is read as decimal.
TEST(TagParts, ColourKeyAndIndex) {
  ImageTagParts parts;
  ParseImageTag(":#FF8001;a.bmp", parts);
  EXPECT_EQ(parts.keyRed, 255);
  EXPECT_EQ(parts.keyGreen, 128);
  EXPECT_EQ(parts.keyBlue, 1);
  ParseImageTag(":!200;a.bmp", parts);
  EXPECT_EQ(parts.keyIndex, 200);
}

// The cell part reads count, interval, loop mode. One ImageTagParts serves every call here, so
// each parse also has to replace what the previous one stored.
TEST(TagParts, CellPartWithOneIntervalOrOneTimeACell) {
  ImageTagParts parts;
  ParseImageTag(":l/3,160,2;cursor0.bmp", parts);
  EXPECT_TRUE(parts.hasCells);
  EXPECT_EQ(parts.cellCount, 3);
  EXPECT_EQ(parts.cellInterval, 160);
  EXPECT_EQ(parts.loopMode, 2);
  EXPECT_EQ(parts.fileName, "cursor0.bmp");

  // A bracketed list gives one time for each cell, here 100 and 300 for two cells. cellInterval
  // then goes from the 160 of the previous tag to -1, which marks that the list applies.
  ParseImageTag(":a/2,<100,300>,0;b.bmp", parts);
  EXPECT_EQ(parts.cellInterval, -1);
  EXPECT_EQ(parts.cellIntervals, (std::vector<int32_t>{100, 300}));
  EXPECT_EQ(parts.fileName, "b.bmp");

  ParseImageTag(":c/3,<1x2 3>,1;b.bmp", parts);  // any single separator
  EXPECT_EQ(parts.cellIntervals, (std::vector<int32_t>{1, 2, 3}));

  // The 50 in the tag is dropped in favour of the constant, since loop mode 3 overrides the
  // interval.
  ParseImageTag(":c/4,50,3;b.bmp", parts);
  EXPECT_EQ(parts.cellInterval, kCellNeverAdvances) << "loop mode 3 never advances";

  ParseImageTag(":c junk/2,10,0 more;b.bmp", parts);  // other characters before the ';' are skipped
  EXPECT_EQ(parts.cellCount, 2);
  EXPECT_EQ(parts.fileName, "b.bmp");
}

// The mask name starts right after the mode letter. In ":mm.bmp/2,10,0" the first m selects the
// mode and the second already belongs to "m.bmp"; the slash ends the name and opens the cell part.
TEST(TagParts, MaskTagEndsAtSlashOrSemicolon) {
  ImageTagParts parts;
  ParseImageTag(":mmask.bmp;colour.bmp", parts);
  EXPECT_EQ(parts.modeLetter, 'm');
  EXPECT_EQ(parts.maskTag, "mask.bmp");
  EXPECT_EQ(parts.fileName, "colour.bmp");
  ParseImageTag(":mm.bmp/2,10,0;c.bmp", parts);
  EXPECT_EQ(parts.maskTag, "m.bmp");
  EXPECT_EQ(parts.cellCount, 2);
}

// Items are accepted in either case and can be separated by a space. A brightness of 300 is kept
// as written, not cut to 255.
TEST(TagParts, FilterPrefixItems) {
  ImageTagParts parts;
  ParseImageTag("<b128>:c;bg.bmp", parts);
  EXPECT_TRUE(parts.hasBrightness);
  EXPECT_EQ(parts.brightness, 128);
  EXPECT_FALSE(parts.hasColourFilter);
  ParseImageTag("<RGB255,0,7 B300>bg.bmp", parts);
  EXPECT_TRUE(parts.hasColourFilter);
  EXPECT_EQ(parts.filterRed, 255);
  EXPECT_EQ(parts.filterGreen, 0);
  EXPECT_EQ(parts.filterBlue, 7);
  EXPECT_EQ(parts.brightness, 300);
  EXPECT_EQ(parts.fileName, "bg.bmp");
}

// Text tags take two steps: ParseImageTag sets isText and hands over textPart, which ParseTextTag
// splits into size, colours and text. Numbers may carry a sign, as -24 and +2 show.
TEST(TagParts, TextTagSizeColoursAndText) {
  ImageTagParts parts;
  ParseImageTag(":s/20,-24,+2,1;#ffffff#808080Start", parts);
  ASSERT_TRUE(parts.isText);
  TextTagParts text;
  ParseTextTag(parts.textPart, text);
  EXPECT_TRUE(text.hasSize);
  EXPECT_EQ(text.charWidth, 20);
  EXPECT_EQ(text.charHeight, -24);
  EXPECT_EQ(text.spacing, 2);
  EXPECT_TRUE(text.hasStyle);
  EXPECT_EQ(text.style, 1);
  // An ASSERT, because the next lines index the colours and mean nothing if fewer than two were
  // read.
  ASSERT_EQ(text.colourCount, 2);
  EXPECT_EQ(text.colours[0], 0xffffffu);
  EXPECT_EQ(text.colours[1], 0x808080u);
  EXPECT_EQ(text.text, "Start");

  // #000001 to #00000b fill the eleven places, so the twelfth colour stays at the head of the
  // text.
  ParseTextTag("#000001#000002#000003#000004#000005#000006#000007#000008#000009#00000a#00000b#00000cX", text);
  EXPECT_EQ(text.colourCount, 11);
  EXPECT_EQ(text.text, "#00000cX") << "at most eleven colours";
}

struct BadTag {
  const char* tag;
  const char* title;
  const char* text;
};

class MalformedTags : public testing::TestWithParam<BadTag> {};

// Both parsers run inside the try, so a row passes whichever of them throws.
TEST_P(MalformedTags, ReportTheirMessage) {
  BadTag c = GetParam();
  try {
    ImageTagParts parts;
    ParseImageTag(c.tag, parts);
    if (parts.isText) {
      TextTagParts text;
      ParseTextTag(parts.textPart, text);
    }
    // Reached when neither parser threw; without it a wrongly accepted tag would pass, as the
    // checks sit in the catch.
    ADD_FAILURE() << "no error for " << c.tag;
  } catch (const ScriptError& thrown) {
    ScriptErrorText e = InUtf8(thrown);
    EXPECT_EQ(e.title, c.title) << c.tag;
    EXPECT_EQ(e.text, c.text) << c.tag;
  }
}

const char kTagTitle[] = "タグエラー";
const char kTagText[] = "タグの指定がおかしいです。";

// A cell count needs as many listed times, so one time for two cells fails. For :s, a missing
// colour has its own message, while a broken size part gives the general one.
INSTANTIATE_TEST_SUITE_P(
    Errors, MalformedTags,
    testing::Values(BadTag{"<x10>a.bmp", kTagTitle, kTagText}, BadTag{"<rgb1,2>a.bmp", kTagTitle, kTagText},
                    BadTag{"<b10", kTagTitle, kTagText}, BadTag{":l/3;a.bmp", kTagTitle, kTagText},
                    BadTag{":l/3,100;a.bmp", kTagTitle, kTagText},
                    BadTag{":a/2,<100>,0;b.bmp", kTagTitle, kTagText},
                    BadTag{":a/2,<100,300,0;b.bmp", kTagTitle, kTagText},
                    BadTag{":a/2,<100,300", kTagTitle, kTagText}, BadTag{":l", kTagTitle, kTagText},
                    BadTag{":la.bmp", kTagTitle, kTagText}, BadTag{":#ff", kTagTitle, kTagText},
                    BadTag{":mmask.bmp", kTagTitle, kTagText}, BadTag{":s/10,20;#ffffffA", kTagTitle, kTagText},
                    BadTag{":s/10,20,0#ffffffA", kTagTitle, kTagText},
                    BadTag{":sText", "エラー", "画像タグ:sの次は色指定#rrggbbです。"},
                    BadTag{":s/10,20,0;Text", "エラー", "画像タグ:sの次は色指定#rrggbbです。"}));

}  // namespace
