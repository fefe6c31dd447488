/*
 * Connects window objects to windows of the window manager and routes their messages to handlers.
 * startHandlingEventsFor enters the object in a registry shared by all threads and puts dispatch
 * in place of the window's procedure; dispatch then finds the object by handle, offers the event
 * to its handlers in turn and falls back to the previous procedure. WM_NCDESTROY or the destructor
 * undoes this through IWindowData::release. The registry and each window's observers have their
 * own locks, while the handler list is used without one.
 */
#include "iwindow.hpp"

#include "iexcept.hpp"

#include "ihandler.hpp"
#include "iwinpriv.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <map>
#include <mutex>

#ifndef WM_SYSCOMMAND
#define WM_SYSCOMMAND 0x0112
#endif

namespace {

const char frameClassPrefix[] = "BorvaneFrame";
// 0x8002 is 32770, the atom of the system's dialog box class, whose name is "#32770".
const DWORD dialogClassAtom = 0x8002;

// The handlers of a window when an event came. A window has a few, which
// are copied without an allocation; only a longer list takes one.
class HandlerSnapshot {
public:
    explicit HandlerSnapshot(const std::vector<IHandler*>& handlers) : fCount(handlers.size())
    {
        if (fCount <= inlineCount)
            std::copy(handlers.begin(), handlers.end(), fInline);
        else
            fMore = handlers;
    }
    // This test must match the one in the constructor, which fills either fInline or fMore: 8
    // handlers are in fInline, 9 are in fMore.
    IHandler* const* begin() const { return fCount <= inlineCount ? fInline : fMore.data(); }
    IHandler* const* end() const { return begin() + fCount; }

private:
    static const std::size_t inlineCount = 8;
    std::size_t fCount;
    IHandler* fInline[inlineCount];
    std::vector<IHandler*> fMore;
};

IWindow* windowObjectFor(HWND handle)
{
    if (handle == 0)
        return 0;
    // The desktop's object is made on first request, so a plain registry lookup could miss it.
    if (handle == GetDesktopWindow())
        return IWindow::desktopWindow();
    return IWindow::windowWithHandle(handle);
}

}  // namespace

LRESULT CALLBACK IWindowData::dispatch(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    // With no registered object there is no stored procedure to call, so the message gets the
    // system's default processing. This can happen after release, which leaves the window's
    // procedure alone if it is no longer dispatch.
    IWindow* window = IWindow::windowWithHandle(handle);
    if (window == 0)
        return DefWindowProcA(handle, message, wParam, lParam);
    IWindowData& data = *window->fWindowData;
    IEvent event(window, message, IEventData(wParam), IEventData(lParam));
    bool taken = false;
    // A handler may delete the window object while it runs; the dispatch
    // then reads nothing of it any more.
    ActiveDispatch active(data);
    // Copied before any handler runs, because the default processing below still needs it when a
    // handler has deleted the window object and its data.
    WNDPROC previousProcedure = data.previousProcedure;
    // An exception must not cross the window manager: the dispatch keeps
    // it for the application and gives the event its default processing.
    try {
        // A handler may attach or detach handlers while it runs: offer the
        // event to those attached when it came, as long as they stay attached.
        HandlerSnapshot handlers(data.handlers);
        for (IHandler* handler : handlers) {
            // Must come before the test below, which reads the window object.
            if (active.windowDeleted())
                break;
            // An earlier handler may have detached and deleted this one. hasHandler only compares
            // addresses, so it has to be asked before isEnabled uses the handler.
            if (!window->hasHandler(handler) || !handler->isEnabled())
                continue;
            if (offer(handler, event)) {
                taken = true;
                break;
            }
        }
    } catch (const IException& error) {
        // taken is still false here, so the handlers left in the snapshot are skipped and the
        // previous procedure gets the message.
        iclprivate::keepDispatchError(error.name(), error.text());
    } catch (const std::exception& error) {
        iclprivate::keepDispatchError("std::exception", error.what());
    } catch (...) {
        iclprivate::keepDispatchError("exception of unknown type", 0);
    }
    LRESULT result;
    if (taken)
        result = static_cast<LRESULT>(event.result().asWord());
    else
        result = CallWindowProcA(previousProcedure, handle, message, wParam, lParam);
    // WM_NCDESTROY is the last message of a window, so the object lets go of the handle only after
    // the previous procedure has seen it. The deletion test is repeated because that procedure can
    // run code that deletes the object. The window object itself lives on without a window.
    if (message == WM_NCDESTROY && !active.windowDeleted())
        release(window);
    return result;
}

namespace iclprivate {

namespace {
// Kept for each thread, so a thread sees only the errors of its own dispatches and no lock is
// needed.
thread_local unsigned long dispatchErrors = 0;
thread_local std::string* lastDispatchError = 0;
}  // namespace

void keepDispatchError(const char* name, const char* text)
{
    ++dispatchErrors;
    // Without memory for its text the exception is counted all the same.
    try {
        // The string is made at the first error and reused afterwards. Name "std::exception" with
        // text "bad" is kept as "std::exception: bad"; a null text leaves the name alone.
        if (lastDispatchError == 0)
            lastDispatchError = new std::string;
        *lastDispatchError = text ? std::string(name) + ": " + text : std::string(name);
    } catch (...) {
    }
}

}  // namespace iclprivate

unsigned long IWindow::dispatchErrorCount() { return iclprivate::dispatchErrors; }

IString IWindow::lastDispatchError()
{
    return iclprivate::lastDispatchError ? IString(iclprivate::lastDispatchError->c_str()) : IString();
}

IObserver::~IObserver() = default;

void IObserver::observerDropped(const IWindow&) {}

IWindow::IWindow() : fWindowData(new IWindowData) {}

IWindow::IWindow(const IWindowHandle& windowHandle) : fWindowData(new IWindowData)
{
    startHandlingEventsFor(windowHandle);
}

// The order matters: handlers and registration stay in place while DestroyWindow runs, so its
// messages still reach the handlers, and the data is freed last.
IWindow::~IWindow()
{
    {
        std::lock_guard<std::mutex> guard(fWindowData->observerLock);
        // Observers are discarded without a call to observerDropped; only shutdownNotification
        // tells them.
        fWindowData->observers.clear();
    }
    HWND handle = fWindowData->handle;
    // The handle is 0 if the window has already gone, and an object that never subclassed its
    // window, such as the desktop's, does not destroy it.
    if (handle != 0 && fWindowData->autoDestroy && fWindowData->subclassed)
        DestroyWindow(handle);  // its last message releases this object's hold on it
    // After DestroyWindow this normally finds the handle already cleared. With autoDestroy off it
    // is what detaches the handlers and gives a living window its procedure back.
    IWindowData::release(this);
    // Dispatches further up the stack still point at this data. Clearing their pointers makes
    // windowDeleted() true and keeps their destructors from writing to freed memory.
    for (IWindowData::ActiveDispatch* active = fWindowData->activeDispatches; active != 0; active = active->outer)
        active->data = 0;
    delete fWindowData;
}

IWindow& IWindow::startHandlingEventsFor(const IWindowHandle& windowHandle)
{
    HWND handle = windowHandle;
    if (handle == 0 || !IsWindow(handle))
        IException::assertParameter("windowHandle.isValid()",
                                    IExceptionLocation("iwindow.cpp", "IWindow::startHandlingEventsFor", __LINE__));
    {
        iclprivate::Registry& r = iclprivate::registry();
        std::lock_guard<std::mutex> guard(r.lock);
        // Registered before subclassing, so that dispatch finds the object from the first message
        // on. An earlier entry for the handle is replaced; release erases an entry only if it
        // still names its own window.
        r.windows[handle] = this;
    }
    fWindowData->handle = handle;
    fWindowData->previousProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&IWindowData::dispatch)));
    // From here on previousProcedure counts: defaultProcedure uses it and release puts it back.
    fWindowData->subclassed = true;
    return *this;
}

// The stand-in keeps no geometry or visibility of its own: nothing above it
// asks for one.
IWindow& IWindow::moveTo(const IPoint&) { return *this; }
IWindow& IWindow::sizeTo(const ISize&) { return *this; }
IWindow& IWindow::moveSizeTo(const IRectangle&) { return *this; }
IWindow& IWindow::show(int) { return *this; }
IWindow& IWindow::hide() { return *this; }

IWindowHandle IWindow::handle() const { return fWindowData->handle; }

IEventReply IWindow::sendEvent(unsigned long eventId, const IEventData& parameter1,
                               const IEventData& parameter2) const
{
    // SendMessage goes through the window's procedure, so attached handlers see the event, and it
    // returns only when the event has been processed.
    LRESULT result = SendMessageA(handle(), static_cast<UINT>(eventId), static_cast<WPARAM>(parameter1.asWord()),
                                  static_cast<LPARAM>(parameter2.asWord()));
    return IEventData(static_cast<std::uintptr_t>(result));
}

IEventReply IWindow::sendEvent(const IEvent& event) const
{
    // The qualified name bypasses overrides in derived classes. The reply is returned only; the
    // event passed in keeps its own result.
    return IWindow::sendEvent(event.eventId(), event.parameter1(), event.parameter2());
}

IEventReply IWindow::sendEvent(EventType eventType, const IEventData& parameter1,
                               const IEventData& parameter2) const
{
    unsigned long message = WM_COMMAND;
    switch (eventType) {
    case command:
        message = WM_COMMAND;
        break;
    case systemCommand:
        message = WM_SYSCOMMAND;
        break;
    case help:
        message = WM_HELP;
        break;
    }
    return IWindow::sendEvent(message, parameter1, parameter2);
}

bool IWindow::isFrameWindow() const
{
    HWND window = handle();
    if (window == 0)
        return false;
    char className[64] = {0};
    int length = GetClassNameA(window, className, sizeof className);
    // The size less 1 leaves out the terminating zero, so the first 12 characters are compared and
    // class names with a further suffix match too.
    if (length > 0 && std::strncmp(className, frameClassPrefix, sizeof frameClassPrefix - 1) == 0)
        return true;
    return (GetClassLongA(window, GCW_ATOM) & 0xFFFF) == dialogClassAtom;
}

unsigned short IWindow::id() const
{
    HWND window = handle();
    if (window == 0)
        return 0;
    LONG style = GetWindowLongA(window, GWL_STYLE);
    // The id slot is meaningful for child windows only, so a top-level window's id comes from byte
    // offset 8 of its extra bytes. The low 16 bits are kept: 0x00010064 gives 100.
    LONG id = (style & WS_CHILD) ? GetWindowLongA(window, GWL_ID) : GetWindowLongA(window, idWordIndex);
    return static_cast<unsigned short>(id & 0xFFFF);
}

unsigned long IWindow::contextHelpId() const
{
    HWND window = handle();
    return window ? GetWindowContextHelpId(window) : 0;
}

IWindow* IWindow::parent() const
{
    HWND window = handle();
    // GetParent gives the owner, not a parent, for a top-level pop-up window. A window without a
    // registered object yields null.
    return window ? windowObjectFor(GetParent(window)) : 0;
}

IWindow* IWindow::owner() const
{
    HWND window = handle();
    if (window == 0)
        return 0;
    // The window manager keeps no owner for a child window, so the one recorded by setOwner is
    // used; for other windows that record is not consulted.
    if (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)
        return windowObjectFor(fWindowData->recordedOwner);
    return windowObjectFor(GetWindow(window, GW_OWNER));
}

IWindow& IWindow::setOwner(IWindow* owner)
{
    // The handle is recorded rather than the object, so owner() looks the object up anew and gives
    // null once it is no longer registered. A window that the owner gets later is not noticed.
    fWindowData->recordedOwner = owner ? static_cast<HWND>(owner->handle()) : 0;
    return *this;
}

IWindow& IWindow::shutdownNotification()
{
    std::vector<IObserver*> dropped;
    {
        std::lock_guard<std::mutex> guard(fWindowData->observerLock);
        // The list is taken out under the lock and the observers are called without it. The mutex
        // is not recursive, so an observer that calls removeObserver from observerDropped would
        // otherwise block itself. During the calls observerCount() no longer includes them.
        dropped.swap(fWindowData->observers);
    }
    for (IObserver* observer : dropped)
        observer->observerDropped(*this);
    return *this;
}

IWindow& IWindow::addObserver(IObserver& observer)
{
    std::lock_guard<std::mutex> guard(fWindowData->observerLock);
    // Duplicates are kept: an observer added twice counts as 2 and is told twice, but one
    // removeObserver takes out both entries.
    fWindowData->observers.push_back(&observer);
    return *this;
}

IWindow& IWindow::removeObserver(IObserver& observer)
{
    std::lock_guard<std::mutex> guard(fWindowData->observerLock);
    auto& observers = fWindowData->observers;
    observers.erase(std::remove(observers.begin(), observers.end(), &observer), observers.end());
    return *this;
}

unsigned long IWindow::observerCount() const
{
    std::lock_guard<std::mutex> guard(fWindowData->observerLock);
    return static_cast<unsigned long>(fWindowData->observers.size());
}

IWindow& IWindow::setAutoDestroyWindow(bool destroy)
{
    fWindowData->autoDestroy = destroy;
    return *this;
}

bool IWindow::isAutoDestroyWindow() const { return fWindowData->autoDestroy; }

IEventReply IWindow::defaultProcedure(IEvent& event)
{
    HWND window = handle();
    // Without subclassing, or after release, there is no previous procedure to use, so the
    // system's default stands in.
    WNDPROC procedure = fWindowData->subclassed ? fWindowData->previousProcedure : &DefWindowProcA;
    // CallWindowProcA is needed because the value from SetWindowLongPtrA may be a special handle
    // rather than a callable address.
    LRESULT result = CallWindowProcA(procedure, window, static_cast<UINT>(event.eventId()),
                                     static_cast<WPARAM>(event.parameter1().asWord()),
                                     static_cast<LPARAM>(event.parameter2().asWord()));
    event.setResult(IEventData(static_cast<std::uintptr_t>(result)));
    return event.result();
}

IWindow* IWindow::windowWithHandle(const IWindowHandle& windowHandle)
{
    HWND handle = windowHandle;
    if (handle == 0)
        return 0;
    iclprivate::Registry& r = iclprivate::registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto entry = r.windows.find(handle);
    return entry == r.windows.end() ? 0 : entry->second;
}

IWindow* IWindow::desktopWindow()
{
    // The desktop belongs to the window manager: its object is registered
    // but never subclassed, and lives as long as the process.
    static IWindow* desktop = [] {
        IWindow* window = new IWindow;
        HWND handle = GetDesktopWindow();
        window->fWindowData->handle = handle;
        window->fWindowData->autoDestroy = false;
        iclprivate::Registry& r = iclprivate::registry();
        std::lock_guard<std::mutex> guard(r.lock);
        r.windows[handle] = window;
        return window;
    }();
    return desktop;
}

unsigned long IWindow::handlerCount() const { return static_cast<unsigned long>(fWindowData->handlers.size()); }

bool IWindow::hasHandler(const IHandler* handler) const
{
    const auto& handlers = fWindowData->handlers;
    // Compares addresses only, so it may be asked about a handler that no longer exists.
    return std::find(handlers.begin(), handlers.end(), handler) != handlers.end();
}
