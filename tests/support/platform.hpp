// The few things tests need of the platform beyond the Windows API, with one
// form on the host stand-in and one on Windows, so that test bodies are the
// same on both.
#ifndef KORTEST_PLATFORM_HPP
#define KORTEST_PLATFORM_HPP

#include "win32/winapi.hpp"

namespace kortest {

// Once, before the first test: loads the library as the loader would, and
// gives the test program the help table fixtures as its own resources.
void preparePlatform();
// Once, after the last test.
void finishPlatform();

// The name under which LoadLibraryA finds the help table fixtures as a
// resource library of their own.
const char* tableFixtureLibrary();

}  // namespace kortest

#endif
