// What the files of the host stand-in share and nobody else sees.
#ifndef KOR_HOSTWIN_PRIVATE_HPP
#define KOR_HOSTWIN_PRIVATE_HPP

#include "hostwin.hpp"

#include <mutex>
#include <string>

namespace hostwin {

// One lock for all of the stand-in's state. A service holds it only over its
// own data: never while it calls another service or a window procedure.
std::mutex& stateLock();
typedef std::lock_guard<std::mutex> StateGuard;

// Sets the calling thread's last error, and answers the failure value given,
// so that a failing call reads "return fail(ERROR_..., 0);".
template <typename T>
T fail(DWORD error, T result)
{
    SetLastError(error);
    return result;
}

// ASCII case folding is all Windows applies to the names we compare.
bool sameName(const std::string& a, const std::string& b);
std::string upperName(const std::string& name);

// Whether a window exists, and its procedure at this moment.
bool windowProcedure(HWND window, WNDPROC* procedure);

}  // namespace hostwin

#endif
