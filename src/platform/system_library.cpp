/*
 * Wraps the dynamic loader: a handle from opening serves function lookups until it is closed.
 */
#include "platform/system_library.h"

#include <dlfcn.h>

void* OpenSystemLibrary(const char* soname, std::string& why) {
  // RTLD_NOW makes unresolved functions fail here rather than at their first call.
  void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) why = ::dlerror();
  return library;
}

void CloseSystemLibrary(void* library) {
  if (library != nullptr) ::dlclose(library);
}

void* FindSystemFunction(void* library, const char* name, std::string& why) {
  void* function = ::dlsym(library, name);
  // On success `why` keeps its earlier text, so test the pointer.
  if (function == nullptr) why = std::string("no function ") + name;
  return function;
}
