// The ANSI code page and the double-byte characters of the ones that have
// them. The code page is the process's; a host control sets it.
#include "hostcontrol.hpp"
#include "hostwin_private.hpp"

#include <atomic>

namespace {

std::atomic<UINT> ansiCodePage{1252};

}  // namespace

extern "C" {

UINT WINAPI GetACP(void)
{
    return ansiCodePage.load();
}

BOOL WINAPI IsDBCSLeadByte(BYTE TestChar)
{
    switch (ansiCodePage.load()) {
    case 932:  // Japanese
        return (TestChar >= 0x81 && TestChar <= 0x9F) || (TestChar >= 0xE0 && TestChar <= 0xFC);
    case 936:  // simplified Chinese
    case 949:  // Korean
    case 950:  // traditional Chinese
        return TestChar >= 0x81 && TestChar <= 0xFE;
    default:  // a single-byte code page
        return FALSE;
    }
}

LPSTR WINAPI CharNextA(LPCSTR lpsz)
{
    // A lead byte before the terminator is a character of its own.
    if (*lpsz == '\0')
        return const_cast<LPSTR>(lpsz);
    if (IsDBCSLeadByte(static_cast<BYTE>(lpsz[0])) && lpsz[1] != '\0')
        return const_cast<LPSTR>(lpsz + 2);
    return const_cast<LPSTR>(lpsz + 1);
}

BOOL hostSetAnsiCodePage(UINT codePage)
{
    if (codePage == 0)
        return hostwin::fail(ERROR_INVALID_PARAMETER, FALSE);
    ansiCodePage.store(codePage);
    return TRUE;
}

}  // extern "C"
