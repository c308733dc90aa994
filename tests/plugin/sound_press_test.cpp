// Sound press plug-ins: a registered extension is converted by the library's "expand" entry, found through the
// plug-in library cache; a library that cannot be had ends the command without a sound or a message.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "plugin_fixture.h"

namespace {

// A tenth of a second of 16-bit mono silence at 22050 Hz.
std::string SilentWave() {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string samples(4410, '\0');
  return "RIFF" + u32(36 + samples.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(22050) + u32(44100) +
         u16(2) + u16(16) + "data" + u32(samples.size()) + samples;
}

TEST(SoundPress, ARegisteredExtensionIsConvertedByTheLibrary) {
  PluginGame game;
  game.WriteFile("voice.xyz", SilentWave());
  game.WriteScript(";mode320\n*define\nsoundpressplgin \"probe.dll|xyz\"\ngame\n*start\n"
                   "wave \"voice.xyz\"\ndwave 3,\"VOICE.XYZ\"\nwait 200\nend\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  // The file is found whatever the letter case of its name, and converted under the name it has.
  EXPECT_EQ(game.ProbeLog(), (std::vector<std::string>{"expand:voice.xyz", "expand:voice.xyz"}));
}

TEST(SoundPress, ALibraryThatCannotBeHadEndsTheCommandSilently) {
  for (const char* registration : {"gone.dll|xyz", "sum.dll|xyz"}) {
    PluginGame game;
    game.WriteFile("voice.xyz", SilentWave());
    game.WriteScript(std::string(";mode320\n*define\nsoundpressplgin \"") + registration +
                     "\"\ngame\n*start\nwave \"voice.xyz\"\nmov %1,1\nend\n");
    RunResult r = game.Run();
    ASSERT_EQ(r.status, 0) << registration << r.err;
    EXPECT_EQ(r.Var("%1"), "1") << registration;
  }
}

}  // namespace
