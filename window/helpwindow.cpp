// The help window's life: its construction and destruction, its associated
// and active frame windows, its help table, the members without effect for
// HTML help and the window queries.
#include "helprequest.hpp"
#include "ihelptbl.hpp"

#include "helpengine/korhelp1.hpp"

#include <new>

namespace {

const char sourceFile[] = "..\\ihelp1";

// A constructor that raises leaves no help window behind: what it had made
// is deleted again, and deleting the handler detaches it from the frame
// windows it was attached to.
class ConstructionGuard {
public:
    explicit ConstructionGuard(IHTMLHelpWindowData* record) : fRecord(record) {}
    // Does nothing after complete(). Otherwise it frees the record, which would leak, because C++
    // runs no destructor for an object whose constructor raised. The handler goes first since it
    // points to the record; the record goes last and releases a resource library it owns. Parts
    // not yet made are null, and deleting null has no effect.
    ~ConstructionGuard()
    {
        if (fRecord == 0)
            return;
        delete fRecord->winHelpHandler;
        delete fRecord->helpTable;
        delete fRecord;
    }
    // Has to be the last step of a constructor: whatever raises after it is no longer cleaned up.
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
    // Running out of memory gives a null handler here, not an exception. setAssociatedWindow
    // checks for that, at once if a frame window was given, else when it is next called.
    fHelpWindowData->winHelpHandler = new (std::nothrow) IHTMLHelpHandler(this, fHelpWindowData);
    if (associatedWindow)
        IHTMLHelpWindow::setAssociatedWindow(associatedWindow);
    guard.complete();
}

IHTMLHelpWindow::IHTMLHelpWindow(const IResourceId& helpTableId, IFrameWindow* associatedWindow, const Style&)
    : fHelpWindowData(new IHTMLHelpWindowData)
{
    ConstructionGuard guard(fHelpWindowData);
    // A frame window is required here, while the constructors without a table id or with settings
    // accept null and leave attaching for later.
    if (associatedWindow == 0)
        IException::assertParameter(
            "associatedWindow!=0",
            IExceptionLocation(sourceFile, "IHTMLHelpWindow::IHTMLHelpWindow(const IResourceId&,IFrameWindow*,const Style&)",
                               151));
    htmlHelpMgr.initLog(0);
    fHelpWindowData->xpvMode = 1;
    fHelpWindowData->winHelpHandler = new (std::nothrow) IHTMLHelpHandler(this, fHelpWindowData);
    IHTMLHelpWindow::setAssociatedWindow(associatedWindow);
    // Id 0 leaves the table null; general help then goes by the frame window's context help id.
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
        // A named library belongs to the record. The ownership flag follows the load, so a load
        // that raises leaves nothing to delete. Without a name the application's library is
        // borrowed, and the flag stays 0 so that the record never deletes it.
        fHelpWindowData->helpResourceLibrary = new IDynamicLinkLibrary(settings.helpResLibrary);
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
    // The settings hold a bare number, which becomes a resource id only together with the library
    // chosen above, so that choice has to come first.
    if (settings.helpTableId != 0)
        fHelpWindowData->helpTable =
            new IHtmlHelpTable(IResourceId(settings.helpTableId, *fHelpWindowData->helpResourceLibrary));
    guard.complete();
}

// The handle is checked but not kept, and no frame window is attached: the handler serves none
// until setAssociatedWindow is called.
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
        // Comes before the deletions: it clears the record pointer in each open request. If a
        // frame window deletes this object while answering, ask then returns false and the
        // request's destructor leaves the freed record alone.
        IHelpRequestScope::helpWindowEnds(*fHelpWindowData);
        delete fHelpWindowData->winHelpHandler;
        fHelpWindowData->winHelpHandler = 0;
        delete fHelpWindowData->helpTable;
        fHelpWindowData->helpTable = 0;
    }
    // Last, because the record's destructor may delete the library that the help table was loaded
    // from.
    delete fHelpWindowData;
}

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

IHTMLHelpWindowData::~IHTMLHelpWindowData()
{
    if (ownsResourceLibrary && helpResourceLibrary)
        delete helpResourceLibrary;
}

// One handler serves all associated frame windows: a further call adds a frame window, detaches
// none and leaves the active window as it was.
IHTMLHelpWindow& IHTMLHelpWindow::setAssociatedWindow(IFrameWindow* associatedWindow)
{
    const char* function = "IHTMLHelpWindow::setAssociatedWindow(IFrameWindow*)";
    if (associatedWindow == 0)
        IException::assertParameter("associatedWindow != 0", IExceptionLocation(sourceFile, function, 617));
    if (fHelpWindowData->winHelpHandler == 0)
        IException::assertParameter("fHelpWindowData->winHelpHandler != 0",
                                    IExceptionLocation(sourceFile, function, 618));
    fHelpWindowData->winHelpHandler->handleEventsFor(associatedWindow);
    return *this;
}

// The old table goes before the new one loads: a failed load leaves the
// window without a table.
IHTMLHelpWindow& IHTMLHelpWindow::setHelpTable(const IResourceId& helpTableId)
{
    delete fHelpWindowData->helpTable;
    // Cleared before the load; if that raises, the destructor would otherwise delete the old table
    // a second time.
    fHelpWindowData->helpTable = 0;
    if (helpTableId.id() != 0)
        fHelpWindowData->helpTable = new IHtmlHelpTable(helpTableId);
    return *this;
}

// Stores the handle, not the pointer, so each lookup asks the class library anew for the window
// object. findFrameWindow tries this handle before it walks up from its start window; null clears
// it and leaves only the walk. The second argument is ignored.
IHTMLHelpWindow& IHTMLHelpWindow::setActiveWindow(IFrameWindow* activeWindow, IFrameWindow*)
{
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

// The handle is empty, so callers can't use it to reach a help window.
IWindowHandle IHTMLHelpWindow::handle() const { return IWindowHandle(); }

IWindowHandle IHTMLHelpWindow::indexWindow() const { return IWindowHandle(); }
IWindowHandle IHTMLHelpWindow::contentsWindow() const { return IWindowHandle(); }
IWindowHandle IHTMLHelpWindow::searchListWindow() const { return IWindowHandle(); }
IWindowHandle IHTMLHelpWindow::viewedPagesWindow() const { return IWindowHandle(); }
IWindowHandle IHTMLHelpWindow::communicationWindow() const { return IWindowHandle(); }
IWindowHandle IHTMLHelpWindow::coverPageWindow() const { return IWindowHandle(); }
