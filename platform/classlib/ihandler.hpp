// IHandler: takes events out of the event stream of the windows that it is
// attached to. A window holds a handler at most once; deleting a handler
// detaches it from every window, and destroying a window detaches its
// handlers.
#ifndef KOR_IHANDLER_HPP
#define KOR_IHANDLER_HPP

#include "icldefs.hpp"
#include "ievent.hpp"
#include "istring.hpp"

#include <vector>

class IWindow;

class ICL_API IHandler {
public:
    IHandler();
    virtual ~IHandler();

    virtual IString textForm() const;
    virtual IString debugText() const;
    virtual IHandler& enable(bool enable = true);
    virtual IHandler& disable();
    virtual IHandler& handleEventsFor(IWindow* window);
    virtual IHandler& stopHandlingEventsFor(IWindow* window);

    bool isEnabled() const { return fEnabled; }
    unsigned long windowCount() const { return static_cast<unsigned long>(fWindows.size()); }

protected:
    // True when the handler took the event; the window then answers the
    // event's result.
    virtual Boolean dispatchHandlerEvent(IEvent& event) = 0;
    virtual IEventReply defaultProcessing(IEvent& event);

private:
    IHandler(const IHandler&) = delete;
    IHandler& operator=(const IHandler&) = delete;
    friend struct IWindowData;
    bool fEnabled;
    std::vector<IWindow*> fWindows;
};

#endif
