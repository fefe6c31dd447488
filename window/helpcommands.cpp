// The help window's direct help commands: its help libraries, panels by
// resource id, keywords, URLs, numbered commands, and help by type.
#include "framelookup.hpp"
#include "helprequest.hpp"
#include "ihelptbl.hpp"

#include "helpengine/korhelp1.hpp"

namespace {
// Turns the help window's commands into calls on the shared engine object htmlHelpMgr. Library
// list, using-help panel, help table and active window come from fHelpWindowData, where
// addLibraries and setUsingHelp store their values. Help by type may first need a frame window,
// which supplies the window id and, through the table, its context help id or its own answer, the
// panel number. Panel, keyword and URL requests without a usable argument return quietly.
const char sourceFile[] = "..\\ihelp0";
}

// The libraries found replace the stored list; nothing is appended. The list is stored before its
// length is tested, so it is empty when the exception arrives.
IHTMLHelpWindow& IHTMLHelpWindow::addLibraries(const char* libraries)
{
    {
        RString found = FindLibrary(libraries);
        IString list(static_cast<char*>(found));
        fHelpWindowData->libraries = list;
    }
    if (fHelpWindowData->libraries.length() == 0)
        ICLibErrorInfo::throwLibraryError(IC_MSG_NO_HELP_LIBRARIES,
                                          IExceptionLocation(sourceFile, "IHTMLHelpWindow::addLibraries(const char*)", 205),
                                          IErrorInfo::invalidRequest, IException::recoverable);
    return *this;
}

// Zero switches help on using help off, as show then makes no call for it.
IHTMLHelpWindow& IHTMLHelpWindow::setUsingHelp(unsigned long panelId)
{
    fHelpWindowData->usingHelpPanel = static_cast<std::uint32_t>(panelId);
    return *this;
}

IHTMLHelpWindow& IHTMLHelpWindow::show(HelpType helpType)
{
    IHTMLHelpWindowData& data = *fHelpWindowData;
    switch (static_cast<unsigned char>(helpType)) {
    case generalHelp: {
        // With no focus window the start handle is null, and only the active window can still
        // supply a frame.
        IWindow* frame = findFrameWindow(GetFocus(), data.activeWindowHandle);
        if (frame == 0)
            break;
        unsigned short windowId = frame->id();
        // With a table the table alone decides; the context help id counts
        // only for a window without one.
        std::uint32_t panelId = data.helpTable ? data.helpTable->panelForWindow(windowId)
                                               : static_cast<std::uint32_t>(frame->contextHelpId());
        // Both values mean that there is no panel. The frame is told which one it was and the
        // engine is not called. A table that gives 500 for window id 1 leads to a call with 500
        // and 1.
        if (panelId == 0xFFFF || panelId == 0) {
            frame->sendEvent(helpPanelMissing, IEventData(static_cast<unsigned long>(panelId)), IEventData(0UL));
            break;
        }
        htmlHelpMgr.callXPV(displayPanelCommand, panelId, data.libraries, 0, this, windowId);
        break;
    }
    case keysHelp: {
        IWindow* frame = findFrameWindow(GetFocus(), data.activeWindowHandle);
        if (frame == 0)
            break;
        // The frame window may delete the help window, or itself, while it
        // answers; the request then ends there.
        IHelpRequestScope request(data);
        IEventReply answer;
        if (!request.ask(*frame, keysHelpQuery, IEventData(0UL), IEventData(0UL), answer))
            break;
        std::uint32_t panelId = static_cast<std::uint32_t>(answer.asUnsignedLong());
        // Zero means that the frame named no panel. Unlike general help, this sends no further
        // event to it.
        if (panelId == 0)
            break;
        // The frame's id may be read here because ask has confirmed that the frame is still there.
        htmlHelpMgr.callXPV(displayPanelCommand, panelId, data.libraries, 0, this, frame->id());
        break;
    }
    case usingHelpType:
        if (data.usingHelpPanel != 0)
            htmlHelpMgr.callXPV(displayPanelCommand, data.usingHelpPanel, data.libraries, 0, this, 0);
        break;
    default:
        // Index and contents help have no HTML help counterpart.
        break;
    }
    return *this;
}

IHTMLHelpWindow& IHTMLHelpWindow::show(const IResourceId& panelId)
{
    if (panelId.id() == 0)
        return *this;
    htmlHelpMgr.callXPV(displayPanelCommand, panelId.id(), fHelpWindowData->libraries, 0, this, 0);
    return *this;
}

IHTMLHelpWindow& IHTMLHelpWindow::show(const IResourceId& panelId, const char* library)
{
    // A null library ends the request; it does not fall back to the stored list as showAlpha does.
    if (panelId.id() == 0 || library == 0)
        return *this;
    // Serves this one call and leaves the stored list alone. It has to live until the engine call
    // returns.
    RString found = FindLibrary(library);
    htmlHelpMgr.callXPV(displayPanelCommand, panelId.id(), found, 0, this, 0);
    return *this;
}

IHTMLHelpWindow& IHTMLHelpWindow::showAlpha(char* keyword, const char* library)
{
    if (keyword == 0)
        return *this;
    if (library != 0) {
        RString found = FindLibrary(library);
        htmlHelpMgr.callXPV(keywordSearchCommand, 0, found, keyword, this, 0);
    } else {
        htmlHelpMgr.callXPV(keywordSearchCommand, 0, fHelpWindowData->libraries, keyword, this, 0);
    }
    return *this;
}

IHTMLHelpWindow& IHTMLHelpWindow::show(const char* url)
{
    if (url != 0)
        htmlHelpMgr.loadUrlChoose(url, 1);
    return *this;
}

// A numbered event to the help window is a command to the help engine.
IEventReply IHTMLHelpWindow::sendEvent(unsigned long eventId, const IEventData& parameter1,
                                       const IEventData& parameter2) const
{
    // The command is the low 16 bits of the event number, so 0x1000A becomes 0x000A. The second
    // parameter is passed on as a character pointer and must be one or null. Neither the stored
    // libraries nor this window go along.
    unsigned long answer =
        htmlHelpMgr.callXPV(static_cast<unsigned short>(eventId & 0xFFFF),
                            static_cast<std::uint32_t>(parameter1.asUnsignedLong()),
                            static_cast<char*>(parameter2.asPointer()), 0, 0, 0);
    return IEventReply(IEventData(static_cast<unsigned long>(static_cast<std::uint32_t>(answer))));
}

// This form and the next go to the base class. Without them here, the numbered form would hide the
// base class's forms of the same name.
IEventReply IHTMLHelpWindow::sendEvent(const IEvent& event) const { return IWindow::sendEvent(event); }

IEventReply IHTMLHelpWindow::sendEvent(IWindow::EventType eventType, const IEventData& parameter1,
                                       const IEventData& parameter2) const
{
    return IWindow::sendEvent(eventType, parameter1, parameter2);
}
