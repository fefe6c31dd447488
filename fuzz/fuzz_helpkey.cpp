// The help window's roads on arbitrary window trees and arbitrary answers of
// the application. Each input builds frames and plain windows (frames inside
// windows that have no window object, owners recorded for child frames, owner
// cycles and frames owning themselves), a menu, help tables, one or two help
// windows and the application's answers to the queries that the help window
// and the frames send. An answer is a value, or first deletes a help window
// or the frame itself, replaces or clears a help table, adds libraries, runs
// a help road of its own inside the answer, or raises. The recording engine can be told to fail in any call. Then the
// input drives the help key (WM_HELP through the window procedures), help by
// type, the frames' help commands and the help-window lookup.
//
// The oracle is a model written from the documented behaviour, not from the
// product: before each step it predicts what the application is asked, what
// reaches the engine, how many exceptions the dispatch keeps and how the
// step ends, and the step must match. What must hold when an answer takes
// away what asked: once the help window or its frame window is gone during
// one of its own queries, the request sends nothing more (whether the help
// key counts as taken is open: either will do); a lookup whose frame went
// away while it answered ends with no help window, and so does one that
// would visit a frame window a second time; a help window's destructor
// completes even when destroyHelpInstance raises, and the dispatch keeps
// exceptions of every type. Once a frame window goes away the window tree
// is no longer the one the model read: from there on the step must only
// begin as predicted. What always holds is checked as it happens: no
// display command for a help window after its destroyHelpInstance, no
// lookup without end, and nothing gone is touched (ASan).
//
// Input, read in order (fuzz/make_seeds.py writes seeds in this layout):
// teardown order, engine failures, windows, recorded owners, menu, tables,
// the application's answers, help windows, focus, steps.
#include "loadentry.hpp"
#include "helprequest.hpp"

#include "classlib/iexcept.hpp"
#include "classlib/iframe.hpp"
#include "classlib/ihandler.hpp"
#include "classlib/imenu.hpp"
#include "helpengine/journal.hpp"
#include "win32/hostcontrol.hpp"

#include "input.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using korfuzz::broken;
using korfuzz::check;

namespace {

const char plainClass[] = "KorFuzzPlainWindow";
const std::size_t maxWindows = 10, maxHelpWindows = 2;
const unsigned short tableIds[] = {0, 77, 78, 79};  // 79 names a subtable that does not exist
const char* const libraryNames[] = {"lib.chm", "a.chm;b.chm", "", "x.chm"};

// What a step showed: a query that reached the application, or an engine call.
struct Event {
    bool isQuery = false;
    unsigned app = 0;
    unsigned long message = 0, parameter1 = 0, parameter2 = 0;
    korhelp1::Call call;

    static Event query(unsigned app, unsigned long message, unsigned long parameter1, unsigned long parameter2)
    {
        Event e;
        e.isQuery = true;
        e.app = app;
        e.message = message;
        e.parameter1 = parameter1;
        e.parameter2 = parameter2;
        return e;
    }
    static Event engine(const korhelp1::Call& call)
    {
        Event e;
        e.call = call;
        return e;
    }
    bool operator==(const Event& o) const
    {
        if (isQuery != o.isQuery)
            return false;
        return isQuery ? app == o.app && message == o.message && parameter1 == o.parameter1 && parameter2 == o.parameter2
                       : call == o.call;
    }
    std::string text() const
    {
        if (!isQuery)
            return korhelp1::describe(call);
        char line[96];
        std::snprintf(line, sizeof line, "query 0x%lx (0x%lx, 0x%lx) to application %u", message, parameter1, parameter2,
                      app);
        return line;
    }
};

// The application's answer to one query.
enum ActionKind : std::uint8_t {
    declineQuery,
    answerQuery,
    deleteHelpWindow,
    deleteOwnFrame,
    replaceTable,
    addHelpLibraries,
    raiseOtherType,
    raiseStdException,
    nestedRoad  // help by type, the help key or the keys-help command, from inside the answer
};

struct Action {
    std::uint8_t kind, target, choice;
    std::uint32_t value;
};

// How deep roads inside answers may go.
const int maxNesting = 2;

// The help event of a nested help key: the frame itself asks.
HELPINFO frameHelpInfo(HWND frame)
{
    HELPINFO info = {};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.hItemHandle = frame;
    return info;
}

bool isQuery(unsigned long message)
{
    return message == helpRequestQuery || message == keysHelpQuery || message == helpPanelMissing ||
           message == helpWindowQuery;
}

struct EnginePlan {
    std::uint32_t failingCalls = 0;  // bit n: the scene's engine call n raises
    std::uint8_t failingAlways = 0;  // 1 callXPV, 2 FindLibrary, 4 destroyHelpInstance, 8 initLog

    bool fails(unsigned long n, const std::string& operation) const
    {
        if (n < 32 && ((failingCalls >> n) & 1))
            return true;
        std::uint8_t bit = operation == "callXPV"               ? 1
                           : operation == "FindLibrary"         ? 2
                           : operation == "destroyHelpInstance" ? 4
                           : operation == "initLog"             ? 8
                                                                : 0;
        return (failingAlways & bit) != 0;
    }
};

// Help tables as the module holds them: entries without zero words, so that
// the model needs no reading of resource bytes (the table fuzzer does that).
struct TableModel {
    struct Item {
        std::uint16_t window, subTable, panel;
    };
    std::map<unsigned, std::vector<Item>> tables;
    std::map<unsigned, std::vector<std::pair<std::uint16_t, std::uint16_t>>> subTables;

    bool loads(unsigned id) const
    {
        for (const Item& item : tables.at(id))
            if (!subTables.count(item.subTable))
                return false;
        return true;
    }
    std::uint16_t panelForWindow(unsigned id, std::uint16_t window) const
    {
        for (const Item& item : tables.at(id))
            if (item.window == window)
                return item.panel;
        return 0xFFFF;
    }
    std::uint16_t panelForControl(unsigned id, std::uint16_t control, std::uint16_t window) const
    {
        for (const Item& item : tables.at(id)) {
            if (item.window != window)
                continue;
            for (const auto& sub : subTables.at(item.subTable))
                if (sub.first == control)
                    return sub.second;
            return 0xFFFF;
        }
        return 0xFFFF;
    }
};

struct HandlerRef {
    enum Kind { frameHandler, helpHandler, appHandler } kind;
    unsigned index;
    bool operator==(const HandlerRef& o) const { return kind == o.kind && index == o.index; }
};

struct Window {
    HWND handle = 0;
    int frame = -1;               // index among the frames
    std::unique_ptr<IWindow> object;  // a plain window's object, when it has one
};

struct Frame {
    IFrameWindow* object = nullptr;  // null once deleted
    HWND handle = 0;                 // as made, kept when stale
    std::vector<HandlerRef> handlers;  // the most recently attached first
    HWND recordedOwner = 0;
};

struct Help {
    IHTMLHelpWindow* object = nullptr;  // null when never made or deleted
    const void* address = nullptr;      // kept once deleted
    unsigned table = 0;
    std::string libraries;
    HWND active = 0;
    std::uint32_t usingPanel = 0;
    bool destroyed = false;  // its destroyHelpInstance was heard
};

class Application;

// Sees the help-window queries that no handler answers: a lookup that asks
// without end goes round a cycle.
class Unanswered : public IHandler {
public:
    unsigned long asked = 0;

protected:
    Boolean dispatchHandlerEvent(IEvent& event) override
    {
        if (event.eventId() == helpWindowQuery && ++asked > 100000)
            broken("the help-window lookup does not end");
        return false;
    }
};

struct Scene {
    EnginePlan plan;
    unsigned long engineCalls = 0;
    std::vector<Event> trace;
    int deleting = -1;  // the help window being deleted
    int nesting = 0;    // roads that answers run, one inside another

    std::vector<Window> windows;
    std::vector<Frame> frames;
    std::vector<Help> helps;
    std::vector<std::unique_ptr<Application>> apps;
    std::vector<unsigned> appFrame;
    Unanswered unanswered;
    HMENU menu = 0, subMenu = 0;
    HMODULE module = 0;
    std::unique_ptr<IResourceLibrary> library;
    TableModel tables;

    ~Scene() { tearDown(true); }
    void tearDown(bool helpFirst);

    bool frameLive(std::size_t i) const
    {
        const Frame& f = frames[i];
        return f.object && IsWindow(f.handle) && IWindow::windowWithHandle(f.handle) == f.object;
    }
    void attach(std::size_t frame, HandlerRef ref)
    {
        auto& list = frames[frame].handlers;
        if (std::find(list.begin(), list.end(), ref) == list.end())
            list.insert(list.begin(), ref);
    }
    IResourceId tableId(unsigned choice) const { return IResourceId(tableIds[choice & 3], *library); }

    void deleteHelp(std::size_t k)
    {
        Help& h = helps[k];
        if (!h.object)
            return;
        IHTMLHelpWindow* object = h.object;
        h.object = nullptr;
        deleting = static_cast<int>(k);
        delete object;
        deleting = -1;
        check(h.destroyed, "a deleted help window tells the engine");
    }
    void deleteFrame(std::size_t i)
    {
        IFrameWindow* object = frames[i].object;
        frames[i].object = nullptr;
        delete object;
    }
    // What the application knows of its own calls: a failed load leaves no
    // table; libraries that come back empty are kept empty, and a failing
    // engine keeps the old ones.
    void setHelpTable(std::size_t k, unsigned choice)
    {
        Help& h = helps[k];
        if (!h.object)
            return;
        h.table = 0;
        h.object->setHelpTable(tableId(choice));
        h.table = tableIds[choice & 3];
    }
    void addLibraries(std::size_t k, unsigned choice)
    {
        Help& h = helps[k];
        if (!h.object)
            return;
        try {
            h.object->addLibraries(libraryNames[choice & 3]);
        } catch (const IException&) {
            h.libraries = libraryNames[choice & 3];
            throw;
        }
        h.libraries = libraryNames[choice & 3];
    }
};

Scene* theScene = nullptr;

// The engine's observer: every call joins the step's trace, a display
// command for a destroyed help window is a broken property at once, and the
// plan decides whether the call raises.
void observeEngine(const korhelp1::Call& call)
{
    Scene& s = *theScene;
    s.trace.push_back(Event::engine(call));
    if (call.operation == "destroyHelpInstance" && s.deleting >= 0)
        s.helps[s.deleting].destroyed = true;
    if (call.operation == "callXPV")
        for (const Help& h : s.helps)
            check(!h.destroyed || call.window != h.address,
                  "a command reaches the engine after destroyHelpInstance of its help window");
    if (s.plan.fails(s.engineCalls++, call.operation))
        throw std::runtime_error("the engine fails");
}

// The application's handler of one frame window: answers the queries in
// the order of its script, over and over.
class Application : public IHandler {
public:
    Application(Scene& scene, unsigned index, unsigned frame, std::vector<Action> script)
        : script(std::move(script)), next(0), fScene(scene), fIndex(index), fFrame(frame)
    {
    }
    const std::vector<Action> script;
    unsigned next;

protected:
    Boolean dispatchHandlerEvent(IEvent& event) override
    {
        if (!isQuery(event.eventId()))
            return false;
        Scene& s = fScene;
        const Action& action = script[next++ % script.size()];
        s.trace.push_back(
            Event::query(fIndex, event.eventId(), event.parameter1().asUnsignedLong(), event.parameter2().asUnsignedLong()));
        std::size_t target = action.target % s.helps.size();
        switch (action.kind) {
        case declineQuery:
            return false;
        case deleteHelpWindow:
            s.deleteHelp(target);
            break;
        case deleteOwnFrame:
            s.deleteFrame(fFrame);
            break;
        case replaceTable:
            s.setHelpTable(target, action.choice);
            break;
        case addHelpLibraries:
            s.addLibraries(target, action.choice);
            break;
        case raiseOtherType:
            throw 42;
        case raiseStdException:
            throw std::logic_error("the application fails");
        case nestedRoad:
            if (s.nesting < maxNesting)
                nested(action, target);
            break;
        default:
            break;
        }
        if (event.eventId() == helpWindowQuery) {
            const Help& h = s.helps[action.value % s.helps.size()];
            event.setResult(IEventData(static_cast<const void*>(action.value && h.object ? h.object : nullptr)));
        } else {
            event.setResult(IEventData(static_cast<unsigned long>(action.value)));
        }
        return true;
    }

private:
    Scene& fScene;
    unsigned fIndex, fFrame;

    void nested(const Action& action, std::size_t target)
    {
        Scene& s = fScene;
        HWND frame = s.frames[fFrame].handle;
        HELPINFO info = frameHelpInfo(frame);
        ++s.nesting;
        try {
            switch (action.choice & 3) {
            case 0:
            case 1:
                if (IHTMLHelpWindow* help = s.helps[target].object)
                    help->show(action.choice & 1 ? IHTMLHelpWindow::generalHelp : IHTMLHelpWindow::keysHelp);
                break;
            case 2:
                SendMessageA(frame, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
                break;
            default:
                SendMessageA(frame, WM_COMMAND, IFrameHandler::keysHelpCommand, 0);
                break;
            }
        } catch (...) {
            --s.nesting;
            throw;
        }
        --s.nesting;
    }
};

void Scene::tearDown(bool helpFirst)
{
    if (helpFirst)
        for (std::size_t k = 0; k < helps.size(); ++k)
            deleteHelp(k);
    for (std::size_t i = frames.size(); i-- > 0;)
        deleteFrame(i);
    for (std::size_t i = windows.size(); i-- > 0;) {
        windows[i].object.reset();
        if (windows[i].frame < 0 && IsWindow(windows[i].handle))
            DestroyWindow(windows[i].handle);
    }
    for (std::size_t k = 0; k < helps.size(); ++k)
        deleteHelp(k);
    apps.clear();
    if (menu)
        DestroyMenu(menu);
    if (subMenu && IsMenu(subMenu))
        DestroyMenu(subMenu);
    menu = subMenu = 0;
    library.reset();
    if (module)
        FreeLibrary(module);
    module = 0;
}

// ---------------------------------------------------------------------------
// The model. It reads the window tree, window objects, help ids and menus
// from the platform and the class library, and everything else from what the
// scene did; it never calls the help window.

struct Uncertain {};   // what follows is open
struct RaisedStd {};   // an IException or a std::exception
struct RaisedOther {};  // anything else

class Model {
public:
    explicit Model(const Scene& scene)
        : s(scene), helps(scene.helps), engineCalls(scene.engineCalls), nesting(scene.nesting)
    {
        for (std::size_t i = 0; i < s.frames.size(); ++i)
            frameAlive.push_back(s.frameLive(i));
        for (const auto& app : s.apps)
            nextAction.push_back(app->next);
    }

    std::vector<Event> trace;
    unsigned long dispatchErrors = 0;
    // Whether a help key request whose help window or frame went away in
    // its query counts as taken, and whether one did.
    bool goneTaken = true;
    bool sawGone = false;

    std::uintptr_t sendMessage(HWND window, unsigned long message, unsigned long parameter1, const HELPINFO* info)
    {
        return deliver(window, message, parameter1, 0, info);
    }
    // True when help by type raised.
    bool show(std::size_t k, unsigned char type)
    {
        try {
            showHelp(k, type);
        } catch (const RaisedStd&) {
            return true;
        }
        return false;
    }
    const void* helpWindowOf(IWindow* start, bool isHelpWindow)
    {
        std::vector<IWindow*> visited;
        IWindow* current = start;
        HWND handle = isHelpWindow || !start ? HWND(0) : static_cast<HWND>(start->handle());
        if (!start)
            return nullptr;
        for (;;) {
            IWindow* frame = findFrame(handle, 0);
            if (!frame)
                return nullptr;
            // A second visit is a cycle of recorded owners.
            if (std::find(visited.begin(), visited.end(), frame) != visited.end())
                return nullptr;
            visited.push_back(frame);
            int q = frameIndexOf(frame);
            std::uintptr_t reply = deliver(frame->handle(), helpWindowQuery, 0, 0, nullptr);
            if (reply)
                return reinterpret_cast<const void*>(reply);
            // A frame that went away while it answered has no way out.
            if (frameGone(frame, q))
                return nullptr;
            readTree();
            current = objectFor(GetParent(frame->handle()));
            if (!current || current == IWindow::desktopWindow())
                current = ownerOf(frame);
            if (!current)
                return nullptr;
            handle = current->handle();
        }
    }
    void deleteHelp(std::size_t k)
    {
        if (!helps[k].object)
            return;
        // The destructor completes whatever the engine does.
        try {
            engine({"destroyHelpInstance", {}, {}, nullptr});
        } catch (const RaisedStd&) {
        }
        helps[k].object = nullptr;
    }

private:
    const Scene& s;
    std::vector<Help> helps;
    std::vector<bool> frameAlive;
    std::vector<unsigned> nextAction;
    unsigned long engineCalls;
    bool treeChanged = false;
    int nesting;

    // A frame window object deleted: its window goes, and with it every
    // window inside it and every window it owns, frames among them.
    void frameDeleted(std::size_t f)
    {
        HWND gone = s.frames[f].handle;
        for (std::size_t j = 0; j < s.frames.size(); ++j) {
            for (HWND w = s.frames[j].handle; w && frameAlive[j];
                 w = (GetWindowLongA(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : GetWindow(w, GW_OWNER))
                if (w == gone)
                    frameAlive[j] = false;
        }
        treeChanged = true;
    }

    void nested(const Action& action, std::size_t target, std::size_t f)
    {
        HELPINFO info = frameHelpInfo(s.frames[f].handle);
        ++nesting;
        try {
            switch (action.choice & 3) {
            case 0:
            case 1:
                if (helps[target].object)
                    showHelp(target, action.choice & 1 ? IHTMLHelpWindow::generalHelp : IHTMLHelpWindow::keysHelp);
                break;
            case 2:
                deliver(s.frames[f].handle, WM_HELP, 0, 0, &info);
                break;
            default:
                deliver(s.frames[f].handle, WM_COMMAND, IFrameHandler::keysHelpCommand, 0, nullptr);
                break;
            }
        } catch (...) {
            --nesting;
            throw;
        }
        --nesting;
    }

    void readTree() const
    {
        if (treeChanged)
            throw Uncertain();
    }
    void engine(const korhelp1::Call& call)
    {
        trace.push_back(Event::engine(call));
        if (s.plan.fails(engineCalls++, call.operation))
            throw RaisedStd();
    }
    static IWindow* objectFor(HWND handle)
    {
        if (!handle)
            return nullptr;
        if (handle == GetDesktopWindow())
            return IWindow::desktopWindow();
        return IWindow::windowWithHandle(handle);
    }
    static IWindow* frameObject(HWND handle)
    {
        IWindow* window = IWindow::windowWithHandle(handle);
        return window && window->isFrameWindow() ? window : nullptr;
    }
    int frameIndexOf(const IWindow* window) const
    {
        for (std::size_t i = 0; i < s.frames.size(); ++i)
            if (frameAlive[i] && s.frames[i].object == window)
                return static_cast<int>(i);
        return -1;
    }
    bool frameGone(const IWindow* window, int index) const { return index >= 0 ? !frameAlive[index] : window == nullptr; }
    IWindow* ownerOf(IWindow* frame) const
    {
        HWND handle = frame->handle();
        if (GetWindowLongA(handle, GWL_STYLE) & WS_CHILD) {
            int i = frameIndexOf(frame);
            return objectFor(i >= 0 ? s.frames[i].recordedOwner : HWND(0));
        }
        return objectFor(GetWindow(handle, GW_OWNER));
    }
    // The preferred frame when it is one, else the nearest frame among the
    // start window and its parents, then among its owners.
    IWindow* findFrame(HWND start, HWND preferred) const
    {
        readTree();
        if (preferred)
            if (IWindow* frame = frameObject(preferred))
                return frame;
        if (!start)
            return nullptr;
        HWND desktop = GetDesktopWindow();
        for (HWND current = start; current && current != desktop; current = GetParent(current))
            if (IWindow* frame = frameObject(current))
                return frame;
        for (HWND current = GetWindow(start, GW_OWNER); current && current != desktop; current = GetWindow(current, GW_OWNER))
            if (IWindow* frame = frameObject(current))
                return frame;
        return nullptr;
    }
    static unsigned long windowIdOf(HWND window)
    {
        if (!window)
            return 0;
        LONG style = GetWindowLongA(window, GWL_STYLE);
        return static_cast<unsigned long>((style & WS_CHILD) ? GetWindowLongA(window, GWL_ID)
                                                             : GetWindowLongA(window, IWindow::idWordIndex));
    }
    std::size_t helpIndexOf(std::uintptr_t address) const
    {
        for (std::size_t k = 0; k < helps.size(); ++k)
            if (helps[k].object && reinterpret_cast<std::uintptr_t>(helps[k].address) == address)
                return k;
        broken("a frame answers a help window that the scene does not have");
    }
    bool attached(std::size_t frame, const HandlerRef& ref) const
    {
        if (!frameAlive[frame])
            return false;
        if (ref.kind == HandlerRef::helpHandler && !helps[ref.index].object)
            return false;
        return true;
    }

    // A message sent to a window: its window object's handlers in turn, then
    // the default processing, which passes the help event to the parent.
    std::uintptr_t deliver(HWND window, unsigned long message, unsigned long parameter1, unsigned long parameter2,
                           const HELPINFO* info)
    {
        readTree();
        if (!IsWindow(window))
            return 0;
        int f = frameIndexOf(IWindow::windowWithHandle(window));
        if (f >= 0) {
            std::vector<HandlerRef> handlers = s.frames[f].handlers;
            std::uintptr_t result = 0;
            bool taken = false;
            try {
                for (const HandlerRef& ref : handlers) {
                    if (!attached(f, ref))
                        continue;
                    if (offer(f, ref, message, parameter1, parameter2, info, result)) {
                        taken = true;
                        break;
                    }
                }
            } catch (const RaisedStd&) {
                ++dispatchErrors;
            } catch (const RaisedOther&) {
                ++dispatchErrors;
            }
            if (taken)
                return result;
            if (!frameAlive[f])
                return 0;  // a window that is gone passes nothing on
        }
        if (message == WM_HELP && info) {
            readTree();
            if (HWND parent = GetParent(window))
                deliver(parent, WM_HELP, 0, 0, info);
        }
        return 0;
    }

    bool offer(std::size_t f, const HandlerRef& ref, unsigned long message, unsigned long parameter1,
               unsigned long parameter2, const HELPINFO* info, std::uintptr_t& result)
    {
        switch (ref.kind) {
        case HandlerRef::frameHandler: {
            if (message != WM_COMMAND)
                return false;
            unsigned short command = static_cast<unsigned short>(parameter1 & 0xFFFF);
            unsigned char type = command == IFrameHandler::keysHelpCommand    ? IHTMLHelpWindow::keysHelp
                                 : command == IFrameHandler::indexHelpCommand ? IHTMLHelpWindow::indexHelp
                                 : command == IFrameHandler::generalHelpCommand ? IHTMLHelpWindow::generalHelp
                                                                                : 0xFF;
            return type != 0xFF && helpCommand(f, type);
        }
        case HandlerRef::helpHandler:
            if (message == helpWindowQuery) {
                result = reinterpret_cast<std::uintptr_t>(helps[ref.index].address);
                return true;
            }
            if (message == WM_HELP && helpRequest(ref.index, f, info)) {
                result = 1;
                return true;
            }
            return false;
        case HandlerRef::appHandler:
            return application(ref.index, f, message, parameter1, parameter2, result);
        }
        return false;
    }

    bool application(unsigned a, std::size_t f, unsigned long message, unsigned long parameter1,
                     unsigned long parameter2, std::uintptr_t& result)
    {
        if (!isQuery(message))
            return false;
        const std::vector<Action>& script = s.apps[a]->script;
        const Action& action = script[nextAction[a]++ % script.size()];
        trace.push_back(Event::query(a, message, parameter1, parameter2));
        std::size_t target = action.target % helps.size();
        switch (action.kind) {
        case declineQuery:
            return false;
        case deleteHelpWindow:
            deleteHelp(target);
            break;
        case deleteOwnFrame:
            frameDeleted(f);
            break;
        case replaceTable:
            if (helps[target].object) {
                unsigned id = tableIds[action.choice & 3];
                helps[target].table = 0;
                if (id != 0 && !s.tables.loads(id))
                    throw RaisedStd();
                helps[target].table = id;
            }
            break;
        case addHelpLibraries:
            if (helps[target].object) {
                const char* names = libraryNames[action.choice & 3];
                engine({"FindLibrary", {}, {std::string(names)}, nullptr});
                helps[target].libraries = names;
                if (!*names)
                    throw RaisedStd();
            }
            break;
        case raiseOtherType:
            throw RaisedOther();
        case raiseStdException:
            throw RaisedStd();
        case nestedRoad:
            if (nesting < maxNesting)
                nested(action, target, f);
            break;
        default:
            break;
        }
        if (message == helpWindowQuery) {
            const Help& h = helps[action.value % helps.size()];
            result = action.value && h.object ? reinterpret_cast<std::uintptr_t>(h.address) : 0;
        } else {
            result = action.value;
        }
        return true;
    }

    korhelp1::Call display(std::size_t k, unsigned long panel, unsigned long id) const
    {
        return {"callXPV", {displayPanelCommand, panel, id}, {helps[k].libraries, std::nullopt}, helps[k].address};
    }

    // The help key: the request's own id, the menu item's help id, the
    // nearest context help id, the table's entry for the control, the frame,
    // the table's entry for the frame.
    bool helpRequest(std::size_t k, std::size_t f, const HELPINFO* info)
    {
        if (!info)
            return false;
        unsigned short panel = static_cast<unsigned short>(info->dwContextId & 0xFFFF);
        unsigned short control = static_cast<unsigned short>(info->iCtrlId & 0xFFFF);
        unsigned short windowId = 0, kind = clientChildRequest;
        HWND target = static_cast<HWND>(info->hItemHandle);
        if (info->iContextType == HELPINFO_MENUITEM) {
            kind = menuRequest;
            if (panel == 0) {
                if (!info->hItemHandle)
                    throw RaisedStd();  // no menu object for a null handle
                MENUITEMINFOA item = {};
                item.cbSize = sizeof item;
                item.fMask = MIIM_DATA;
                if (GetMenuItemInfoA(static_cast<HMENU>(info->hItemHandle), control, FALSE, &item))
                    panel = static_cast<unsigned short>(item.dwItemData & 0xFFFF);
            }
            target = s.frames[f].handle;
        } else if (panel == 0 && target) {
            readTree();
            HWND desktop = GetDesktopWindow();
            for (HWND current = target; panel == 0 && current;) {
                panel = static_cast<unsigned short>(GetWindowContextHelpId(current) & 0xFFFF);
                HWND next = GetParent(current);
                if (!next || next == desktop)
                    next = GetWindow(current, GW_OWNER);
                current = next;
            }
        }
        if (panel == 0) {
            IWindow* frame = findFrame(target, helps[k].active);
            if (!frame)
                return false;
            if (helps[k].table) {
                windowId = frame->id();
                panel = s.tables.panelForControl(helps[k].table, control, windowId);
            }
            if (panel == 0 || panel == 0xFFFF) {
                if ((windowIdOf(GetParent(target)) & 0xFFFF) != clientWindowId)
                    kind = windowRequest;
                int q = frameIndexOf(frame);
                std::uintptr_t reply = deliver(frame->handle(), helpRequestQuery, kind,
                                               windowId | (static_cast<unsigned long>(control) << 16), nullptr);
                // Gone during its own query: the request sends nothing more,
                // and whether it counts as taken is open.
                if (!helps[k].object || frameGone(frame, q)) {
                    sawGone = true;
                    return goneTaken;
                }
                if (reply != 0)
                    return true;
                panel = helps[k].table ? s.tables.panelForWindow(helps[k].table, windowId) : 0;
                if (panel == 0 || panel == 0xFFFF)
                    return true;
            }
        }
        engine(display(k, panel, control));
        return true;
    }

    // The class library's frame handler: the help window of the first frame
    // outwards that answers the help-window query.
    bool helpCommand(std::size_t f, unsigned char type)
    {
        HWND start = s.frames[f].handle;
        while (start) {
            IWindow* frame = findFrame(start, 0);
            if (!frame)
                return false;
            int q = frameIndexOf(frame);
            std::uintptr_t reply = deliver(frame->handle(), helpWindowQuery, 0, 0, nullptr);
            if (reply) {
                showHelp(helpIndexOf(reply), type);
                return true;
            }
            // A window that is gone has neither parent nor owner.
            if (frameGone(frame, q))
                return false;
            readTree();
            HWND handle = frame->handle();
            start = GetParent(handle);
            if (!start || start == GetDesktopWindow())
                start = GetWindow(handle, GW_OWNER);
        }
        return false;
    }

    void showHelp(std::size_t k, unsigned char type)
    {
        Help& h = helps[k];
        switch (type) {
        case IHTMLHelpWindow::generalHelp: {
            IWindow* frame = findFrame(GetFocus(), h.active);
            if (!frame)
                return;
            unsigned short windowId = frame->id();
            std::uint32_t panel = h.table ? s.tables.panelForWindow(h.table, windowId)
                                          : static_cast<std::uint32_t>(GetWindowContextHelpId(frame->handle()));
            if (panel == 0 || panel == 0xFFFF) {
                deliver(frame->handle(), helpPanelMissing, panel, 0, nullptr);
                return;
            }
            engine(display(k, panel, windowId));
            return;
        }
        case IHTMLHelpWindow::keysHelp: {
            IWindow* frame = findFrame(GetFocus(), h.active);
            if (!frame)
                return;
            int q = frameIndexOf(frame);
            unsigned short windowId = frame->id();
            std::uint32_t panel = static_cast<std::uint32_t>(deliver(frame->handle(), keysHelpQuery, 0, 0, nullptr));
            if (!h.object || frameGone(frame, q))
                return;  // gone during its own query: nothing more
            if (panel != 0)
                engine(display(k, panel, windowId));
            return;
        }
        case IHTMLHelpWindow::usingHelpType:
            if (h.usingPanel != 0)
                engine(display(k, h.usingPanel, 0));
            return;
        default:
            return;
        }
    }
};

// ---------------------------------------------------------------------------
// Building the scene.

HWND plainWindow(HWND parentOrOwner, DWORD style, std::uint32_t id)
{
    HMENU childId = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : 0;
    HWND window = CreateWindowExA(0, plainClass, "", style, 0, 0, 10, 10, parentOrOwner, childId, GetModuleHandleA(0), 0);
    check(window != 0, "a plain window can be made");
    if (!(style & WS_CHILD))
        SetWindowLongA(window, IWindow::idWordIndex, static_cast<LONG>(id));
    return window;
}

// The window object of a window, or a passing one that leaves the window
// alone when it goes: frames can be made inside windows without objects.
template <class Use>
void withObject(HWND handle, Use use)
{
    if (IWindow* object = IWindow::windowWithHandle(handle)) {
        use(object);
        return;
    }
    IWindow passing(handle);
    passing.setAutoDestroyWindow(false);
    use(&passing);
}

// Window kinds: 0 frame, 1 frame owned by the window named, 2 frame inside
// it, 3 plain child, 4 owned popup, 5 owned overlapped window, 6 overlapped
// window, 7 a client window (with the client id). Bit 0x40 gives a plain
// window an object; bit 0x80 makes a client the frame's client.
void buildWindows(korfuzz::Input& in, Scene& s)
{
    std::size_t count = 1 + in.byte() % maxWindows;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t kind = in.byte();
        std::uint8_t ref = in.byte();
        std::uint16_t id = in.word();
        std::uint32_t contextHelpId = in.dword();
        unsigned shape = i == 0 ? 0 : kind % 8;
        HWND above = i == 0 ? HWND(0) : s.windows[ref % i].handle;
        Window w;
        if (shape <= 2) {
            IFrameWindow* frame = nullptr;
            if (shape == 0)
                frame = new IFrameWindow(id);
            else
                withObject(above, [&](IWindow* other) {
                    frame = shape == 1 ? new IFrameWindow(id, nullptr, other) : new IFrameWindow(id, other);
                });
            w.handle = frame->handle();
            w.frame = static_cast<int>(s.frames.size());
            Frame f;
            f.object = frame;
            f.handle = w.handle;
            f.handlers.push_back({HandlerRef::frameHandler, 0});
            s.frames.push_back(f);
            s.unanswered.handleEventsFor(frame);  // sees what every later handler passes on
        } else {
            static const DWORD styles[] = {WS_CHILD, WS_POPUP, WS_OVERLAPPED, WS_OVERLAPPED, WS_CHILD};
            w.handle = plainWindow(shape == 6 ? HWND(0) : above, styles[shape - 3],
                                   shape == 7 ? IFrameWindow::clientWindowId : id);
            if (kind & 0x40)
                w.object.reset(new IWindow(w.handle));
            if (shape == 7 && (kind & 0x80) && w.object && s.windows[ref % i].frame >= 0)
                s.frames[s.windows[ref % i].frame].object->setClient(w.object.get());
        }
        if (contextHelpId != 0)
            SetWindowContextHelpId(w.handle, contextHelpId);
        s.windows.push_back(std::move(w));
    }
}

// Owners that the class library records for frames: any window object,
// the frame itself included, so that owners can form cycles.
void recordOwners(korfuzz::Input& in, Scene& s)
{
    for (Frame& f : s.frames) {
        std::uint8_t owner = in.byte();
        if (!(owner & 1))
            continue;
        Window& w = s.windows[(owner >> 1) % s.windows.size()];
        IWindow* object = w.frame >= 0 ? s.frames[w.frame].object : w.object.get();
        if (object) {
            f.object->setOwner(object);
            f.recordedOwner = object->handle();
        }
    }
}

void buildMenu(korfuzz::Input& in, Scene& s)
{
    std::uint8_t shape = in.byte();
    if (!(shape & 1))
        return;
    s.menu = CreateMenu();
    unsigned items = ((shape >> 1) & 7) % 5, subItems = (shape >> 4) & 3;
    std::vector<std::pair<std::uint16_t, std::uint32_t>> helpIds;
    for (unsigned i = 0; i < items + subItems; ++i) {
        std::uint16_t id = in.word();
        helpIds.emplace_back(id, in.dword());
    }
    for (unsigned i = 0; i < items; ++i)
        AppendMenuA(s.menu, MF_STRING, helpIds[i].first, "item");
    if (subItems) {
        s.subMenu = CreatePopupMenu();
        for (unsigned i = items; i < items + subItems; ++i)
            AppendMenuA(s.subMenu, MF_STRING, helpIds[i].first, "sub item");
        AppendMenuA(s.menu, MF_POPUP, reinterpret_cast<UINT_PTR>(s.subMenu), "sub menu");
    }
    IMenu menu{IMenuHandle(s.menu)};
    for (const auto& helpId : helpIds) {
        try {
            menu.setHelpId(helpId.first, helpId.second);
        } catch (const IException&) {
            // An id the menu does not hold; the request may still name it.
        }
    }
}

std::uint16_t nonZero(std::uint16_t word) { return word ? word : 1; }

// Tables 77 and 78 of up to three entries each over the subtables 1 to 3
// (without the third when the shape says so), and table 79, which names a
// subtable that is not there.
void buildTables(korfuzz::Input& in, Scene& s)
{
    std::uint8_t shape = in.byte();
    s.module = hostCreateModule("C:\\KORFUZZ\\HELPKEY.DLL");
    check(s.module != 0, "a module for the help tables");
    s.library.reset(new IResourceLibrary(IModuleHandle(s.module)));
    std::vector<HWND> controls;
    for (const Window& w : s.windows)
        if (w.frame < 0 && (GetWindowLongA(w.handle, GWL_STYLE) & WS_CHILD))
            controls.push_back(w.handle);
    auto put = [](std::vector<std::uint8_t>& bytes, std::uint16_t word) {
        bytes.push_back(static_cast<std::uint8_t>(word));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    };
    for (unsigned id : {77u, 78u}) {
        unsigned entries = 1 + in.byte() % 3;
        std::vector<std::uint8_t> bytes;
        for (unsigned i = 0; i < entries; ++i) {
            std::uint8_t window = in.byte();
            std::uint8_t subTable = in.byte();
            std::uint16_t panel = nonZero(in.word());
            // Mostly the id of one of the frames, so that the lookups meet it.
            std::uint16_t windowId =
                nonZero(window < 0xC0 ? s.frames[window % s.frames.size()].object->id() : std::uint16_t(window));
            TableModel::Item item = {windowId, static_cast<std::uint16_t>(1 + subTable % 3), panel};
            s.tables.tables[id].push_back(item);
            put(bytes, item.window);
            put(bytes, item.subTable);
            put(bytes, item.panel);
        }
        hostAddResource(s.module, "HELPTABLE", static_cast<WORD>(id), bytes.data(), static_cast<DWORD>(bytes.size()));
    }
    const std::uint8_t missing[] = {1, 0, 9, 0, 1, 0};
    s.tables.tables[79].push_back({1, 9, 1});
    hostAddResource(s.module, "HELPTABLE", 79, missing, sizeof missing);
    for (std::uint16_t subTable = 1; subTable <= 3; ++subTable) {
        std::vector<std::uint8_t> bytes;
        std::vector<std::pair<std::uint16_t, std::uint16_t>> entries;
        unsigned count = in.byte() % 4;
        for (unsigned i = 0; i < count; ++i) {
            std::uint8_t control = in.byte();
            std::uint16_t panel = nonZero(in.word());
            // Mostly the id of one of the plain child windows.
            std::uint16_t controlId = nonZero(
                control < 0xC0 && !controls.empty()
                    ? static_cast<std::uint16_t>(GetWindowLongA(controls[control % controls.size()], GWL_ID))
                    : control);
            entries.emplace_back(controlId, panel);
            put(bytes, controlId);
            put(bytes, panel);
        }
        if (subTable == 3 && (shape & 0x40))
            continue;
        s.tables.subTables[subTable] = entries;
        hostAddResource(s.module, "HELPSUBTABLE", subTable, bytes.empty() ? &shape : bytes.data(),
                        static_cast<DWORD>(bytes.size()));
    }
}

// Per frame: whether the application has a handler there, attached before
// the help windows or after them, and its script of answers.
std::vector<std::pair<std::size_t, bool>> readApplications(korfuzz::Input& in, Scene& s)
{
    std::vector<std::pair<std::size_t, bool>> attachLater;
    for (std::size_t i = 0; i < s.frames.size(); ++i) {
        std::uint8_t spec = in.byte();
        if (!(spec & 1))
            continue;
        std::vector<Action> script(1 + (spec >> 2) % 4);
        for (Action& action : script) {
            std::uint8_t b = in.byte();
            action = {static_cast<std::uint8_t>(b & 0x40 ? nestedRoad : b % 8), static_cast<std::uint8_t>((b >> 3) & 1),
                      static_cast<std::uint8_t>((b >> 4) & 3), in.dword()};
        }
        unsigned index = static_cast<unsigned>(s.apps.size());
        s.apps.emplace_back(new Application(s, index, static_cast<unsigned>(i), std::move(script)));
        s.appFrame.push_back(static_cast<unsigned>(i));
        attachLater.emplace_back(index, (spec & 2) != 0);
    }
    return attachLater;
}

void attachApplications(Scene& s, const std::vector<std::pair<std::size_t, bool>>& apps, bool later)
{
    for (const auto& app : apps) {
        if (app.second != later)
            continue;
        unsigned frame = s.appFrame[app.first];
        s.apps[app.first]->handleEventsFor(s.frames[frame].object);
        s.attach(frame, {HandlerRef::appHandler, static_cast<unsigned>(app.first)});
    }
}

// The scene's own calls may fail like any other: the engine by its plan, a
// table load, libraries that come back empty.
template <class Call>
void tolerate(Call call)
{
    try {
        call();
    } catch (const IException&) {
    } catch (const std::runtime_error&) {
    }
}

void buildHelpWindows(korfuzz::Input& in, Scene& s)
{
    std::size_t count = 1 + in.byte() % maxHelpWindows;
    s.helps.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        std::uint8_t shape = in.byte();
        std::size_t f = in.byte() % s.frames.size();
        std::uint8_t association = in.byte();
        std::uint8_t table = in.byte();
        std::uint8_t libraries = in.byte();
        std::uint8_t active = in.byte();
        std::uint32_t usingPanel = in.dword();
        Help& h = s.helps[k];
        IFrameWindow* frame = s.frames[f].object;
        try {
            switch (shape % 4) {
            case 0:
                h.object = new IHTMLHelpWindow(frame, IHTMLHelpWindow::Style());
                break;
            case 1:
                h.object = new IHTMLHelpWindow(static_cast<IFrameWindow*>(nullptr), IHTMLHelpWindow::Style());
                break;
            case 2:
                h.object = new IHTMLHelpWindow(s.tableId(shape >> 2), frame);
                h.table = tableIds[(shape >> 2) & 3];
                break;
            default:
                h.object = new IHTMLHelpWindow(IWindowHandle(s.frames[f].handle));
                break;
            }
        } catch (const IException&) {
            continue;  // a table that does not load: no help window
        } catch (const std::runtime_error&) {
            continue;  // the engine failed in initLog
        }
        h.address = h.object;
        if (shape % 4 == 0 || shape % 4 == 2)
            s.attach(f, {HandlerRef::helpHandler, static_cast<unsigned>(k)});
        for (std::size_t i = 0; i < s.frames.size() && i < 8; ++i)
            if (association & (1u << i)) {
                h.object->setAssociatedWindow(s.frames[i].object);
                s.attach(i, {HandlerRef::helpHandler, static_cast<unsigned>(k)});
            }
        if (table & 1)
            tolerate([&] { s.setHelpTable(k, table >> 1); });
        if (libraries & 1)
            tolerate([&] { s.addLibraries(k, libraries >> 1); });
        if (active & 1) {
            IFrameWindow* activeFrame = s.frames[(active >> 1) % s.frames.size()].object;
            h.object->setActiveWindow(activeFrame, nullptr);
            h.active = activeFrame->handle();
        }
        h.object->setUsingHelp(usingPanel & 0xFF ? usingPanel : 0);
        h.usingPanel = usingPanel & 0xFF ? usingPanel : 0;
    }
}

// ---------------------------------------------------------------------------
// The steps.

void printTrace(const char* title, const std::vector<Event>& trace)
{
    std::fprintf(stderr, "%s:\n", title);
    for (const Event& e : trace)
        std::fprintf(stderr, "  %s\n", e.text().c_str());
}

// What the model said of a step.
template <class Outcome>
struct Prediction {
    bool certain = true;
    std::vector<Event> trace;
    unsigned long dispatchErrors = 0;
    Outcome outcome = Outcome();
};

// Null when the step went as predicted; or, where the model could not tell
// the end, began as predicted. Else what differs.
template <class Outcome>
const char* difference(const Prediction<Outcome>& p, const std::vector<Event>& trace, unsigned long dispatchErrors,
                       const Outcome& outcome)
{
    if (!p.certain)
        return trace.size() >= p.trace.size() && std::equal(p.trace.begin(), p.trace.end(), trace.begin())
                   ? nullptr
                   : "what reaches the application and the engine";
    if (trace != p.trace)
        return "what reaches the application and the engine";
    if (dispatchErrors != p.dispatchErrors)
        return "every exception inside a window procedure is kept and counted";
    if (!(outcome == p.outcome))
        return "the step's outcome";
    return nullptr;
}

HELPINFO readRequest(korfuzz::Input& in, const Scene& s, std::vector<HWND>& stale)
{
    HELPINFO info = {};
    info.cbSize = sizeof info;
    info.iContextType = static_cast<int>(in.dword());
    info.iCtrlId = static_cast<int>(in.dword());
    std::uint8_t item = in.byte();
    std::uint32_t junk = in.dword();
    std::uint32_t contextLow = in.dword();
    std::uint32_t contextHigh = in.dword();
    info.dwContextId = static_cast<DWORD_PTR>(contextLow) |
                       (sizeof(DWORD_PTR) > 4 ? static_cast<DWORD_PTR>(contextHigh) << 16 << 16 : 0);
    stale.clear();
    for (const Window& w : s.windows)
        if (!IsWindow(w.handle))
            stale.push_back(w.handle);
    switch (item % 6) {
    case 0:
        info.hItemHandle = s.windows[junk % s.windows.size()].handle;
        break;
    case 1:
        info.hItemHandle = stale.empty() ? nullptr : stale[junk % stale.size()];
        break;
    case 2:
        info.hItemHandle = s.menu;
        break;
    case 3:
        info.hItemHandle = s.subMenu;
        break;
    case 4:
        info.hItemHandle = nullptr;
        break;
    default:
        info.hItemHandle = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(junk));
        break;
    }
    return info;
}

// Runs one step of the scene and of the model, and compares. Where a help
// window or frame window went away inside its own help key request, the
// request may count as taken or not: either prediction will do.
template <class Predict, class Run>
void step(Scene& s, const char* what, Predict predict, Run run)
{
    typedef decltype(predict(std::declval<Model&>())) Outcome;
    std::vector<Prediction<Outcome>> predictions;
    for (bool goneTaken : {true, false}) {
        Model model(s);
        model.goneTaken = goneTaken;
        Prediction<Outcome> p;
        try {
            p.outcome = predict(model);
        } catch (const Uncertain&) {
            p.certain = false;
        }
        p.trace = model.trace;
        p.dispatchErrors = model.dispatchErrors;
        predictions.push_back(p);
        if (!model.sawGone)
            break;
    }
    s.trace.clear();
    s.unanswered.asked = 0;
    unsigned long errorsBefore = IWindow::dispatchErrorCount();
    Outcome actual = Outcome();
    try {
        actual = run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", what, error.what());
        broken("an exception crosses a window procedure");
    } catch (...) {
        std::fprintf(stderr, "%s\n", what);
        broken("an exception of another type crosses a window procedure");
    }
    unsigned long errors = IWindow::dispatchErrorCount() - errorsBefore;
    const char* first = nullptr;
    for (const auto& p : predictions) {
        const char* differs = difference(p, s.trace, errors, actual);
        if (!differs)
            return;
        first = first ? first : differs;
    }
    std::fprintf(stderr, "%s%s; %lu exceptions kept, %lu predicted\n", what,
                 predictions.front().certain ? "" : " (only its beginning is predicted)", errors,
                 predictions.front().dispatchErrors);
    printTrace("predicted", predictions.front().trace);
    printTrace("seen", s.trace);
    broken(first);
}

void helpKey(korfuzz::Input& in, Scene& s)
{
    std::uint8_t to = in.byte();
    std::uint8_t flags = in.byte();
    std::vector<HWND> stale;
    HELPINFO info = readRequest(in, s, stale);
    HWND target = s.windows[to % s.windows.size()].handle;
    const HELPINFO* record = (flags & 1) ? nullptr : &info;
    step(
        s, "the help key",
        [&](Model& m) { return static_cast<LRESULT>(m.sendMessage(target, WM_HELP, 0, record)); },
        [&] { return SendMessageA(target, WM_HELP, 0, reinterpret_cast<LPARAM>(record)); });
}

void helpByType(korfuzz::Input& in, Scene& s)
{
    std::size_t k = in.byte() % s.helps.size();
    std::uint8_t type = in.byte();
    if (!s.helps[k].object)
        return;
    IHTMLHelpWindow* help = s.helps[k].object;
    step(
        s, "help by type", [&](Model& m) { return m.show(k, type); },
        [&] {
            try {
                IHTMLHelpWindow& answer = help->show(static_cast<IHTMLHelpWindow::HelpType>(type));
                check(&answer == help, "help by type answers the help window");
            } catch (const std::runtime_error&) {
                return true;  // the engine's failure passes to the caller
            }
            return false;
        });
}

void helpCommand(korfuzz::Input& in, Scene& s)
{
    HWND target = s.windows[in.byte() % s.windows.size()].handle;
    std::uint8_t which = in.byte();
    std::uint16_t other = in.word();
    WPARAM command = which < 0xF0 ? IFrameHandler::keysHelpCommand + which % 3 : other;
    step(
        s, "a help command",
        [&](Model& m) { return static_cast<LRESULT>(m.sendMessage(target, WM_COMMAND, command, nullptr)); },
        [&] { return SendMessageA(target, WM_COMMAND, command, 0); });
}

void helpWindowLookup(korfuzz::Input& in, Scene& s)
{
    std::uint8_t choice = in.byte();
    IWindow* start = nullptr;
    bool isHelpWindow = false;
    if (choice & 1) {
        const Window& w = s.windows[(choice >> 1) % s.windows.size()];
        start = w.frame >= 0 ? s.frames[w.frame].object : w.object.get();
    } else if (choice & 2) {
        start = s.helps[(choice >> 2) % s.helps.size()].object;
        isHelpWindow = true;
    }
    step(
        s, "the help-window lookup", [&](Model& m) { return m.helpWindowOf(start, isHelpWindow); },
        [&] { return static_cast<const void*>(IHTMLHelpWindow::helpWindow(start)); });
}

void changeFocusOrActive(korfuzz::Input& in, Scene& s)
{
    std::uint8_t choice = in.byte();
    std::uint8_t which = in.byte();
    HWND window = s.windows[which % s.windows.size()].handle;
    if (choice & 1) {
        SetFocus(which & 0x80 || !IsWindow(window) ? HWND(0) : window);
        return;
    }
    Help& h = s.helps[(choice >> 1) % s.helps.size()];
    const Window& w = s.windows[which % s.windows.size()];
    IFrameWindow* frame = w.frame >= 0 && !(which & 0x80) ? s.frames[w.frame].object : nullptr;
    if (!h.object)
        return;
    h.object->setActiveWindow(frame, nullptr);
    h.active = frame ? static_cast<HWND>(frame->handle()) : HWND(0);
}

void tearDown(Scene& s, bool helpFirst)
{
    // The model's part of the teardown: one destroyHelpInstance for each
    // help window still there, each completing whatever the engine does.
    Model model(s);
    for (std::size_t k = 0; k < s.helps.size(); ++k)
        model.deleteHelp(k);
    s.trace.clear();
    s.tearDown(helpFirst);
    if (s.trace != model.trace) {
        printTrace("predicted", model.trace);
        printTrace("seen", s.trace);
        broken("the teardown tells the engine of each help window once");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libraryEntry(GetModuleHandleA(0), DLL_PROCESS_ATTACH, 0);
    WNDCLASSA plain = {};
    plain.lpfnWndProc = &DefWindowProcA;
    plain.cbWndExtra = 16;  // room for the id word of a top-level window
    plain.hInstance = GetModuleHandleA(0);
    plain.lpszClassName = plainClass;
    RegisterClassA(&plain);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    korfuzz::Input in(data, size);
    {
        Scene scene;
        theScene = &scene;
        korhelp1::reset();
        korhelp1::setCallObserver(&observeEngine);
        std::uint8_t order = in.byte();
        scene.plan.failingCalls = in.dword();
        scene.plan.failingAlways = in.byte();
        buildWindows(in, scene);
        recordOwners(in, scene);
        buildMenu(in, scene);
        buildTables(in, scene);
        auto apps = readApplications(in, scene);
        attachApplications(scene, apps, false);
        buildHelpWindows(in, scene);
        attachApplications(scene, apps, true);
        std::uint8_t focus = in.byte();
        if (focus & 1)
            SetFocus(scene.windows[(focus >> 1) % scene.windows.size()].handle);
        unsigned steps = 1 + in.byte() % 8;
        for (unsigned i = 0; i < steps; ++i) {
            switch (in.byte() % 5) {
            case 0:
                helpKey(in, scene);
                break;
            case 1:
                helpByType(in, scene);
                break;
            case 2:
                helpCommand(in, scene);
                break;
            case 3:
                helpWindowLookup(in, scene);
                break;
            default:
                changeFocusOrActive(in, scene);
                break;
            }
        }
        tearDown(scene, order & 1);
        SetFocus(0);
        theScene = nullptr;
    }
    korhelp1::reset();
    return 0;
}
