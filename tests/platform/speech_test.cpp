// The speech back ends: the log file's lines, espeak-ng opened with dlopen and fed from its own thread (on a
// machine without a sound card too), and the packing of the page history's bytes.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/deflate.h"
#include "platform/speech.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SpeechLog, WritesOneUtteranceALineAndNothingForEmptyOnes) {
  char folder[] = "/tmp/quorin-speech-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/speech.txt";
  ASSERT_TRUE(SetSpeechOutput(SpeechOutput::Log, path));
  EXPECT_EQ(SpeechBackEndInUse(), SpeechBackEnd::Log);
  Speak("一行目", false);
  Speak("", true);
  Speak("二行に\nまたがる\r文", true);
  StopSpeaking();
  CloseSpeech();
  EXPECT_EQ(ReadAll(path), "一行目\n二行に またがる 文\n");
  std::remove(path.c_str());
  ::rmdir(folder);
  EXPECT_FALSE(SetSpeechOutput(SpeechOutput::Log, "/nonexistent-folder/speech.txt"));
  EXPECT_EQ(SpeechBackEndInUse(), SpeechBackEnd::None);
  CloseSpeech();
}

// espeak-ng plays through the machine's sound output; where there is none it must still neither fail the run nor
// hold up the thread that speaks, and the thread ends when speech closes.
TEST(SpeechEspeak, SpeaksFromItsOwnThreadAndClosesWithoutASoundCard) {
  void* library = dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) GTEST_SKIP() << "espeak-ng is not installed (tools/setup-debian installs it)";
  dlclose(library);
  std::string why;
  if (!OpenSpeechBackEndForTest(SpeechBackEnd::Espeak, why)) {
    CloseSpeech();
    GTEST_SKIP() << "espeak-ng did not start here: " << why;
  }
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) Speak("こんにちは。今日はいい天気です。", i % 2 == 0);
  auto handedOver = std::chrono::steady_clock::now() - start;
  StopSpeaking();
  CloseSpeech();
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(handedOver).count(), 1000)
      << "speaking waited for the speech itself";
  EXPECT_EQ(SpeechBackEndInUse(), SpeechBackEnd::None);
}

TEST(Deflate, PacksAndUnpacksOnlyToTheLengthItWasGiven) {
  std::string bytes(50000, '\0');
  for (size_t i = 0; i < bytes.size(); i += 97) bytes[i] = static_cast<char>(i);
  std::string packed = DeflateBytes(bytes);
  EXPECT_LT(packed.size(), bytes.size() / 10);
  std::string out;
  ASSERT_TRUE(InflateBytes(packed, bytes.size(), out));
  EXPECT_TRUE(out == bytes);
  EXPECT_FALSE(InflateBytes(packed, bytes.size() - 1, out));
  EXPECT_FALSE(InflateBytes(packed, bytes.size() + 1, out));
  EXPECT_FALSE(InflateBytes(packed.substr(0, packed.size() / 2), bytes.size(), out));
  EXPECT_TRUE(InflateBytes(DeflateBytes(""), 0, out) && out.empty());
}

}  // namespace
