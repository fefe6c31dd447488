// The last error and the few helpers every service uses.
#include "hostwin_private.hpp"

#include <cctype>

namespace {

// Per thread, as on Windows: one thread's failure never shows in another.
thread_local DWORD lastError = ERROR_SUCCESS;

}  // namespace

namespace hostwin {

std::mutex& stateLock()
{
    static std::mutex lock;
    return lock;
}

std::string upperName(const std::string& name)
{
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && upperName(a) == upperName(b);
}

}  // namespace hostwin

extern "C" {

DWORD WINAPI GetLastError(void)
{
    return lastError;
}

void WINAPI SetLastError(DWORD dwErrCode)
{
    lastError = dwErrCode;
}

}  // extern "C"
