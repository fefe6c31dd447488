// The library's load entry and its edition check.
#ifndef KOR_LOADENTRY_HPP
#define KOR_LOADENTRY_HPP

#include "win32/winapi.hpp"

#include <cstddef>

// The help configuration file of the edition that a module path names: for
// a module named like "KWTQHM39" in a directory ending in "\ZOQ\BIN", the
// file "doc\kwthlp.cfg" beside the "ZOQ" folder. False, with an empty
// text, for any other path (and when the result would not fit).
bool editionConfigurationPath(const char* modulePath, char* configuration, std::size_t size);

// Hands a configuration file to the help engine; answers the object.
void* useConfigurationFile(void* object, const char* path);

extern "C" BOOL WINAPI libraryEntry(HINSTANCE instance, DWORD reason, LPVOID reserved);

#endif
