#include "support/platform.hpp"

#include "ihelptbl.hpp"

#ifndef _WIN32
#include "win32/hostcontrol.hpp"

#include <cstdio>
#include <cstdlib>
#endif

namespace kortest {

#ifdef _WIN32

// The fixtures are linked into the test program and built as kortables.dll
// beside it.
const char* tableFixtureLibrary() { return "kortables.dll"; }

void preparePlatform() { initializeTableKeywords(); }

#else

const char* tableFixtureLibrary() { return KORTEST_FIXTURE_DIR "/tables.res"; }

void preparePlatform()
{
    if (!hostAddResources(GetModuleHandleA(0), tableFixtureLibrary())) {
        std::fprintf(stderr, "cannot read the fixtures %s\n", tableFixtureLibrary());
        std::exit(2);
    }
    initializeTableKeywords();
}

#endif

void finishPlatform() { releaseTableKeywords(); }

}  // namespace kortest
