# 32-bit Windows with mingw-w64, the product's real target.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
# A missing resource compiler names the package that brings it.
find_program(KOR_MINGW_WINDRES i686-w64-mingw32-windres)
if(NOT KOR_MINGW_WINDRES)
  message(FATAL_ERROR "i686-w64-mingw32-windres not found: install the Debian package binutils-mingw-w64-i686")
endif()
set(CMAKE_RC_COMPILER ${KOR_MINGW_WINDRES})
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Test programs run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh;${CMAKE_BINARY_DIR}")
