// The private data of a window object, shared by the window and handler
// implementations of the class library.
#ifndef KOR_IWINPRIV_HPP
#define KOR_IWINPRIV_HPP

#include "ihandler.hpp"
#include "iwindow.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace iclprivate {
// Window objects by handle, for the windows of every thread.
struct Registry {
    std::mutex lock;
    std::map<HWND, IWindow*> windows;
};

inline Registry& registry()
{
    static Registry* theRegistry = new Registry;  // outlives every window object
    return *theRegistry;
}

void keepDispatchError(const char* name, const char* text);

}  // namespace iclprivate

struct IWindowData {
    HWND handle = 0;
    WNDPROC previousProcedure = 0;
    bool subclassed = false;
    std::vector<IHandler*> handlers;  // the most recently attached first
    std::mutex observerLock;
    std::vector<IObserver*> observers;
    bool autoDestroy = true;
    HWND recordedOwner = 0;

    // A dispatch of the window's messages while it runs, the innermost
    // first. Deleting the window object tells each that it is gone.
    struct ActiveDispatch {
        explicit ActiveDispatch(IWindowData& windowData) : data(&windowData), outer(windowData.activeDispatches)
        {
            windowData.activeDispatches = this;
        }
        ~ActiveDispatch()
        {
            if (data)
                data->activeDispatches = outer;
        }
        bool windowDeleted() const { return data == 0; }
        IWindowData* data;
        ActiveDispatch* outer;
    };
    ActiveDispatch* activeDispatches = 0;

    static LRESULT CALLBACK dispatch(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

    static void attach(IWindow* window, IHandler* handler)
    {
        IWindowData& data = *window->fWindowData;
        if (std::find(data.handlers.begin(), data.handlers.end(), handler) != data.handlers.end())
            return;
        // Both sides or neither: a failed allocation leaves them as they were.
        handler->fWindows.push_back(window);
        try {
            data.handlers.insert(data.handlers.begin(), handler);
        } catch (...) {
            handler->fWindows.pop_back();
            throw;
        }
    }

    static void detach(IWindow* window, IHandler* handler)
    {
        IWindowData& data = *window->fWindowData;
        data.handlers.erase(std::remove(data.handlers.begin(), data.handlers.end(), handler), data.handlers.end());
        handler->fWindows.erase(std::remove(handler->fWindows.begin(), handler->fWindows.end(), window),
                                handler->fWindows.end());
    }

    static Boolean offer(IHandler* handler, IEvent& event) { return handler->dispatchHandlerEvent(event); }

    // The window is gone or the object lets it go: no handler, no
    // registration, the window's own procedure back in place.
    static void release(IWindow* window)
    {
        IWindowData& data = *window->fWindowData;
        while (!data.handlers.empty())
            detach(window, data.handlers.front());
        if (data.handle == 0)
            return;
        {
            iclprivate::Registry& r = iclprivate::registry();
            std::lock_guard<std::mutex> guard(r.lock);
            auto entry = r.windows.find(data.handle);
            if (entry != r.windows.end() && entry->second == window)
                r.windows.erase(entry);
        }
        if (data.subclassed && IsWindow(data.handle) &&
            GetWindowLongPtrA(data.handle, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&IWindowData::dispatch))
            SetWindowLongPtrA(data.handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(data.previousProcedure));
        data.subclassed = false;
        data.handle = 0;
    }
};

#endif
