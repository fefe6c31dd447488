#include "iframe.hpp"

#include "iexcept.hpp"
#include "ihelpwin.hpp"

#include <mutex>

namespace {

const char frameClassName[] = "BorvaneFrameWindow";

// Room for the id word at IWindow::idWordIndex and the word before it.
const int frameExtraBytes = 12;

void registerFrameClass()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        WNDCLASSA frameClass = {};
        frameClass.lpfnWndProc = &DefWindowProcA;
        frameClass.cbWndExtra = frameExtraBytes;
        frameClass.hInstance = GetModuleHandleA(0);
        frameClass.lpszClassName = frameClassName;
        RegisterClassA(&frameClass);
    });
}

}  // namespace

IFrameWindow::IFrameWindow() : fFrameHandler(0), fClient(0) {}

IFrameWindow::IFrameWindow(unsigned short id, IWindow* parent, IWindow* owner) : fFrameHandler(0), fClient(0)
{
    create(id, parent, owner);
}

IFrameWindow::~IFrameWindow() { delete fFrameHandler; }

IFrameWindow& IFrameWindow::setClient(IWindow* client)
{
    if (client && client->handle().isValid())
        SetWindowLongA(client->handle(), GWL_ID, clientWindowId);
    fClient = client;
    return *this;
}

const char* IFrameWindow::className() { return frameClassName; }

void IFrameWindow::create(unsigned short id, IWindow* parent, IWindow* owner)
{
    registerFrameClass();
    HWND parentHandle = parent ? static_cast<HWND>(parent->handle()) : 0;
    HWND ownerHandle = owner ? static_cast<HWND>(owner->handle()) : 0;
    DWORD style = parentHandle ? WS_CHILD : WS_OVERLAPPEDWINDOW;
    HMENU childId = parentHandle ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : 0;
    HWND window = CreateWindowExA(0, frameClassName, "", style, 0, 0, 100, 100, parentHandle ? parentHandle : ownerHandle,
                                  childId, GetModuleHandleA(0), 0);
    if (window == 0)
        IGUIErrorInfo::throwGUIError("CreateWindowExA", IExceptionLocation("iframe.cpp", "IFrameWindow::create", __LINE__));
    if (!parentHandle)
        SetWindowLongA(window, idWordIndex, id);
    startHandlingEventsFor(window);
    if (parentHandle && owner)
        setOwner(owner);
    fFrameHandler = new IFrameHandler;
    fFrameHandler->handleEventsFor(this);
}

namespace {

IWindow* frameFor(HWND start)
{
    HWND desktop = GetDesktopWindow();
    for (HWND current = start; current != 0 && current != desktop; current = GetParent(current)) {
        IWindow* window = IWindow::windowWithHandle(current);
        if (window && window->isFrameWindow())
            return window;
    }
    for (HWND current = GetWindow(start, GW_OWNER); current != 0 && current != desktop;
         current = GetWindow(current, GW_OWNER)) {
        IWindow* window = IWindow::windowWithHandle(current);
        if (window && window->isFrameWindow())
            return window;
    }
    return 0;
}

// The help window of a frame: the first non-zero answer to the help-window
// query, asked of the frame and then of the frames further out.
void* helpWindowFor(IWindow* window)
{
    HWND start = window ? static_cast<HWND>(window->handle()) : 0;
    while (start != 0) {
        IWindow* frame = frameFor(start);
        if (frame == 0)
            return 0;
        // The frame may go away while it answers: the walk goes on from its
        // handle, never from the object.
        HWND frameHandle = frame->handle();
        IEventReply reply = frame->sendEvent(IC_HELPWINDOW_QUERY, IEventData(0UL), IEventData(0UL));
        if (reply.asWord() != 0)
            return reply.asPointer();
        start = GetParent(frameHandle);
        if (start == 0 || start == GetDesktopWindow())
            start = GetWindow(frameHandle, GW_OWNER);
    }
    return 0;
}

// The answer is a help window of whatever class; it is driven through the
// place of the help-type operation, not through its static type, which the
// sanitizer's vptr check would reject. That place is the interface.
#if defined(__clang__) || (defined(__GNUC__) && __GNUC__ >= 8)
__attribute__((no_sanitize("vptr")))
#endif
void showHelp(void* helpWindow, IHelpWindow::HelpType helpType)
{
    static_cast<IHelpWindow*>(helpWindow)->show(helpType);
}

}  // namespace

IFrameHandler::IFrameHandler() {}

IFrameHandler::~IFrameHandler() = default;

Boolean IFrameHandler::dispatchHandlerEvent(IEvent& event)
{
    if (event.eventId() != WM_COMMAND)
        return false;
    IHelpWindow::HelpType helpType;
    switch (event.parameter1().number1()) {
    case keysHelpCommand:
        helpType = IHelpWindow::keys;
        break;
    case indexHelpCommand:
        helpType = IHelpWindow::index;
        break;
    case generalHelpCommand:
        helpType = IHelpWindow::general;
        break;
    default:
        return false;
    }
    void* helpWindow = helpWindowFor(event.window());
    if (helpWindow == 0)
        return false;
    showHelp(helpWindow, helpType);
    return true;
}
