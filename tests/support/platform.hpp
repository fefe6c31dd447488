// The few things tests need of the platform beyond the Windows API, with one
// form on the host stand-in and one on Windows, so that test bodies are the
// same on both.
#ifndef KORTEST_PLATFORM_HPP
#define KORTEST_PLATFORM_HPP

#include "win32/winapi.hpp"

#include <string>

namespace kortest {

// Once, before the first test: gives the test program the help table
// fixtures as its own resources and runs the library's entry as the loader
// would. Once, after the last test, the entry's unload.
void preparePlatform();
void finishPlatform();

// The name under which LoadLibraryA finds the help table fixtures as a
// resource library of their own.
const char* tableFixtureLibrary();

// A loaded module whose file name is the given Windows path (on Windows a
// copy of a resource-only DLL placed there); null when it cannot be made.
HMODULE moduleWithFileName(const std::string& windowsPath);
void releaseModule(HMODULE module);

// Makes the code page the ANSI code page of the Windows API and answers
// whether it now is. The host stand-in takes any; on Windows the process
// keeps the code page of the locale it started in, and only that one
// answers true (the test command runs the edition tests in a Japanese
// locale as well).
bool useAnsiCodePage(UINT codePage);

// A copy of the product library, loaded the way an application loads it,
// from a directory below a scratch folder of the tests. The entry runs as
// it is loaded and unloaded.
class ProductCopy {
public:
    ProductCopy(const std::string& directory, const std::string& fileName);  // directory with backslashes
    ~ProductCopy();
    bool loaded() const { return fHandle != 0; }
    // What the copy exports under the given (mangled) name; null when none.
    void* address(const char* exportName) const;
    // The scratch folder in the Windows form that the library sees, upper-cased.
    static std::string upperCaseRoot();

private:
    ProductCopy(const ProductCopy&) = delete;
    ProductCopy& operator=(const ProductCopy&) = delete;
    void* fHandle;
};

}  // namespace kortest

#endif
