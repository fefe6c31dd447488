#include "support/platform.hpp"

#include "iedition.hpp"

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

void preparePlatform() { libraryEntry(GetModuleHandleA(0), DLL_PROCESS_ATTACH, 0); }

namespace {

std::string programDirectory()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(0, path, sizeof path);
    std::string program(path, length);
    return program.substr(0, program.rfind('\\'));
}

bool copyInto(const std::string& source, const std::string& target)
{
    for (std::string::size_type at = target.find('\\', 3); at != std::string::npos; at = target.find('\\', at + 1))
        CreateDirectoryA(target.substr(0, at).c_str(), 0);
    return CopyFileA(source.c_str(), target.c_str(), FALSE) != FALSE;
}

const char scratchRoot[] = "C:\\korhlpdn-tests";

}  // namespace

HMODULE moduleWithFileName(const std::string& windowsPath)
{
    if (!copyInto(programDirectory() + "\\kortables.dll", windowsPath))
        return 0;
    // A trailing dot keeps the loader from adding ".DLL" to a name without
    // an extension.
    std::string name = windowsPath.substr(windowsPath.rfind('\\') + 1);
    return LoadLibraryA((name.find('.') == std::string::npos ? windowsPath + "." : windowsPath).c_str());
}

void releaseModule(HMODULE module) { FreeLibrary(module); }

ProductCopy::ProductCopy(const std::string& directory, const std::string& fileName) : fHandle(0)
{
    std::string target = std::string(scratchRoot) + "\\" + directory + "\\" + fileName;
    if (copyInto(programDirectory() + "\\KORHLPDN.dll", target))
        fHandle = LoadLibraryA(target.c_str());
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
