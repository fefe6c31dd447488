# What the build takes from the machine. A missing piece stops the configure
# step with the Debian package that brings it (scripts/setup.sh installs
# them), instead of an error that names a path or a variable.

# kor_require_program(VARIABLE PACKAGE NAMES...): the first program found
# by one of NAMES.
function(kor_require_program variable package)
  find_program(${variable} NAMES ${ARGN})
  if(NOT ${variable})
    message(FATAL_ERROR "${ARGV2} not found: install the Debian package ${package}")
  endif()
endfunction()

# The host build compiles the resource scripts of its tests, demo and
# benchmarks with the Windows build's resource compiler. (The Windows
# toolchain file finds its own.)
if(NOT WIN32 AND (KOR_BUILD_TESTS OR KOR_BUILD_EXAMPLES OR KOR_BENCH))
  kor_require_program(KOR_WINDRES binutils-mingw-w64-i686 i686-w64-mingw32-windres windres)
endif()

if(KOR_BUILD_TESTS)
  if(NOT EXISTS ${KOR_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found in ${KOR_GOOGLETEST_SOURCE}: "
                        "install the Debian package googletest, or set KOR_GOOGLETEST_SOURCE")
  endif()
  if(CMAKE_CROSSCOMPILING)
    # The test programs run under Wine, which runs 32-bit programs only with
    # its 32-bit half installed.
    kor_require_program(KOR_WINE wine wine)
    find_program(KOR_WINE32 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
    if(NOT KOR_WINE32)
      message(FATAL_ERROR "32-bit Wine (/usr/lib/wine/wine) not found: install the Debian package "
                          "wine32:i386 (after dpkg --add-architecture i386)")
    endif()
  endif()
endif()
