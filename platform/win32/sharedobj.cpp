// Shared objects of the host process as modules: the host's loader stands
// in for the Windows loader, and a library finds its own module by an
// address inside it.
#include "hostcontrol.hpp"
#include "hostwin.hpp"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>

namespace {

std::string windowsFormOf(const char* hostPath)
{
    std::string path = hostPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return "Z:" + path;
}

}  // namespace

extern "C" BOOL WINAPI GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule)
{
    if (phModule == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *phModule = 0;
    if (!(dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)) {
        *phModule = GetModuleHandleA(lpModuleName);
        return *phModule != 0;
    }
    Dl_info info = {};
    if (dladdr(lpModuleName, &info) == 0 || info.dli_fname == 0) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    static std::mutex lock;
    // A shared object loaded again at the same address is another module
    // when it comes from another file.
    static std::map<std::pair<void*, std::string>, HMODULE>* modules =
        new std::map<std::pair<void*, std::string>, HMODULE>;
    std::lock_guard<std::mutex> guard(lock);
    HMODULE& module = (*modules)[std::make_pair(info.dli_fbase, std::string(info.dli_fname))];
    if (module == 0)
        module = hostCreateModule(windowsFormOf(info.dli_fname).c_str());
    *phModule = module;
    return module != 0;
}
