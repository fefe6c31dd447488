// Construction and destruction of the help window, its associated and
// active frame windows, the members without effect for HTML help and the
// help-request handler.
#include "ihelpdat.hpp"
#include "iframelk.hpp"
#include "ihelptbl.hpp"

#include "classlib/imenu.hpp"

#include <new>

#include "helpengine/korhelp1.hpp"

namespace {

// Builds and destroys a help window over the HTML help engine and turns help events from frame
// windows into panel requests. The window owns a record, and the record leads to the handler, the
// help table and, where owned, the resource library. The handler must exist before a frame window
// can be associated. A help event then runs from dispatchHandlerEvent to handleHelpRequest, which
// looks for a panel id and passes it to the engine. Because a frame window may delete the help
// window while answering, open requests are chained in the record and told when it ends.
const char sourceFile[] = "..\\ihelp1";

// A constructor that raises leaves no help window behind: what it had made
// is deleted again, and deleting the handler detaches it from the frame
// windows it was attached to.
class ConstructionGuard {
public:
    explicit ConstructionGuard(IHTMLHelpWindowData* record) : fRecord(record) {}
    ~ConstructionGuard()
    {
        // Null once complete() has run: the record then belongs to the finished help window.
        if (fRecord == 0)
            return;
        // The record goes last because the other two pointers are read from it. Its own destructor
        // frees an owned resource library. Members not yet made are still null, and deleting null
        // does nothing.
        delete fRecord->winHelpHandler;
        delete fRecord->helpTable;
        delete fRecord;
    }
    // The last statement of each constructor. The language runs no IHTMLHelpWindow destructor for
    // a constructor that raises, so until this call the guard alone frees the record.
    void complete() { fRecord = 0; }

private:
    IHTMLHelpWindowData* fRecord;
};

}  // namespace

IHTMLHelpWindow::IHTMLHelpWindow(IFrameWindow* associatedWindow, const Style&)
    : fHelpWindowData(new IHTMLHelpWindowData)
{
    ConstructionGuard guard(fHelpWindowData);
    htmlHelpMgr.initLog(0);
    fHelpWindowData->xpvMode = 1;
    // A failed allocation gives null here instead of raising. setAssociatedWindow checks for that
    // null before it uses the handler.
    fHelpWindowData->winHelpHandler = new (std::nothrow) IHTMLHelpHandler(this, fHelpWindowData);
    if (associatedWindow)
        IHTMLHelpWindow::setAssociatedWindow(associatedWindow);
    guard.complete();
}

IHTMLHelpWindow::IHTMLHelpWindow(const IResourceId& helpTableId, IFrameWindow* associatedWindow, const Style&)
    : fHelpWindowData(new IHTMLHelpWindowData)
{
    ConstructionGuard guard(fHelpWindowData);
    // Unlike the constructor above, this one requires a frame window. The check comes before the
    // handler is made, so a raise here leaves just the record to delete.
    if (associatedWindow == 0)
        IException::assertParameter(
            "associatedWindow!=0",
            IExceptionLocation(sourceFile, "IHTMLHelpWindow::IHTMLHelpWindow(const IResourceId&,IFrameWindow*,const Style&)",
                               151));
    htmlHelpMgr.initLog(0);
    fHelpWindowData->xpvMode = 1;
    fHelpWindowData->winHelpHandler = new (std::nothrow) IHTMLHelpHandler(this, fHelpWindowData);
    IHTMLHelpWindow::setAssociatedWindow(associatedWindow);
    // Resource id 0 means no help table, and the pointer stays null.
    if (helpTableId.id() != 0)
        fHelpWindowData->helpTable = new IHtmlHelpTable(helpTableId);
    guard.complete();
}

IHTMLHelpWindow::IHTMLHelpWindow(const Settings& settings, IFrameWindow* associatedWindow, const Style&)
    : fHelpWindowData(new IHTMLHelpWindowData)
{
    ConstructionGuard guard(fHelpWindowData);
    htmlHelpMgr.initLog(0);
    if (!settings.helpResLibrary.isEmpty()) {
        fHelpWindowData->helpResourceLibrary = new IDynamicLinkLibrary(settings.helpResLibrary);
        // Marks the library as ours to delete. In the other branch the application's own library
        // is borrowed, and the flag keeps the 0 from the record's constructor.
        fHelpWindowData->ownsResourceLibrary = 1;
    } else {
        fHelpWindowData->helpResourceLibrary = &ICurrentApplication::current().userResourceLibrary();
    }
    fHelpWindowData->libraries = settings.libraries;
    fHelpWindowData->xpvMode = 1;
    fHelpWindowData->winHelpHandler = new (std::nothrow) IHTMLHelpHandler(this, fHelpWindowData);
    if (associatedWindow)
        IHTMLHelpWindow::setAssociatedWindow(associatedWindow);
    if (settings.usingHelpPanel != 0)
        IHTMLHelpWindow::setUsingHelp(settings.usingHelpPanel);
    // Has to follow the choice of library above, since the table is loaded from
    // helpResourceLibrary, be it owned or borrowed.
    if (settings.helpTableId != 0)
        fHelpWindowData->helpTable =
            new IHtmlHelpTable(IResourceId(settings.helpTableId, *fHelpWindowData->helpResourceLibrary));
    guard.complete();
}

IHTMLHelpWindow::IHTMLHelpWindow(const IWindowHandle& helpWindowHandle) : fHelpWindowData(new IHTMLHelpWindowData)
{
    ConstructionGuard guard(fHelpWindowData);
    if (!helpWindowHandle.isValid())
        IException::assertParameter("helpWindowHandle!=0",
                                    IExceptionLocation(sourceFile, "IHTMLHelpWindow::IHTMLHelpWindow(const IWindowHandle&)", 269));
    htmlHelpMgr.initLog(0);
    fHelpWindowData->xpvMode = 1;
    setAutoDestroyWindow(false);
    fHelpWindowData->winHelpHandler = new (std::nothrow) IHTMLHelpHandler(this, fHelpWindowData);
    guard.complete();
}

IHTMLHelpWindow::~IHTMLHelpWindow()
{
    shutdownNotification();
    // The help window ends whatever the engine makes of it: an exception
    // here has no one to go to.
    try {
        htmlHelpMgr.destroyHelpInstance();
    } catch (...) {
    }
    if (fHelpWindowData) {
        // Must come before the deletions. A handleHelpRequest of this very handler may still be
        // waiting further up the call stack, and its scope has to learn that the record is going
        // before it looks at it again.
        IHelpRequestScope::helpWindowEnds(*fHelpWindowData);
        delete fHelpWindowData->winHelpHandler;
        fHelpWindowData->winHelpHandler = 0;
        delete fHelpWindowData->helpTable;
        fHelpWindowData->helpTable = 0;
    }
    // Frees the resource library too, if the record owns it.
    delete fHelpWindowData;
}

// Every pointer starts as null, so the guard and the window's destructor can delete the members
// however far construction came.
IHTMLHelpWindowData::IHTMLHelpWindowData()
    : helpResourceLibrary(0),
      libraries(""),
      xpvMode(1),
      ownsResourceLibrary(0),
      activeWindowHandle(),
      winHelpHandler(0),
      helpTable(0),
      usingHelpPanel(0),
      openRequests(0)
{
}

IHelpRequestScope::IHelpRequestScope(IHTMLHelpWindowData& helpWindowData)
    : fHelpWindowData(&helpWindowData), fOuter(helpWindowData.openRequests)
{
    // Puts this request at the head of the chain. A request that starts while another waits keeps
    // the waiting one in fOuter.
    helpWindowData.openRequests = this;
}

IHelpRequestScope::~IHelpRequestScope()
{
    // Takes the request off the chain again. This relies on scopes ending in the reverse order of
    // their start, as local variables do. After helpWindowEnds the pointer is null and the deleted
    // record is left alone.
    if (fHelpWindowData)
        fHelpWindowData->openRequests = fOuter;
}

bool IHelpRequestScope::ask(IWindow& frame, unsigned long eventId, const IEventData& parameter1,
                            const IEventData& parameter2, IEventReply& reply)
{
    // The handle is read before the event is sent, because the frame window may be gone afterwards
    // and could not be asked for it.
    IWindowHandle frameHandle = frame.handle();
    reply = frame.sendEvent(eventId, parameter1, parameter2);
    // The event may have run helpWindowEnds, which sets fHelpWindowData to null in this object.
    // The frame window is then checked by its remembered address and handle, without calling a
    // member of it.
    return fHelpWindowData != 0 && isWindowObjectOf(&frame, frameHandle);
}

void IHelpRequestScope::helpWindowEnds(IHTMLHelpWindowData& helpWindowData)
{
    // Walks from the innermost request outwards. With request B started inside request A, the
    // chain is B, then A; both lose their record, so both return from ask with false.
    for (IHelpRequestScope* request = helpWindowData.openRequests; request != 0; request = request->fOuter)
        request->fHelpWindowData = 0;
    helpWindowData.openRequests = 0;
}

IHTMLHelpWindowData::~IHTMLHelpWindowData()
{
    // A borrowed application library must outlive the help window and is not deleted. The handler
    // and the table are not freed here either: the window's destructor or the construction guard
    // does that first.
    if (ownsResourceLibrary && helpResourceLibrary)
        delete helpResourceLibrary;
}

IHTMLHelpWindow& IHTMLHelpWindow::setAssociatedWindow(IFrameWindow* associatedWindow)
{
    const char* function = "IHTMLHelpWindow::setAssociatedWindow(IFrameWindow*)";
    if (associatedWindow == 0)
        IException::assertParameter("associatedWindow != 0", IExceptionLocation(sourceFile, function, 617));
    if (fHelpWindowData->winHelpHandler == 0)
        IException::assertParameter("fHelpWindowData->winHelpHandler != 0",
                                    IExceptionLocation(sourceFile, function, 618));
    // Adds the frame window to those the handler listens to. Frame windows from earlier calls are
    // not detached here.
    fHelpWindowData->winHelpHandler->handleEventsFor(associatedWindow);
    return *this;
}

// The old table goes before the new one loads: a failed load leaves the
// window without a table.
IHTMLHelpWindow& IHTMLHelpWindow::setHelpTable(const IResourceId& helpTableId)
{
    delete fHelpWindowData->helpTable;
    // Cleared before the load, so that a load that raises leaves no pointer to the deleted table
    // for the destructor to delete a second time.
    fHelpWindowData->helpTable = 0;
    if (helpTableId.id() != 0)
        fHelpWindowData->helpTable = new IHtmlHelpTable(helpTableId);
    return *this;
}

IHTMLHelpWindow& IHTMLHelpWindow::setActiveWindow(IFrameWindow* activeWindow, IFrameWindow*)
{
    // Keeps the handle rather than the object's address. Null clears the active window. The handle
    // later helps handleHelpRequest to find the frame window.
    fHelpWindowData->activeWindowHandle = activeWindow ? activeWindow->handle() : IWindowHandle();
    return *this;
}

int IHTMLHelpWindow::isXPVCompatible() const { return fHelpWindowData->xpvMode; }

// HTML help has no window of its own to move, size, show or title: these
// members keep the class library's interface and change nothing.
IHTMLHelpWindow& IHTMLHelpWindow::moveTo(const IPoint&) { return *this; }
IHTMLHelpWindow& IHTMLHelpWindow::sizeTo(const ISize&) { return *this; }
IHTMLHelpWindow& IHTMLHelpWindow::moveSizeTo(const IRectangle&) { return *this; }
IHTMLHelpWindow& IHTMLHelpWindow::show(int) { return *this; }
IHTMLHelpWindow& IHTMLHelpWindow::hide() { return *this; }
IHTMLHelpWindow& IHTMLHelpWindow::setTitle(const char*) { return *this; }
IHTMLHelpWindow& IHTMLHelpWindow::setTitle(const IResourceId&) { return *this; }
IHTMLHelpWindow& IHTMLHelpWindow::hidePanelIds() { return *this; }
IHTMLHelpWindow& IHTMLHelpWindow::showPanelIds(int) { return *this; }

IWindowHandle IHTMLHelpWindow::handle() const { return IWindowHandle(); }

// A numbered event to the help window is a command to the help engine.
IEventReply IHTMLHelpWindow::sendEvent(unsigned long eventId, const IEventData& parameter1,
                                       const IEventData& parameter2) const
{
    // Only the low 16 bits of the event id name the command: 0x10647 is sent as 0x0647. The first
    // parameter and the answer are cut to 32 bits, and the second parameter is passed on as a
    // character pointer.
    unsigned long answer =
        htmlHelpMgr.callXPV(static_cast<unsigned short>(eventId & 0xFFFF),
                            static_cast<std::uint32_t>(parameter1.asUnsignedLong()),
                            static_cast<char*>(parameter2.asPointer()), 0, 0, 0);
    return IEventReply(IEventData(static_cast<unsigned long>(static_cast<std::uint32_t>(answer))));
}

// This overload and the next go to the base class and not to the engine.
IEventReply IHTMLHelpWindow::sendEvent(const IEvent& event) const { return IWindow::sendEvent(event); }

IEventReply IHTMLHelpWindow::sendEvent(IWindow::EventType eventType, const IEventData& parameter1,
                                       const IEventData& parameter2) const
{
    return IWindow::sendEvent(eventType, parameter1, parameter2);
}
IWindowHandle IHTMLHelpWindow::indexWindow() const { return IWindowHandle(); }
IWindowHandle IHTMLHelpWindow::contentsWindow() const { return IWindowHandle(); }
IWindowHandle IHTMLHelpWindow::searchListWindow() const { return IWindowHandle(); }
IWindowHandle IHTMLHelpWindow::viewedPagesWindow() const { return IWindowHandle(); }
IWindowHandle IHTMLHelpWindow::communicationWindow() const { return IWindowHandle(); }
IWindowHandle IHTMLHelpWindow::coverPageWindow() const { return IWindowHandle(); }

// Zero until the library's entry gives them their values.
IHTMLHelpWindow::Style IHTMLHelpWindow::noStyle;
IHTMLHelpWindow::Style IHTMLHelpWindow::classDefaultStyle;
IHTMLHelpWindow::Style IHTMLHelpWindow::xpvCompatible;
IHTMLHelpWindow::Style IHTMLHelpWindow::currentDefaultStyle;

void initializeStyles()
{
    IHTMLHelpWindow::noStyle = IHTMLHelpWindow::Style(0, 0);
    IHTMLHelpWindow::classDefaultStyle = IHTMLHelpWindow::Style(0, 0);
    IHTMLHelpWindow::xpvCompatible = IHTMLHelpWindow::Style(1, 0);
    // Comes after xpvCompatible has its value, since it copies it; earlier it would copy the zero
    // style.
    IHTMLHelpWindow::currentDefaultStyle = IHTMLHelpWindow::xpvCompatible;
}

IHTMLHelpWindow::Style IHTMLHelpWindow::defaultStyle() { return currentDefaultStyle; }

void IHTMLHelpWindow::setDefaultStyle(const Style& style) { currentDefaultStyle = style; }

// Both pointers are borrowed. The help window deletes the handler before the record, so the
// handler does not outlive what it points to.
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
        // The sender of the query gets the help window's address as the event's result.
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
    // Covers a window without a parent: id 0 differs from clientWindowId, so such a request is
    // classed as a window request.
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
    // Panel ids have 16 bits here. A context id of 0x10005 becomes panel 5, and 0x10000 becomes 0,
    // which counts as no id.
    unsigned short panelId = static_cast<unsigned short>(request->dwContextId & 0xFFFF);
    unsigned short controlId = static_cast<unsigned short>(request->iCtrlId & 0xFFFF);
    unsigned short windowId = 0;
    unsigned short kind = clientChildRequest;
    HWND target = static_cast<HWND>(request->hItemHandle);

    if (request->iContextType == HELPINFO_MENUITEM) {
        kind = menuRequest;
        if (panelId == 0) {
            // A temporary wrapper, used to read the help id of the chosen item. If it cannot be
            // allocated, panelId stays 0 and the search goes on with the frame window.
            IMenu* menu = new (std::nothrow) IMenu(IMenuHandle(static_cast<HMENU>(request->hItemHandle)));
            if (menu) {
                panelId = static_cast<unsigned short>(menu->helpId(controlId) & 0xFFFF);
                delete menu;
            }
        }
        // For a menu item hItemHandle is a menu and not a window, so the search for the frame
        // window starts at the window that received the event.
        target = event.handle();
    } else if (panelId == 0 && target != 0) {
        HWND desktop = GetDesktopWindow();
        HWND current = target;
        // Climbs until a window has a help id. For a button without one in a dialog with id 120,
        // the first pass reads 0, the second reads 120 and the loop ends. Where the parent is
        // missing or is the desktop, the owner is tried, and without an owner the climb stops.
        while (panelId == 0 && current != 0) {
            panelId = static_cast<unsigned short>(GetWindowContextHelpId(current) & 0xFFFF);
            HWND next = GetParent(current);
            if (next == 0 || next == desktop)
                next = GetWindow(current, GW_OWNER);
            current = next;
        }
    }

    // The frame window may delete the help window, and with it this
    // handler, while it answers: from then on only locals are read.
    IHTMLHelpWindowData& data = *helpWindowData;
    IHTMLHelpWindow* helpWindow = servedHelpWindow;
    if (panelId == 0) {
        IWindow* frame = findFrameWindow(target, data.activeWindowHandle);
        // With no frame window to ask, the event is left unhandled for others.
        if (frame == 0)
            return false;
        if (IHtmlHelpTable* helpTable = data.helpTable) {
            windowId = frame->id();
            panelId = helpTable->panelForControl(controlId, windowId);
        }
        // The table gave no usable panel for the control, so the frame window is asked before the
        // panel of the whole window is tried.
        if (panelId == 0 || panelId == noHelpPanel) {
            // A target whose parent has the id 0x8008 keeps its kind; with a parent of id 0x0101
            // the request becomes windowRequest.
            if ((windowIdOf(GetParent(target)) & 0xFFFF) != clientWindowId)
                kind = windowRequest;
            // Must be on the chain before the query goes out, or the help window's destructor
            // could not reach this request.
            IHelpRequestScope request(data);
            IEventReply answer;
            bool stillThere = request.ask(*frame, helpRequestQuery, IEventData(static_cast<unsigned long>(kind)),
                                          IEventData(windowId, controlId), answer);
            // stillThere is tested first: when it is false, neither the record nor this handler
            // may be read again. A nonzero answer means that the frame window dealt with the
            // request itself, so no panel is shown.
            if (!stillThere || answer.asWord() != 0) {
                event.setResult(IEventData(1UL));
                return true;
            }
            // The frame may have replaced the table while it answered.
            IHtmlHelpTable* helpTable = data.helpTable;
            // Last resort, the panel of the whole window.
            panelId = helpTable ? helpTable->panelForWindow(windowId) : 0;
            if (panelId == 0 || panelId == noHelpPanel) {
                // No panel was found, yet the event counts as handled, and the engine is not
                // called.
                event.setResult(IEventData(1UL));
                return true;
            }
        }
    }

    // Reached when a panel id was found without asking the frame window, or when ask confirmed
    // that the help window still exists, so data and helpWindow are valid here.
    htmlHelpMgr.callXPV(displayPanelCommand, panelId, data.libraries, 0, helpWindow, controlId);
    event.setResult(IEventData(1UL));
    return true;
}
