// The library's load and unload entry: the runtime, the edition check, then
// the library's own static data, which is built here and nowhere else.
#include "iedition.hpp"
#include "helpwindowdata.hpp"
#include "ihelptbl.hpp"
#include "ihtmlhlp.hpp"

#include "helpengine/korhelp1.hpp"

#include <cstring>

namespace {

const char editionModuleName[] = "KWTQHM39";
const char editionDirectory[] = "\\ZOQ\\BIN";
const char editionConfigurationFile[] = "doc\\kwthlp.cfg";

// Only the letters a to z change; every other byte stays as it is.
void upperCase(char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        if (text[i] >= 'a' && text[i] <= 'z')
            text[i] = static_cast<char>(text[i] - 'a' + 'A');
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
    if (editionConfigurationPath(path, configuration, sizeof configuration))
        HtmlHelp(configuration, configFileCommand, 0);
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

    char* lastBackslash = std::strrchr(path, '\\');
    char* name = lastBackslash ? lastBackslash + 1 : path;
    upperCase(name, std::strlen(name));
    if (std::strncmp(name, editionModuleName, 7) != 0 || lastBackslash == 0)
        return false;
    *lastBackslash = '\0';
    std::size_t directoryLength = static_cast<std::size_t>(lastBackslash - path);
    upperCase(path, directoryLength);
    const std::size_t suffixLength = sizeof editionDirectory - 1;
    if (directoryLength < 10 || std::strcmp(path + directoryLength - suffixLength, editionDirectory) != 0)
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
