// The check mode's walk: every statement of the script read with the engine's own readers, no command run.
// The shape table (app/check_shapes.cpp) tells the walk how each built-in command reads its arguments.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

enum class Severity : uint8_t { Error, Warning };

struct Finding {
  int32_t offset;
  Severity severity;
  std::string text;  // UTF-8
};

// Where execution goes after a command, as far as the check can follow it.
enum class Flow : uint8_t {
  Next,    // on with the next statement
  Jump,    // on at the label the command read (when that label was written literally)
  Stop,    // the path ends here: end, game, return, reset
  Branch,  // on somewhere the check cannot follow: a choice, a table, a relative jump
};

// How a built-in command reads its arguments. `shape` is a small grammar of the readers it calls, in order:
//   N a number (ReadNumber)            n a numeric term (ReadNumberTerm)     S a string (ReadString)
//   L a label jumped to (checked)      l a label only read                   T a word (ReadToken)
//   P a picture tag (checked)          p a picture that may be missing       A a sound file (checked)
//   M a movie file (checked)           C a colour #rrggbb                    K a letter l, c or r
//   % a numeric variable %n            $ a string variable $n                X %n or $n
//   V %n or an array element ?n[..]    Y %n, $n or ?n[..]
//   , a comma (ExpectComma)            [,...] read when a comma follows      {,...} again while a comma follows
// A command whose arguments follow a grammar of their own has `read` instead, which reads them with the same
// elements (ReadShape) and the readers.
struct ArgumentShape {
  const char* command;
  const char* shape;
  void (*read)();
  Flow flow = Flow::Next;
  // The command declares something the rest of the script depends on (a user command, an alias, a text hook,
  // the archives, an effect): the first pass reads it, and only it.
  bool declares = false;
};

// Every built-in command's shape (a test keeps the table and the command families in step).
const ArgumentShape* ArgumentShapes(int& count);

// What kind of statement the walk met, for the path walks after it.
enum StatementFlag : uint16_t {
  kCommandStatement = 1 << 0,
  kTextStatement = 1 << 1,      // a display line or a tag line
  kConditional = 1 << 2,        // behind the conditions of if / notif on the same line
  kForStatement = 1 << 3,
  kNextStatement = 1 << 4,
  kAfterArguments = 1 << 5,     // text that begins right behind a command's arguments, as if one more
};

struct StatementRecord {
  int32_t offset;
  int32_t target;  // Flow::Jump: the label's offset; -1 when not known
  uint16_t flags;
  Flow flow;
};

inline constexpr int kCheckedEffectSlots = 256;

struct CheckWalk {
  bool reporting = false;  // the second pass; the first only gathers what the script declares
  std::vector<Finding> findings;

  // Declared anywhere in the script (first pass), by name: the offset of the first declaration.
  std::unordered_map<std::string, int32_t> userCommands;
  std::unordered_map<std::string, int32_t> numericAliasAt;
  std::unordered_map<std::string, int32_t> stringAliasAt;
  bool textgosub = false;
  bool pretextgosub = false;
  bool zenkakko = false;
  bool jpegmode = false;
  bool nodv = false;
  bool archiveMode = false;
  bool prefixOneByte = false;
  bool prefixTwoBytes = false;
  bool archivePlugins = false;  // arc: archives read by plug-ins, which the check does not load
  // Effect slots that `effect` defines with a fixed number (0 and 1 always are); one that is not fixed may
  // define any.
  bool effectDefined[kCheckedEffectSlots] = {true, true};
  bool anyEffectDefined = false;
  std::string archiveDirectory;
  std::string extraArchiveDirectory;

  // The statement being read.
  int32_t statement = 0;
  std::string_view commandName;  // as written, for messages (into the statement's token)
  std::string strayCommand;      // the command whose arguments the next text follows
  int32_t jumpTarget = -1;
  Flow flow = Flow::Next;
  bool bodyFollows = false;  // if / notif: what follows the conditions is the line's body, not stray text

  std::vector<StatementRecord> statements;
  // Text that stands right behind a command's arguments, by its offset: the command's name.
  std::unordered_map<int32_t, std::string> strayText;
  std::unordered_map<std::string, bool> resourceFound;
  // By handler (open addressing, a power of two): the commands that share a handler read their arguments alike.
  struct ShapeSlot {
    void (*handler)() = nullptr;
    const ArgumentShape* shape = nullptr;
  };
  std::vector<ShapeSlot> shapeSlots;
};

extern CheckWalk checkWalk;

// Thrown by an element once it has added its finding: the rest of the statement is not read.
struct StatementAbandoned {};

// Walks the whole script once (first pass when !checkWalk.reporting).
void WalkScript();

void AddFinding(int32_t offset, Severity severity, std::string text);
// Reads the elements of a shape (see ArgumentShape) at the cursor.
void ReadShape(const char* shape);
// The elements, for the readers of their own grammar. ReadLabelArg returns the label's offset, or -1 when it is
// not written literally or does not exist.
int32_t ReadLabelArg(bool checked);
void ReadPictureArg(bool mustExist);
void ReadSoundArg();
void ReadMovieArg();
void ReadVariableArg(const char* signs);  // any of "%$?"
// A number, and whether it is fixed by the script (no variable in it).
int32_t ReadNumberArg(bool& fixed);
// A string, and whether it is written literally (a quoted text or an alias).
std::string ReadStringArg(bool& literal);
// Looks a picture, sound or movie up; adds the finding when it is missing.
void CheckResource(int32_t offset, std::string_view nameSjis, const char* kind, Severity severity);
void CheckPictureTag(int32_t offset, std::string_view tagSjis, Severity severity, int depth = 0);
inline std::string CommandName() { return std::string(checkWalk.commandName); }
// "0.txt:12" for an offset (app/check_mode.cpp).
std::string PlaceOf(int32_t offset);
