// The scenes that the timings of both platforms run the help window's roads
// in, and the checks that each road took the way it is named for. A check
// answers what went wrong, or nothing.
#ifndef KORBENCH_SCENES_HPP
#define KORBENCH_SCENES_HPP

#include "helprequest.hpp"
#include "ihelptbl.hpp"

#include "classlib/iframe.hpp"
#include "classlib/ihandler.hpp"
#include "classlib/ireslib.hpp"
#include "helpengine/journal.hpp"
#include "win32/winapi.hpp"

#include <memory>
#include <string>
#include <vector>

namespace korbench {

// The help tables of the timings (bench/CMakeLists.txt writes them).
inline const IResourceLibrary& tables()
{
    static IDynamicLinkLibrary* library = new IDynamicLinkLibrary(KORBENCH_TABLES);
    return *library;
}

const unsigned long sceneTableId = 50;

// The sized tables: k = 0 to 3 has tableEntries[k] windows.
const unsigned tableEntries[] = {10, 100, 1000, 10000};
inline unsigned long tableIdOf(unsigned k, bool shared) { return (shared ? 200 : 100) + k; }

inline std::string notWhole(const IHtmlHelpTable& table, unsigned entries, bool shared)
{
    unsigned short last = static_cast<unsigned short>(entries);
    unsigned long lastControlPanel = 10001 + (shared ? 0 : 2 * (entries - 1));
    if (table.items.numberOfElements() == entries && table.panelForWindow(last) == 1000 + entries - 1 &&
        table.panelForControl(11, last) == lastControlPanel)
        return "";
    return "the table did not load whole";
}

// The recording engine keeps a copy of every call. It is emptied every
// journalBatch calls inside the timed loop, and that clear is counted in:
// per call it costs about what freeing the recorded copy costs, which is
// the engine's share of a display, while pausing the timer per iteration
// would cost more than the roads themselves.
class JournalKeeper {
public:
    JournalKeeper() { korhelp1::clearJournal(); }
    ~JournalKeeper() { korhelp1::clearJournal(); }
    void count()
    {
        if (++fCalls == 1024) {
            korhelp1::clearJournal();
            fCalls = 0;
        }
    }

private:
    unsigned fCalls = 0;
};

// A window of a plain class, child of the given window with the given id.
class PlainWindow {
public:
    PlainWindow(HWND parent, unsigned id)
    {
        fHandle = CreateWindowExA(0, className(), "", WS_CHILD, 0, 0, 10, 10, parent,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleA(0), 0);
    }
    ~PlainWindow()
    {
        // A parent destroyed first has taken its children with it.
        if (fHandle && IsWindow(fHandle))
            DestroyWindow(fHandle);
    }
    operator HWND() const { return fHandle; }

private:
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;
    static const char* className()
    {
        static const char* name = [] {
            WNDCLASSA plain = {};
            plain.lpfnWndProc = &DefWindowProcA;
            plain.cbWndExtra = 16;
            plain.hInstance = GetModuleHandleA(0);
            plain.lpszClassName = "KorBenchPlainWindow";
            RegisterClassA(&plain);
            return "KorBenchPlainWindow";
        }();
        return name;
    }
    HWND fHandle;
};

// Answers one event with a fixed reply and counts the events it answered;
// it keeps no record of them, so that a long run does not grow it.
class ReplyingHandler : public IHandler {
public:
    ReplyingHandler(unsigned long eventId, unsigned long reply) : fEventId(eventId), fReply(reply) {}
    unsigned long answered = 0;

protected:
    Boolean dispatchHandlerEvent(IEvent& event) override
    {
        if (event.eventId() != fEventId)
            return false;
        ++answered;
        event.setResult(IEventData(fReply));
        return true;
    }

private:
    unsigned long fEventId;
    unsigned long fReply;
};

// What the journal holds beyond the one display command named (nothing when
// panelId is 0); it is emptied.
inline std::string unexpectedJournal(const IHTMLHelpWindow& help, unsigned long panelId, unsigned long id)
{
    std::vector<korhelp1::Call> expected;
    if (panelId != 0)
        expected.push_back({"callXPV", {10, panelId, id}, {std::string("lib.chm"), std::nullopt}, &help});
    std::vector<korhelp1::Call> seen = korhelp1::journal();
    korhelp1::clearJournal();
    if (seen == expected)
        return "";
    std::string text = "unexpected journal:";
    for (const korhelp1::Call& call : seen)
        text += " " + korhelp1::describe(call);
    return text;
}

inline std::string frameAskedOtherThan(ReplyingHandler& answer, unsigned long times)
{
    unsigned long asked = answer.answered;
    answer.answered = 0;
    return asked == times ? "" : "the frame was asked " + std::to_string(asked) + " times";
}

// A served frame window with a client window and two controls, as in an
// application: frame 1, client 0x8008, controls 10 and 12.
struct HelpScene {
    explicit HelpScene(bool withTable, unsigned long frameReply = 0) : frameAnswer(helpRequestQuery, frameReply)
    {
        help.addLibraries("lib.chm");
        frameAnswer.handleEventsFor(&frame);
        if (withTable)
            help.setHelpTable(IResourceId(sceneTableId, tables()));
        SetFocus(0);
        korhelp1::clearJournal();
    }
    ~HelpScene() { SetFocus(0); }

    LRESULT press(const HELPINFO& info)
    {
        return SendMessageA(frame.handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    }

    // The record that the window manager builds for a help key in the item.
    static HELPINFO helpInfo(HWND item)
    {
        HELPINFO info = {};
        info.cbSize = sizeof info;
        info.iContextType = HELPINFO_WINDOW;
        info.iCtrlId = static_cast<int>(GetWindowLongA(item, GWL_ID));
        info.hItemHandle = item;
        info.dwContextId = GetWindowContextHelpId(item);
        return info;
    }

    // Presses the help key once and answers what went other than expected.
    std::string wrongRoad(const HELPINFO& info, unsigned long panelId, unsigned long id, unsigned long frameAsked)
    {
        if (press(info) != 1)
            return "the help key was not taken";
        std::string wrong = unexpectedJournal(help, panelId, id);
        std::string asked = frameAskedOtherThan(frameAnswer, frameAsked);
        return wrong.empty() ? asked : wrong;
    }

    IFrameWindow frame{1};
    PlainWindow client{frame.handle(), IFrameWindow::clientWindowId};
    PlainWindow control10{client, 10};
    PlainWindow control12{client, 12};
    IHTMLHelpWindow help{&frame, IHTMLHelpWindow::Style()};
    ReplyingHandler frameAnswer;
};

// The chain of windows of the context walk: depth + 1 windows inside the
// client, the outermost with context help id 300; the item is the innermost.
class ContextChain {
public:
    ContextChain(HWND client, unsigned depth)
    {
        fChain.emplace_back(new PlainWindow(client, 30));
        SetWindowContextHelpId(*fChain.back(), 300);
        for (unsigned level = 1; level <= depth; ++level)
            fChain.emplace_back(new PlainWindow(*fChain.back(), 30 + level));
    }
    ~ContextChain()
    {
        // Innermost first, so that no window outlives its parent.
        while (!fChain.empty())
            fChain.pop_back();
    }
    HWND item() const { return *fChain.back(); }

private:
    std::vector<std::unique_ptr<PlainWindow>> fChain;
};

// count frames, each inside the client window of the one around it; the help
// window serves the outermost, the inner frames answer the query 0.
class NestedFrames {
public:
    explicit NestedFrames(unsigned count)
    {
        fFrames.emplace_back(new IFrameWindow(1));
        for (unsigned level = 1; level < count; ++level) {
            fClients.emplace_back(new PlainWindow(fFrames.back()->handle(), IFrameWindow::clientWindowId));
            fClientObjects.emplace_back(new IWindow(IWindowHandle(*fClients.back())));
            fFrames.emplace_back(new IFrameWindow(static_cast<unsigned short>(level + 1), fClientObjects.back().get()));
            fSilent.emplace_back(new ReplyingHandler(helpWindowQuery, 0));
            fSilent.back()->handleEventsFor(fFrames.back().get());
        }
        fHelp.reset(new IHTMLHelpWindow(fFrames.front().get(), IHTMLHelpWindow::Style()));
    }
    ~NestedFrames()
    {
        fHelp.reset();
        // Inner frames first, each before the client window that holds it.
        while (!fSilent.empty()) {
            fSilent.pop_back();
            fFrames.pop_back();
            fClientObjects.pop_back();
            fClients.pop_back();
        }
        fFrames.clear();
    }
    const IFrameWindow& innermost() const { return *fFrames.back(); }

    std::string wrongRoad()
    {
        bool found = IHTMLHelpWindow::helpWindow(&innermost()) == fHelp.get();
        unsigned long asked = 0;
        for (const auto& silent : fSilent) {
            asked += silent->answered;
            silent->answered = 0;
        }
        if (!found || asked != fSilent.size())
            return "the lookup did not pass through every frame to the help window";
        return "";
    }

private:
    std::vector<std::unique_ptr<IFrameWindow>> fFrames;
    std::vector<std::unique_ptr<PlainWindow>> fClients;
    std::vector<std::unique_ptr<IWindow>> fClientObjects;
    std::vector<std::unique_ptr<ReplyingHandler>> fSilent;
    std::unique_ptr<IHTMLHelpWindow> fHelp;
};

}  // namespace korbench

#endif
