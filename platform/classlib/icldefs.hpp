// Definitions that every header of the class library shares.
#ifndef KOR_ICLDEFS_HPP
#define KOR_ICLDEFS_HPP

#if defined(_WIN32)
#if defined(ICL_BUILD)
#define ICL_API __declspec(dllexport)
#else
#define ICL_API __declspec(dllimport)
#endif
#else
#define ICL_API __attribute__((visibility("default")))
#endif

typedef bool Boolean;

#endif
