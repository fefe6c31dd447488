// The help-request handler that a help window attaches to its frame
// windows, and the requests that wait on a frame window's answer.
#ifndef KOR_HELPREQUEST_HPP
#define KOR_HELPREQUEST_HPP

#include "helpwindowdata.hpp"

#include "classlib/iexcept.hpp"
#include "classlib/ihandler.hpp"

// Listens to the frame windows of a help window: answers the help-window
// query with the help window and takes the window manager's help event.
class IHTMLHelpHandler : public IHandler {
public:
    IHTMLHelpHandler(IHTMLHelpWindow* helpWindow, IHTMLHelpWindowData* helpWindowData);
    ~IHTMLHelpHandler() override;

protected:
    Boolean dispatchHandlerEvent(IEvent& event) override;
    virtual Boolean handleHelpRequest(IEvent& event);

private:
    IHTMLHelpWindow* servedHelpWindow;
    IHTMLHelpWindowData* helpWindowData;
};

// One request of a help window while it runs. A frame window's answer to a
// query may delete the help window or the frame window itself; the request
// then sends nothing more and touches nothing of what is gone. The help
// window's destructor tells every open request that it is gone.
class IHelpRequestScope {
public:
    explicit IHelpRequestScope(IHTMLHelpWindowData& helpWindowData);
    ~IHelpRequestScope();

    // Sends a query to the frame window and answers whether both the help
    // window and the frame window are still there once it is answered.
    bool ask(IWindow& frame, unsigned long eventId, const IEventData& parameter1, const IEventData& parameter2,
             IEventReply& reply);

    static void helpWindowEnds(IHTMLHelpWindowData& helpWindowData);

private:
    IHelpRequestScope(const IHelpRequestScope&) = delete;
    IHelpRequestScope& operator=(const IHelpRequestScope&) = delete;
    IHTMLHelpWindowData* fHelpWindowData;  // null once the help window is gone
    IHelpRequestScope* fOuter;
};

// The kinds of help request that the help-request query tells the frame.
enum : unsigned short {
    clientChildRequest = 0xFFFF,
    windowRequest = 0xFFFE,
    menuRequest = 0xFFFD,
    clientWindowId = 0x8008
};

#endif
