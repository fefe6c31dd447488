// The frame window in charge of a window, and the help window that serves
// a window.
#include "framelookup.hpp"
#include "helpwindowdata.hpp"

#include <algorithm>
#include <cstddef>
#include <unordered_set>

namespace {

IWindow* frameObjectFor(HWND handle)
{
    IWindow* window = IWindow::windowWithHandle(handle);
    return window && window->isFrameWindow() ? window : 0;
}

}  // namespace

IWindow* findFrameWindow(const IWindowHandle& startHandle, const IWindowHandle& preferredHandle)
{
    if (preferredHandle.isValid()) {
        if (IWindow* preferred = frameObjectFor(preferredHandle))
            return preferred;
    }
    HWND start = startHandle;
    if (start == 0)
        return 0;
    HWND desktop = GetDesktopWindow();
    for (HWND current = start; current != 0 && current != desktop; current = GetParent(current)) {
        if (IWindow* frame = frameObjectFor(current))
            return frame;
    }
    // The owners of the start window itself, not of where the parents ended.
    for (HWND current = GetWindow(start, GW_OWNER); current != 0 && current != desktop;
         current = GetWindow(current, GW_OWNER)) {
        if (IWindow* frame = frameObjectFor(current))
            return frame;
    }
    return 0;
}

bool askFrame(IWindow& frame, unsigned long eventId, const IEventData& parameter1, const IEventData& parameter2,
              IEventReply& reply)
{
    IWindowHandle frameHandle = frame.handle();
    reply = frame.sendEvent(eventId, parameter1, parameter2);
    return frameHandle.isValid() && IWindow::windowWithHandle(frameHandle) == &frame;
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
        IEventReply reply;
        bool stillThere = askFrame(*frame, helpWindowQuery, IEventData(0UL), IEventData(0UL), reply);
        if (reply.asWord() != 0)
            return static_cast<IHTMLHelpWindow*>(reply.asPointer());
        // A frame window that went away while it answered has no way out.
        if (!stillThere)
            return 0;
        // Go on outwards from the frame that did not answer.
        IWindow* next = frame->parent();
        if (next == 0 || next == IWindow::desktopWindow())
            next = frame->owner();
        current = next;
    }
    return 0;
}
