// The help window's help libraries and direct help commands, and the lookup
// of the help window that serves a window.
#include "iframelk.hpp"
#include "ihelpdat.hpp"
#include "ihelptbl.hpp"

#include "helpengine/korhelp1.hpp"

#include <algorithm>
#include <cstddef>
#include <unordered_set>

namespace {
const char sourceFile[] = "..\\ihelp0";
}

IHTMLHelpWindow::Settings::Settings() : usingHelpPanel(0), helpTableId(0), reservedSetting(0) {}

// Titles, accelerators, tutorials and menu bars have no meaning for HTML
// help: their settings are accepted and kept nowhere.
IHTMLHelpWindow::Settings& IHTMLHelpWindow::Settings::setTitle(const char*) { return *this; }
IHTMLHelpWindow::Settings& IHTMLHelpWindow::Settings::setTitle(const IResourceId&) { return *this; }
IHTMLHelpWindow::Settings& IHTMLHelpWindow::Settings::setAccelResLibrary(const char*) { return *this; }
IHTMLHelpWindow::Settings& IHTMLHelpWindow::Settings::setTutorial(const char*) { return *this; }
IHTMLHelpWindow::Settings& IHTMLHelpWindow::Settings::setMenuBar(unsigned long) { return *this; }
IHTMLHelpWindow::Settings& IHTMLHelpWindow::Settings::setAccelerator(unsigned long) { return *this; }

IHTMLHelpWindow::Settings& IHTMLHelpWindow::Settings::setHelpResLibrary(const char* libraryName)
{
    helpResLibrary = IString(libraryName);
    return *this;
}

// Unlike the window's addLibraries, an empty list is kept without a word.
IHTMLHelpWindow::Settings& IHTMLHelpWindow::Settings::setLibraries(const char* names)
{
    RString found = FindLibrary(names);
    libraries = IString(static_cast<char*>(found));
    return *this;
}

IHTMLHelpWindow::Settings& IHTMLHelpWindow::Settings::setHelpTable(unsigned long helpTableId)
{
    this->helpTableId = static_cast<std::uint32_t>(helpTableId);
    return *this;
}

IHTMLHelpWindow::Settings& IHTMLHelpWindow::Settings::setUsingHelp(unsigned long panelId)
{
    usingHelpPanel = static_cast<std::uint32_t>(panelId);
    return *this;
}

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
        IWindow* frame = findFrameWindow(GetFocus(), data.activeWindowHandle);
        if (frame == 0)
            break;
        unsigned short windowId = frame->id();
        // With a table the table alone decides; the context help id counts
        // only for a window without one.
        std::uint32_t panelId = data.helpTable ? data.helpTable->panelForWindow(windowId)
                                               : static_cast<std::uint32_t>(frame->contextHelpId());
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
        if (panelId == 0)
            break;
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
    if (panelId.id() == 0 || library == 0)
        return *this;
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

namespace {

// The frame windows that a help-window lookup has asked. The owners that
// the class library records for child frame windows can form a cycle, so
// the walk must know where it has been; most walks are short and need no
// storage beyond their own.
class IVisitedFrames {
public:
    IVisitedFrames() : fCount(0) {}

    // Adds the frame; false when it was there already.
    bool add(const IWindow* frame)
    {
        const IWindow* const* inPlaceBegin = fInPlace;
        const IWindow* const* inPlaceEnd = inPlaceBegin + std::min(fCount, inPlaceFrames);
        if (std::find(inPlaceBegin, inPlaceEnd, frame) != inPlaceEnd)
            return false;
        if (fCount < inPlaceFrames)
            fInPlace[fCount] = frame;
        else if (!fFurther.insert(Frame{frame}).second)
            return false;
        ++fCount;
        return true;
    }

private:
    static constexpr std::size_t inPlaceFrames = 32;
    const IWindow* fInPlace[inPlaceFrames];
    // A key of the library's own keeps the set's code inside the library.
    struct Frame {
        const IWindow* window;
        bool operator==(const Frame& other) const { return window == other.window; }
    };
    struct FrameHash {
        std::size_t operator()(const Frame& frame) const { return std::hash<const IWindow*>()(frame.window); }
    };
    std::unordered_set<Frame, FrameHash> fFurther;
    std::size_t fCount;
};

}  // namespace

IHTMLHelpWindow* IHTMLHelpWindow::helpWindow(const IWindow* window)
{
    IVisitedFrames visited;
    const IWindow* current = window;
    while (current != 0) {
        IWindow* frame = findFrameWindow(current->handle(), IWindowHandle());
        if (frame == 0 || !visited.add(frame))
            return 0;
        IWindowHandle frameHandle = frame->handle();
        IEventReply reply = frame->sendEvent(helpWindowQuery, IEventData(0UL), IEventData(0UL));
        if (reply.asWord() != 0)
            return static_cast<IHTMLHelpWindow*>(reply.asPointer());
        // A frame window that went away while it answered has no way out.
        if (!isWindowObjectOf(frame, frameHandle))
            return 0;
        // Go on outwards from the frame that did not answer.
        IWindow* next = frame->parent();
        if (next == 0 || next == IWindow::desktopWindow())
            next = frame->owner();
        current = next;
    }
    return 0;
}
