// Plug-in libraries: shared objects loaded once by file name into a cache of 256 slots, kept until exit, and the
// discipline of calls into their code.
#pragma once

#include <exception>
#include <string_view>
#include <type_traits>

inline constexpr int kLibraryCacheSlots = 256;

using LibraryHandle = void*;  // opaque

// The library of that name (compared byte for byte), loaded on its first request from the game folder: a name
// ending in ".dll" is tried with ".so" in its place, then as given. Names are confined to the game folder: an
// absolute name, a ".." component, or a file that resolves outside the folder is refused, and the system's
// library search path is never used. A library that fails to load keeps its slot with a null handle (the reason
// is written once on stderr), so later requests fail the same way; with every slot taken, new names give null.
LibraryHandle FindCachedLibrary(std::string_view libraryName);
// An entry point of a loaded library by its name, or null.
void* FindLibraryEntry(LibraryHandle library, const char* entryName);
// Both steps at once.
void* FindPluginEntry(std::string_view libraryName, const char* entryName);

// Plug-in code is C: an error must never unwind through it. While the engine is inside a call into a plug-in, an
// exported function that meets an error holds it (HoldPluginError) and returns to the plug-in; the error is raised
// again as soon as that plug-in call has returned to the engine.
bool InsidePluginCode();
// Keeps the first error held during the current plug-in call; later ones are dropped.
void HoldPluginError(std::exception_ptr error);
bool PluginErrorHeld();
void EnterPluginCode();
// Leaves a plug-in call; a held error is raised now.
void LeavePluginCode();
// Leaves a plug-in call that ended with an exception of its own (a C++ plug-in): a held error is raised in its
// place, else the caller goes on with the plug-in's own.
void AbandonPluginCode();

// Runs a call into plug-in code between EnterPluginCode and LeavePluginCode.
template <typename Call>
auto CallPluginCode(Call call) -> decltype(call()) {
  EnterPluginCode();
  if constexpr (std::is_void_v<decltype(call())>) {
    try {
      call();
    } catch (...) {
      AbandonPluginCode();
      throw;
    }
    LeavePluginCode();
  } else {
    decltype(call()) result{};
    try {
      result = call();
    } catch (...) {
      AbandonPluginCode();
      throw;
    }
    LeavePluginCode();
    return result;
  }
}
