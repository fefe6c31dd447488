// Construction and destruction of the help window, its associated and
// active frame windows, the members without effect for HTML help and the
// help-request handler.
#include "ihelpdat.hpp"
#include "ihelptbl.hpp"

#include "helpengine/korhelp1.hpp"

namespace {

const char sourceFile[] = "..\\ihelp1";

// A constructor that raises leaves no help window behind: what it had made
// is deleted again, and deleting the handler detaches it from the frame
// windows it was attached to.
class ConstructionGuard {
public:
    explicit ConstructionGuard(IHTMLHelpWindowData* record) : fRecord(record) {}
    ~ConstructionGuard()
    {
        if (fRecord == 0)
            return;
        delete fRecord->winHelpHandler;
        delete fRecord->helpTable;
        delete fRecord;
    }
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
    fHelpWindowData->winHelpHandler = new IHTMLHelpHandler(this, fHelpWindowData);
    if (associatedWindow)
        IHTMLHelpWindow::setAssociatedWindow(associatedWindow);
    guard.complete();
}

IHTMLHelpWindow::IHTMLHelpWindow(const IResourceId& helpTableId, IFrameWindow* associatedWindow, const Style&)
    : fHelpWindowData(new IHTMLHelpWindowData)
{
    ConstructionGuard guard(fHelpWindowData);
    if (associatedWindow == 0)
        IException::assertParameter(
            "associatedWindow!=0",
            IExceptionLocation(sourceFile, "IHTMLHelpWindow::IHTMLHelpWindow(const IResourceId&,IFrameWindow*,const Style&)",
                               151));
    htmlHelpMgr.initLog(0);
    fHelpWindowData->xpvMode = 1;
    fHelpWindowData->winHelpHandler = new IHTMLHelpHandler(this, fHelpWindowData);
    IHTMLHelpWindow::setAssociatedWindow(associatedWindow);
    if (helpTableId.id() != 0)
        fHelpWindowData->helpTable = new IHtmlHelpTable(helpTableId);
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
    fHelpWindowData->winHelpHandler = new IHTMLHelpHandler(this, fHelpWindowData);
    guard.complete();
}

IHTMLHelpWindow::~IHTMLHelpWindow()
{
    shutdownNotification();
    htmlHelpMgr.destroyHelpInstance();
    if (fHelpWindowData) {
        delete fHelpWindowData->winHelpHandler;
        fHelpWindowData->winHelpHandler = 0;
        delete fHelpWindowData->helpTable;
        fHelpWindowData->helpTable = 0;
    }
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
      usingHelpPanel(0)
{
}

IHTMLHelpWindowData::~IHTMLHelpWindowData()
{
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
    fHelpWindowData->winHelpHandler->handleEventsFor(associatedWindow);
    return *this;
}

// The old table goes before the new one loads: a failed load leaves the
// window without a table.
IHTMLHelpWindow& IHTMLHelpWindow::setHelpTable(const IResourceId& helpTableId)
{
    delete fHelpWindowData->helpTable;
    fHelpWindowData->helpTable = 0;
    if (helpTableId.id() != 0)
        fHelpWindowData->helpTable = new IHtmlHelpTable(helpTableId);
    return *this;
}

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

IWindowHandle IHTMLHelpWindow::handle() const { return IWindowHandle(); }

// A numbered event to the help window is a command to the help engine.
IEventReply IHTMLHelpWindow::sendEvent(unsigned long eventId, const IEventData& parameter1,
                                       const IEventData& parameter2) const
{
    unsigned long answer =
        htmlHelpMgr.callXPV(static_cast<unsigned short>(eventId & 0xFFFF),
                            static_cast<std::uint32_t>(parameter1.asUnsignedLong()),
                            static_cast<char*>(parameter2.asPointer()), 0, 0, 0);
    return IEventReply(IEventData(static_cast<unsigned long>(static_cast<std::uint32_t>(answer))));
}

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

IHTMLHelpHandler::IHTMLHelpHandler(IHTMLHelpWindow* helpWindow, IHTMLHelpWindowData* helpWindowData)
    : servedHelpWindow(helpWindow), helpWindowData(helpWindowData)
{
}

IHTMLHelpHandler::~IHTMLHelpHandler() = default;

Boolean IHTMLHelpHandler::dispatchHandlerEvent(IEvent& event)
{
    if (event.eventId() == helpWindowQuery) {
        event.setResult(IEventData(static_cast<const void*>(servedHelpWindow)));
        return true;
    }
    return false;
}
