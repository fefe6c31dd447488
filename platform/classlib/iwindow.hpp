// IWindow: the class library's window object. A window object is registered
// for its window's handle and receives the window's messages by subclassing
// its window procedure; it offers each message to its handlers.
#ifndef KOR_IWINDOW_HPP
#define KOR_IWINDOW_HPP

#include "icldefs.hpp"
#include "ievent.hpp"
#include "igeometry.hpp"
#include "ihandle.hpp"
#include "ivbase.hpp"

class IHandler;
class IWindow;
struct IWindowData;

// Told when a window's notification is shut down and it drops its observers.
class ICL_API IObserver {
public:
    virtual ~IObserver();
    virtual void observerDropped(const IWindow& notifier);
};

class ICL_API IWindow : public IVBase {
public:
    enum EventType { command, systemCommand, help };

    // A window object without a window.
    IWindow();
    // A window object for an existing window, which it subclasses.
    explicit IWindow(const IWindowHandle& windowHandle);
    ~IWindow() override;

    virtual IWindow& moveTo(const IPoint& position);
    virtual IWindow& sizeTo(const ISize& size);
    virtual IWindow& moveSizeTo(const IRectangle& rectangle);
    virtual IWindowHandle handle() const;
    virtual IEventReply sendEvent(unsigned long eventId, const IEventData& parameter1 = IEventData(),
                                  const IEventData& parameter2 = IEventData()) const;
    virtual IEventReply sendEvent(const IEvent& event) const;
    virtual IEventReply sendEvent(EventType eventType, const IEventData& parameter1 = IEventData(),
                                  const IEventData& parameter2 = IEventData()) const;
    virtual IWindow& show(int showWindow = 1);
    virtual IWindow& hide();

    // A frame window: its class is the class library's frame window class or
    // the window manager's dialog box class.
    virtual bool isFrameWindow() const;
    // The window's id: its child id, or for a top-level window the id word
    // that the class library keeps in the window's extra bytes.
    virtual unsigned short id() const;
    virtual unsigned long contextHelpId() const;
    virtual IWindow* parent() const;
    virtual IWindow* owner() const;
    // Shuts the window's notification down: its observers are dropped.
    virtual IWindow& shutdownNotification();

    IWindow& addObserver(IObserver& observer);
    IWindow& removeObserver(IObserver& observer);
    unsigned long observerCount() const;

    // Whether deleting the window object destroys its window.
    IWindow& setAutoDestroyWindow(bool destroy = true);
    bool isAutoDestroyWindow() const;

    // The owner that the class library records for a child window.
    IWindow& setOwner(IWindow* owner);

    // The window's own window procedure, as it was before subclassing.
    IEventReply defaultProcedure(IEvent& event);

    // The window object registered for a handle, among the windows of every
    // thread; null when there is none.
    static IWindow* windowWithHandle(const IWindowHandle& windowHandle);
    static IWindow* desktopWindow();

    // Exceptions that handlers raised inside the dispatch of this thread's
    // windows: how many, and the last one's name and text.
    static unsigned long dispatchErrorCount();
    static IString lastDispatchError();

    // The id word's place in the extra bytes of a top-level window.
    enum { idWordIndex = 8 };

    // The handlers of the window, in the order in which they see events.
    unsigned long handlerCount() const;
    bool hasHandler(const IHandler* handler) const;

protected:
    IWindow& startHandlingEventsFor(const IWindowHandle& windowHandle);

private:
    IWindow(const IWindow&) = delete;
    IWindow& operator=(const IWindow&) = delete;
    friend class IHandler;
    friend struct IWindowData;
    IWindowData* fWindowData;
};

#endif
