// The private record of a help window, and the events between a help
// window and the application's frame windows.
#ifndef KOR_HELPWINDOWDATA_HPP
#define KOR_HELPWINDOWDATA_HPP

#include "ihtmlhlp.hpp"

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

#endif
