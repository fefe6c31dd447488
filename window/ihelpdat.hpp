// The private record of a help window and its help-request handler.
#ifndef KOR_IHELPDAT_HPP
#define KOR_IHELPDAT_HPP

#include "ihtmlhlp.hpp"

#include "classlib/iexcept.hpp"
#include "classlib/ihandler.hpp"
#include "classlib/ireslib.hpp"
#include "classlib/istring.hpp"

#include <cstdint>

class IHtmlHelpTable;
class IHTMLHelpHandler;
class IHelpRequestScope;

struct IHTMLHelpWindowData {
    IHTMLHelpWindowData();
    ~IHTMLHelpWindowData();

    IResourceLibrary* helpResourceLibrary;
    IString libraries;
    std::int32_t xpvMode;
    std::int32_t ownsResourceLibrary;
    IWindowHandle activeWindowHandle;
    IHTMLHelpHandler* winHelpHandler;
    IHtmlHelpTable* helpTable;
    std::uint32_t usingHelpPanel;

    // The help window's requests that wait on a frame window's answer, the
    // innermost first.
    IHelpRequestScope* openRequests;

private:
    IHTMLHelpWindowData(const IHTMLHelpWindowData&) = delete;
    IHTMLHelpWindowData& operator=(const IHTMLHelpWindowData&) = delete;
};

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

// Gives the default styles their values; the library's entry runs it once
// at load.
void initializeStyles();

// Events between the help window and the application's frame windows.
enum : unsigned long {
    helpWindowQuery = 0xFFC9,
    helpRequestQuery = 0xFFCC,
    keysHelpQuery = 0x630,
    helpPanelMissing = 0x647
};

// The kinds of help request that the help-request query tells the frame.
enum : unsigned short {
    clientChildRequest = 0xFFFF,
    windowRequest = 0xFFFE,
    menuRequest = 0xFFFD,
    clientWindowId = 0x8008
};

#endif
