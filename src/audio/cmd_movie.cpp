// Commands: avi, mpegplay, mpegplay2, movie and swf.
#include <cstdint>
#include <string_view>

#include "audio/movie_playback.h"
#include "audio/sound_files.h"
#include "script/input.h"
#include "platform/window.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/loader.h"
#include "script/variables.h"

namespace {

// A movie file found for a command: deleted again if the command ends before a movie takes it over.
class FoundMovie {
public:
  ~FoundMovie() { ReleaseSlotFile(file); }
  SlotFile file;
};

// The file name and the clickable flag of avi, mpegplay and mpegplay2.
struct FileAndClick {
  StringBuffer name;
  bool clickable = false;
};

void ReadFileAndClick(FileAndClick& out) {
  ReadString(out.name);
  ExpectComma();
  out.clickable = ReadNumber() != 0;
}

void CmdAvi() {
  FileAndClick args;
  ReadFileAndClick(args);
  PlayAvi(args.name.view(), args.clickable);
}

void CmdMpegPlay() {
  FileAndClick args;
  ReadFileAndClick(args);
  PlayMpeg(args.name.view(), args.clickable);
  input.clickFlag = false;
}

void CmdMpegPlay2() {
  int32_t result = ReadVariableOperand('%', "構文エラー", "mpegplay2の第一引数は数字変数です。");
  ExpectComma();
  FileAndClick args;
  ReadFileAndClick(args);
  variables.numeric[result] = PlayMpeg(args.name.view(), args.clickable);
  ApplyLimits();
}

void ReadMovieKeywords(MovieOptions& options) {
  for (;;) {
    SkipBlanks();
    if (CursorByte() != ',') return;
    ExpectComma();
    TokenBuffer word;
    ReadToken(word);
    const std::string_view w = word.view();
    if (w == "position" || w == "pos") {
      int32_t* place[] = {&options.rect.x, &options.rect.y, &options.rect.width, &options.rect.height};
      for (int32_t* value : place) {
        ExpectComma();
        *value = ReadNumber();
      }
    } else if (w == "click") {
      options.clickable = true;
    } else if (w == "loop") {
      options.loop = true;
    } else if (w == "async") {
      options.async = true;
    } else {
      ReportError("エラー", "movie命令に与えるパラメータが間違っています。");
    }
  }
}

void CmdMovie() {
  SkipBlanks();
  if (CursorByte() == 's' || CursorByte() == 'S') {
    TokenBuffer word;
    ReadToken(word);
    if (word.view() != "stop") ReportError("エラー", "movie命令への指定が間違っています。");
    StopMovie();
    return;
  }
  StringBuffer name;
  ReadString(name);
  FoundMovie found;
  const bool present = ResolveMovieFile(name.view(), found.file);
  MovieOptions options;
  options.rect = {0, 0, screenWidth, screenHeight};
  // Read also for a file that noloaderror passes over, so they are not taken for the next statement.
  ReadMovieKeywords(options);
  if (!present) return;
  PlayMovie(found.file, options);
  RepaintMainWindow();
  input.clickFlag = false;
}

// Accepted and does nothing; it reads no argument.
void CmdSwf() {}

const CommandEntry kCommands[] = {
    {"avi", CmdAvi},
    {"mpegplay", CmdMpegPlay},
    {"mpegplay2", CmdMpegPlay2},
    {"movie", CmdMovie},
    {"swf", CmdSwf},
};

}  // namespace

QUORIN_COMMAND_FAMILY(movieCommands, kCommands);
