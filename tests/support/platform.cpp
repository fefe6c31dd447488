#include "support/platform.hpp"

#include "loadentry.hpp"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <string>
#else
#include "win32/hostcontrol.hpp"

#include <dlfcn.h>

#include <filesystem>
#endif

namespace kortest {

namespace {

std::string upperCased(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

void finishPlatform() { libraryEntry(GetModuleHandleA(0), DLL_PROCESS_DETACH, 0); }

#ifdef _WIN32

// The fixtures are linked into the test program and built as kortables.dll
// beside it.
const char* tableFixtureLibrary() { return "kortables.dll"; }

void preparePlatform()
{
    // A run that asks for a code page through the locale tests nothing of it
    // when the locale is missing: it fails instead.
    if (const char* wanted = std::getenv("KORTEST_ANSI_CODE_PAGE")) {
        if (GetACP() != std::strtoul(wanted, 0, 10)) {
            std::fprintf(stderr, "the ANSI code page is %u, not %s: is the locale installed?\n", GetACP(), wanted);
            std::exit(2);
        }
    }
    libraryEntry(GetModuleHandleA(0), DLL_PROCESS_ATTACH, 0);
}

bool useAnsiCodePage(UINT codePage) { return GetACP() == codePage; }

namespace {

std::string programDirectory()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(0, path, sizeof path);
    std::string program(path, length);
    return program.substr(0, program.rfind('\\'));
}

// The wide form of a path, with the prefix that lets it be longer than
// MAX_PATH, which the ANSI calls are not.
std::wstring longForm(const std::string& path)
{
    int size = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, 0, 0);
    std::wstring wide(size > 0 ? size : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], size);
    wide.resize(wide.size() - 1);
    return L"\\\\?\\" + wide;
}

// Where the file name begins: after the last separator, found by characters
// of the code page, in which a trail byte may be a backslash.
std::string::size_type fileNameStart(const std::string& path)
{
    std::string::size_type start = 0;
    for (const char* at = path.c_str(); *at; at = CharNextA(at))
        if (*at == '\\')
            start = static_cast<std::string::size_type>(at - path.c_str()) + 1;
    return start;
}

bool copyInto(const std::string& source, const std::string& target)
{
    for (const char* at = target.c_str() + 3; *at; at = CharNextA(at))
        if (*at == '\\')
            CreateDirectoryW(longForm(target.substr(0, static_cast<std::size_t>(at - target.c_str()))).c_str(), 0);
    return CopyFileW(longForm(source).c_str(), longForm(target).c_str(), FALSE) != FALSE;
}

// Loads a library as an application does. A trailing dot keeps the loader
// from adding ".DLL" to a name without an extension; a path of MAX_PATH
// characters or more is beyond LoadLibraryA and goes to LoadLibraryW.
HMODULE loadLibrary(const std::string& path)
{
    std::string name = path.substr(fileNameStart(path));
    std::string loaded = name.find('.') == std::string::npos ? path + "." : path;
    if (loaded.size() < MAX_PATH)
        return LoadLibraryA(loaded.c_str());
    return LoadLibraryW(longForm(loaded).c_str());
}

const char scratchRoot[] = "C:\\korhlpdn-tests";

}  // namespace

HMODULE moduleWithFileName(const std::string& windowsPath)
{
    if (!copyInto(programDirectory() + "\\kortables.dll", windowsPath))
        return 0;
    return loadLibrary(windowsPath);
}

void releaseModule(HMODULE module) { FreeLibrary(module); }

ProductCopy::ProductCopy(const std::string& directory, const std::string& fileName) : fHandle(0)
{
    std::string target = std::string(scratchRoot) + "\\" + directory + "\\" + fileName;
    if (copyInto(programDirectory() + "\\KORHLPDN.dll", target))
        fHandle = loadLibrary(target);
}

ProductCopy::~ProductCopy()
{
    if (fHandle)
        FreeLibrary(static_cast<HMODULE>(fHandle));
}

void* ProductCopy::address(const char* exportName) const
{
    return fHandle ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(fHandle), exportName)) : 0;
}

std::string ProductCopy::upperCaseRoot() { return upperCased(scratchRoot); }

#else

const char* tableFixtureLibrary() { return KORTEST_FIXTURE_DIR "/tables.res"; }

void preparePlatform()
{
    if (!hostAddResources(GetModuleHandleA(0), tableFixtureLibrary())) {
        std::fprintf(stderr, "cannot read the fixtures %s\n", tableFixtureLibrary());
        std::exit(2);
    }
    libraryEntry(GetModuleHandleA(0), DLL_PROCESS_ATTACH, 0);
}

bool useAnsiCodePage(UINT codePage) { return hostSetAnsiCodePage(codePage) && GetACP() == codePage; }

HMODULE moduleWithFileName(const std::string& windowsPath) { return hostCreateModule(windowsPath.c_str()); }

void releaseModule(HMODULE module) { FreeLibrary(module); }

namespace {

std::filesystem::path scratchRoot() { return std::filesystem::temp_directory_path() / "korhlpdn-tests"; }

}  // namespace

ProductCopy::ProductCopy(const std::string& directory, const std::string& fileName) : fHandle(0)
{
    std::string hostDirectory = directory;
    for (char& c : hostDirectory)
        if (c == '\\')
            c = '/';
    std::filesystem::path target = scratchRoot() / hostDirectory;
    std::error_code error;
    std::filesystem::create_directories(target, error);
    target /= fileName;
    std::filesystem::copy_file(KORTEST_PRODUCT_FILE, target, std::filesystem::copy_options::overwrite_existing, error);
    if (!error)
        fHandle = dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
}

ProductCopy::~ProductCopy()
{
    if (fHandle)
        dlclose(fHandle);
}

void* ProductCopy::address(const char* exportName) const { return fHandle ? dlsym(fHandle, exportName) : 0; }

std::string ProductCopy::upperCaseRoot()
{
    std::string root = "Z:" + scratchRoot().string();
    for (char& c : root)
        if (c == '/')
            c = '\\';
    return upperCased(root);
}

#endif

}  // namespace kortest
