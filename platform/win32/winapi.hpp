// The one door to the Windows API for the product and the class library.
// On Windows it is the system's own header; on every other host it is the
// small stand-in in this directory, which answers the same names.
#ifndef KOR_WINAPI_HPP
#define KOR_WINAPI_HPP

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include "hostwin.hpp"
#endif

#endif
