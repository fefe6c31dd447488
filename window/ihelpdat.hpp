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
