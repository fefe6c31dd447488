/*
 * Ties handlers to windows through IWindowData, which attaches and detaches the pair, while
 * enabling merely flips a flag and leaves the attachments alone.
 */
#include "ihandler.hpp"

#include "iexcept.hpp"

#include "iwinpriv.hpp"

IHandler::IHandler() : fEnabled(true) {}

IHandler::~IHandler()
{
    // Relies on detach removing the window from fWindows; the front is read anew each time because
    // the list shrinks during the loop.
    while (!fWindows.empty())
        IWindowData::detach(fWindows.front(), this);
}

IString IHandler::textForm() const { return IString(fEnabled ? "IHandler enabled" : "IHandler disabled"); }

IString IHandler::debugText() const
{
    return IString("IHandler: enabled=") + IString(fEnabled ? 1 : 0) + ", windows=" + IString(windowCount());
}

IHandler& IHandler::enable(bool enable)
{
    fEnabled = enable;
    return *this;
}

IHandler& IHandler::disable() { return enable(false); }

IHandler& IHandler::handleEventsFor(IWindow* window)
{
    if (window == 0)
        IException::assertParameter("window != 0",
                                    IExceptionLocation("ihandler.cpp", "IHandler::handleEventsFor(IWindow*)", __LINE__));
    IWindowData::attach(window, this);
    return *this;
}

// Null is ignored here, whereas handleEventsFor raises IInvalidParameter for it.
IHandler& IHandler::stopHandlingEventsFor(IWindow* window)
{
    if (window != 0)
        IWindowData::detach(window, this);
    return *this;
}

IEventReply IHandler::defaultProcessing(IEvent& event)
{
    // Without a window object there is no default procedure to run, so the result set so far is
    // the answer.
    return event.window() ? event.window()->defaultProcedure(event) : event.result();
}
