// The check mode's table of argument shapes kept in step with the command families.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "app/check_walk.h"
#include "app/command_families.h"
#include "script/commands.h"

namespace {

// Compares the table of argument shapes with the built-in commands in both directions: each
// command with a handler needs a shape, and each shape must name a command. ShapesByName() turns
// the table into a map for all three tests and reports names listed twice. The tests that look up
// handlers call BuildCommandTable() first.
std::map<std::string, const ArgumentShape*> ShapesByName() {
  int count;
  const ArgumentShape* shapes = ArgumentShapes(count);
  std::map<std::string, const ArgumentShape*> byName;
  for (int i = 0; i < count; ++i) {
    // emplace keeps the first entry of a repeated name and returns false, so the loop goes on and
    // reports further repeats.
    EXPECT_TRUE(byName.emplace(shapes[i].command, &shapes[i]).second) << "listed twice: " << shapes[i].command;
  }
  return byName;
}

TEST(CheckShapes, EveryBuiltInCommandHasOne) {
  std::map<std::string, const ArgumentShape*> shapes = ShapesByName();
  int familyCount;
  const CommandFamily* const* families = CommandFamilies(familyCount);
  std::string missing;
  for (int f = 0; f < familyCount; ++f) {
    for (int i = 0; i < families[f]->count; ++i) {
      const CommandEntry& e = families[f]->entries[i];
      // Entries without a handler need no shape. The names are gathered so that one failure lists
      // them all.
      if (e.handler != nullptr && !shapes.count(e.name)) missing += std::string(" ") + e.name;
    }
  }
  EXPECT_EQ(missing, "") << "add these commands to the table of src/app/check_shapes.cpp with the way they read "
                            "their arguments";
}

TEST(CheckShapes, EachNamesABuiltInCommandAndIsWellFormed) {
  BuildCommandTable();
  const std::string elements = "NnSLlTPpAMCK%$XVY";
  for (const auto& [name, shape] : ShapesByName()) {
    EXPECT_NE(FindBuiltinCommand(name), nullptr) << name << " is no command";
    // Comparing two null tests with != is an exclusive or: it fails when both are set and when
    // neither is.
    EXPECT_TRUE((shape->shape == nullptr) != (shape->read == nullptr)) << name << ": a shape or a reader, not both";
    if (shape->shape == nullptr) continue;
    // Used as a stack of the brackets still open. For "[,N{,S}]" it grows to "[{", then each
    // closing bracket must match the last character before that is removed.
    std::string open;
    for (const char* c = shape->shape; *c; ++c) {
      if (*c == '[' || *c == '{') {
        EXPECT_EQ(c[1], ',') << name << ": a group starts with its comma";
        open += *c;
      } else if (*c == ']' || *c == '}') {
        // Stops the test at a stray closing bracket, because back() on an empty string is
        // undefined.
        ASSERT_FALSE(open.empty()) << name;
        EXPECT_EQ(open.back(), *c == ']' ? '[' : '{') << name;
        open.pop_back();
      } else if (*c != ',') {
        EXPECT_NE(elements.find(*c), std::string::npos) << name << ": unknown element " << *c;
      }
    }
    EXPECT_TRUE(open.empty()) << name << ": a group is not closed";
  }
}

// The walk finds a shape by the command's handler, so names that share a handler must share the shape.
TEST(CheckShapes, CommandsSharingAHandlerReadAlike) {
  BuildCommandTable();
  std::map<CommandHandler, const ArgumentShape*> byHandler;
  for (const auto& [name, shape] : ShapesByName()) {
    CommandHandler handler = FindBuiltinCommand(name);
    // The first name in alphabetical order becomes the reference for its handler; later names with
    // that handler are compared with it.
    auto [it, added] = byHandler.emplace(handler, shape);
    if (added) continue;
    const ArgumentShape* other = it->second;
    // The shape texts are compared by content, since equal literals may have different addresses,
    // and strcmp runs only when both are non-null.
    const bool same = other->read == shape->read && other->flow == shape->flow &&
                      other->declares == shape->declares &&
                      (shape->shape == nullptr ? other->shape == nullptr
                                               : other->shape != nullptr && std::strcmp(other->shape, shape->shape) == 0);
    EXPECT_TRUE(same) << name << " and " << other->command << " share a handler but not a shape";
  }
}

}  // namespace
