// The help-request handler and the help key road, and the requests that
// wait on a frame window's answer.
#include "helprequest.hpp"
#include "framelookup.hpp"
#include "ihelptbl.hpp"

#include "classlib/imenu.hpp"

#include <new>

#include "helpengine/korhelp1.hpp"

IHelpRequestScope::IHelpRequestScope(IHTMLHelpWindowData& helpWindowData)
    : fHelpWindowData(&helpWindowData), fOuter(helpWindowData.openRequests)
{
    helpWindowData.openRequests = this;
}

IHelpRequestScope::~IHelpRequestScope()
{
    if (fHelpWindowData)
        fHelpWindowData->openRequests = fOuter;
}

bool IHelpRequestScope::ask(IWindow& frame, unsigned long eventId, const IEventData& parameter1,
                            const IEventData& parameter2, IEventReply& reply)
{
    bool frameStillThere = askFrame(frame, eventId, parameter1, parameter2, reply);
    return fHelpWindowData != 0 && frameStillThere;
}

void IHelpRequestScope::helpWindowEnds(IHTMLHelpWindowData& helpWindowData)
{
    for (IHelpRequestScope* request = helpWindowData.openRequests; request != 0; request = request->fOuter)
        request->fHelpWindowData = 0;
    helpWindowData.openRequests = 0;
}

IHTMLHelpHandler::IHTMLHelpHandler(IHTMLHelpWindow* helpWindow, IHTMLHelpWindowData* helpWindowData)
    : servedHelpWindow(helpWindow), helpWindowData(helpWindowData)
{
}

IHTMLHelpHandler::~IHTMLHelpHandler() = default;

Boolean IHTMLHelpHandler::dispatchHandlerEvent(IEvent& event)
{
    if (event.eventId() == WM_HELP)
        return handleHelpRequest(event);
    if (event.eventId() == helpWindowQuery) {
        event.setResult(IEventData(static_cast<const void*>(servedHelpWindow)));
        return true;
    }
    return false;
}

namespace {

// The id of a window read from its handle: the child id of a child window,
// else the id word that the class library keeps in its extra bytes.
unsigned long windowIdOf(HWND window)
{
    if (window == 0)
        return 0;
    LONG style = GetWindowLongA(window, GWL_STYLE);
    return static_cast<unsigned long>(
        (style & WS_CHILD) ? GetWindowLongA(window, GWL_ID) : GetWindowLongA(window, IWindow::idWordIndex));
}

}  // namespace

// The help key: the panel of the item that asked, from its own help id, the
// nearest window above it, the help table, or the frame window itself.
Boolean IHTMLHelpHandler::handleHelpRequest(IEvent& event)
{
    const HELPINFO* request = static_cast<const HELPINFO*>(event.parameter2().asPointer());
    if (request == 0)
        return false;  // a help event without its record asks for nothing we can find
    unsigned short panelId = static_cast<unsigned short>(request->dwContextId & 0xFFFF);
    unsigned short controlId = static_cast<unsigned short>(request->iCtrlId & 0xFFFF);
    unsigned short windowId = 0;
    unsigned short kind = clientChildRequest;
    HWND target = static_cast<HWND>(request->hItemHandle);

    if (request->iContextType == HELPINFO_MENUITEM) {
        kind = menuRequest;
        if (panelId == 0) {
            IMenu* menu = new (std::nothrow) IMenu(IMenuHandle(static_cast<HMENU>(request->hItemHandle)));
            if (menu) {
                panelId = static_cast<unsigned short>(menu->helpId(controlId) & 0xFFFF);
                delete menu;
            }
        }
        target = event.handle();
    } else if (panelId == 0 && target != 0) {
        HWND desktop = GetDesktopWindow();
        HWND current = target;
        while (panelId == 0 && current != 0) {
            panelId = static_cast<unsigned short>(GetWindowContextHelpId(current) & 0xFFFF);
            HWND next = GetParent(current);
            if (next == 0 || next == desktop)
                next = GetWindow(current, GW_OWNER);
            current = next;
        }
    }

    // The frame window may delete the help window, and with it this
    // handler, while it answers: from then on the road reads locals, and
    // the record only once the request says that it is still there.
    IHTMLHelpWindowData& data = *helpWindowData;
    IHTMLHelpWindow* helpWindow = servedHelpWindow;
    if (panelId == 0) {
        IWindow* frame = findFrameWindow(target, data.activeWindowHandle);
        if (frame == 0)
            return false;
        if (IHtmlHelpTable* helpTable = data.helpTable) {
            windowId = frame->id();
            panelId = helpTable->panelForControl(controlId, windowId);
        }
        if (panelId == 0 || panelId == noHelpPanel) {
            if ((windowIdOf(GetParent(target)) & 0xFFFF) != clientWindowId)
                kind = windowRequest;
            IHelpRequestScope request(data);
            IEventReply answer;
            bool stillThere = request.ask(*frame, helpRequestQuery, IEventData(static_cast<unsigned long>(kind)),
                                          IEventData(windowId, controlId), answer);
            if (!stillThere || answer.asWord() != 0) {
                event.setResult(IEventData(1UL));
                return true;
            }
            // The frame may have replaced the table while it answered.
            IHtmlHelpTable* helpTable = data.helpTable;
            panelId = helpTable ? helpTable->panelForWindow(windowId) : 0;
            if (panelId == 0 || panelId == noHelpPanel) {
                event.setResult(IEventData(1UL));
                return true;
            }
        }
    }

    htmlHelpMgr.callXPV(displayPanelCommand, panelId, data.libraries, 0, helpWindow, controlId);
    event.setResult(IEventData(1UL));
    return true;
}
