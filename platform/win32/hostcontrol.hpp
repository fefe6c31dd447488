// Controls of the host stand-in that Windows has no counterpart for. The test
// fixture layer and the sources that korhlpdn_target_resources generates
// include this header; the Windows build never compiles it.
#ifndef KOR_HOSTCONTROL_HPP
#define KOR_HOSTCONTROL_HPP

#include "hostwin.hpp"

extern "C" {

// Makes a module without resources whose file name is the given Windows path.
HOSTWIN_API HMODULE hostCreateModule(const char* windowsPath);
// Gives an existing module (the executable's included) another file name.
HOSTWIN_API BOOL hostSetModuleFileName(HMODULE module, const char* windowsPath);
// Adds the resources of a compiled resource file (.res) to a module.
HOSTWIN_API BOOL hostAddResources(HMODULE module, const char* resFilePath);
// Adds the resources of a compiled resource file held in memory.
HOSTWIN_API BOOL hostAddCompiledResources(HMODULE module, const void* bytes, DWORD size);
// Adds one resource, of the given type and integer id, with a copy of the bytes.
HOSTWIN_API BOOL hostAddResource(HMODULE module, LPCSTR type, WORD id, const void* data, DWORD size);
// Sets the process's ANSI code page, which Windows takes from the locale.
HOSTWIN_API BOOL hostSetAnsiCodePage(UINT codePage);

}

#endif
