// The library's load and unload entry: the runtime, the edition check, then
// the library's own static data, which is built here and nowhere else.
#include "loadentry.hpp"
#include "helpwindowdata.hpp"
#include "ihelptbl.hpp"
#include "ihtmlhlp.hpp"

#include "helpengine/korhelp1.hpp"

#include <cstring>

namespace {

const char editionModuleName[] = "KWTQHM39";
const char editionDirectory[] = "\\ZOQ\\BIN";
const char editionConfigurationFile[] = "doc\\kwthlp.cfg";

// Paths are walked by characters of the ANSI code page: in a double-byte
// code page a trail byte may be 0x5C or a letter, and is neither a backslash
// nor a letter there. A lead byte is never either, so a byte that begins a
// character and is one of them stands alone.

// Only the letters a to z change; every other byte stays as it is.
void upperCase(char* text)
{
    for (char* at = text; *at != '\0'; at = CharNextA(at))
        if (*at >= 'a' && *at <= 'z')
            *at = static_cast<char>(*at - 'a' + 'A');
}

char* lastBackslash(char* text)
{
    char* last = 0;
    for (char* at = text; *at != '\0'; at = CharNextA(at))
        if (*at == '\\')
            last = at;
    return last;
}

bool beginsCharacter(const char* text, const char* byte)
{
    const char* at = text;
    while (at < byte)
        at = CharNextA(at);
    return at == byte;
}

#if defined(KORHLPDN_BUILD) && defined(_WIN32)
extern "C" BOOL WINAPI DllMainCRTStartup(HANDLE instance, DWORD reason, LPVOID reserved);
#endif

// The compiler's runtime of this module. On Windows the library's entry
// point is libraryEntry itself, so it starts and ends the runtime; on the
// host the dynamic loader has started it before the entry runs.
bool startRuntime(HINSTANCE instance, LPVOID reserved)
{
#if defined(KORHLPDN_BUILD) && defined(_WIN32)
    return DllMainCRTStartup(instance, DLL_PROCESS_ATTACH, reserved) != FALSE;
#else
    (void)instance;
    (void)reserved;
    return true;
#endif
}

void endRuntime(HINSTANCE instance, LPVOID reserved)
{
#if defined(KORHLPDN_BUILD) && defined(_WIN32)
    DllMainCRTStartup(instance, DLL_PROCESS_DETACH, reserved);
#else
    (void)instance;
    (void)reserved;
#endif
}

void checkEdition(HINSTANCE instance)
{
    char path[255];
    DWORD length = GetModuleFileNameA(instance, path, sizeof path);
    if (length == 0)
        return;
    path[sizeof path - 1] = '\0';
    // The configuration path is never longer than the module path it
    // comes from; its buffer has room to spare all the same.
    char configuration[sizeof path + sizeof editionConfigurationFile];
    if (!editionConfigurationPath(path, configuration, sizeof configuration))
        return;
    // The engine's answer is not read, and its failure is no failure of the
    // load: whatever it raises, the entry goes on as if it had answered.
    try {
        HtmlHelp(configuration, configFileCommand, 0);
    } catch (...) {
    }
}

}  // namespace

bool editionConfigurationPath(const char* modulePath, char* configuration, std::size_t size)
{
    if (size == 0)
        return false;
    configuration[0] = '\0';
    // The path is edited in a buffer of its own, as long as the module path
    // the entry can read; the configuration path then goes into the
    // caller's storage, and only when it fits there whole.
    char path[255];
    std::size_t length = modulePath ? std::strlen(modulePath) : 0;
    if (length > sizeof path - 1)
        length = sizeof path - 1;
    std::memcpy(path, modulePath ? modulePath : "", length);
    path[length] = '\0';

    char* separator = lastBackslash(path);
    char* name = separator ? separator + 1 : path;
    upperCase(name);
    if (std::strncmp(name, editionModuleName, 7) != 0 || separator == 0)
        return false;
    *separator = '\0';
    std::size_t directoryLength = static_cast<std::size_t>(separator - path);
    upperCase(path);
    const std::size_t suffixLength = sizeof editionDirectory - 1;
    if (directoryLength < 10)
        return false;
    const char* suffix = path + directoryLength - suffixLength;
    if (!beginsCharacter(path, suffix) || std::strcmp(suffix, editionDirectory) != 0)
        return false;
    // "ZOQ\BIN" gives way to "doc\kwthlp.cfg", beside the "ZOQ" folder.
    std::size_t keep = directoryLength - (suffixLength - 1);
    if (keep + sizeof editionConfigurationFile > size)
        return false;
    std::memcpy(configuration, path, keep);
    std::memcpy(configuration + keep, editionConfigurationFile, sizeof editionConfigurationFile);
    return true;
}

void* useConfigurationFile(void* object, const char* path)
{
    if (path != 0)
        HtmlHelp(path, configFileCommand, 0);
    return object;
}

extern "C" BOOL WINAPI libraryEntry(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        if (!startRuntime(instance, reserved))
            return 0;
        checkEdition(instance);
        // The class library is a library of its own, loaded and initialised
        // before this one; this library's own static data follows.
        initializeTableKeywords();
        initializeStyles();
        return 1;
    case DLL_PROCESS_DETACH:
        releaseTableKeywords();  // the styles need no release
        endRuntime(instance, reserved);
        return 1;
    default:
        return 0;
    }
}

#if defined(KORHLPDN_BUILD) && defined(_WIN32)
// The runtime's start calls this once it has started; the library's work
// is libraryEntry's.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif

#if defined(KORHLPDN_BUILD) && !defined(_WIN32)
// On the host the dynamic loader loads and unloads the library: the entry
// runs then, with the library's own module.
namespace {

HMODULE ownModule()
{
    HMODULE module = 0;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ownModule), &module);
    return module;
}

__attribute__((constructor)) void libraryLoaded() { libraryEntry(ownModule(), DLL_PROCESS_ATTACH, 0); }
__attribute__((destructor)) void libraryUnloaded() { libraryEntry(ownModule(), DLL_PROCESS_DETACH, 0); }

}  // namespace
#endif
