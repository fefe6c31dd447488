// Timings of the roads of a help request on the host stand-ins, each beside
// one bare SendMessageA in the same run, so that the figures read as
// multiples of a message and not as host-dependent nanoseconds.
//
// Every scene is built once per benchmark, outside the timed loop, and its
// road is run once before timing and checked: a scene that takes another
// road than the one named is reported as an error, not timed.
#include "iedition.hpp"
#include "ihelpdat.hpp"
#include "ihelptbl.hpp"

#include "classlib/iframe.hpp"
#include "classlib/ihandler.hpp"
#include "classlib/ireslib.hpp"
#include "helpengine/journal.hpp"
#include "win32/hostcontrol.hpp"
#include "win32/winapi.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The recording engine keeps a copy of every call. It is emptied every
// journalBatch calls inside the timed loop, and that clear is counted in:
// per call it costs about what freeing the recorded copy costs, which is
// the engine's share of a display, while pausing the timer per iteration
// would cost more than the roads themselves.
const unsigned journalBatch = 1024;

class JournalKeeper {
public:
    JournalKeeper() { korhelp1::clearJournal(); }
    ~JournalKeeper() { korhelp1::clearJournal(); }
    void count()
    {
        if (++fCalls == journalBatch) {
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

// Help table resources as the resource compiler lays them out: 16-bit
// little-endian words.
std::vector<unsigned char> resourceBytes(const std::vector<unsigned short>& words)
{
    std::vector<unsigned char> bytes;
    for (unsigned short word : words) {
        bytes.push_back(static_cast<unsigned char>(word & 0xFF));
        bytes.push_back(static_cast<unsigned char>(word >> 8));
    }
    return bytes;
}

bool addWords(HMODULE module, const char* type, WORD id, const std::vector<unsigned short>& words)
{
    std::vector<unsigned char> bytes = resourceBytes(words);
    return hostAddResource(module, type, id, bytes.data(), static_cast<DWORD>(bytes.size())) != FALSE;
}

// The help key's table: frame 1 with controls 10 and 11, frame 2 with
// control 10. Made once for the process, as an application's resources are.
const IResourceLibrary& sceneTables()
{
    static IResourceLibrary* library = [] {
        HMODULE module = hostCreateModule("C:\\KorBench\\Scene.dll");
        addWords(module, "HELPTABLE", 50, {1, 51, 500, 2, 52, 520, 0, 0, 0});
        addWords(module, "HELPSUBTABLE", 51, {10, 510, 11, 511, 0, 0});
        addWords(module, "HELPSUBTABLE", 52, {10, 525, 0, 0});
        return new IResourceLibrary(IModuleHandle(module));
    }();
    return *library;
}

// True when the journal holds exactly the one display command named, or
// nothing when panelId is 0; otherwise the benchmark is failed.
bool journalShows(benchmark::State& state, const IHTMLHelpWindow& help, unsigned long panelId, unsigned long id)
{
    std::vector<korhelp1::Call> expected;
    if (panelId != 0)
        expected.push_back({"callXPV", {10, panelId, id}, {std::string("lib.chm"), std::nullopt}, &help});
    std::vector<korhelp1::Call> seen = korhelp1::journal();
    korhelp1::clearJournal();
    if (seen == expected)
        return true;
    std::string text = "unexpected journal:";
    for (const korhelp1::Call& call : seen)
        text += " " + korhelp1::describe(call);
    state.SkipWithError(text.c_str());
    return false;
}

bool frameWasAsked(benchmark::State& state, ReplyingHandler& answer, unsigned long times)
{
    unsigned long asked = answer.answered;
    answer.answered = 0;
    if (asked != times)
        state.SkipWithError(("the frame was asked " + std::to_string(asked) + " times").c_str());
    return asked == times;
}

// A served frame window with a client window and two controls, as in an
// application: frame 1, client 0x8008, controls 10 and 12.
struct HelpScene {
    explicit HelpScene(bool withTable, unsigned long frameReply = 0) : frameAnswer(helpRequestQuery, frameReply)
    {
        help.addLibraries("lib.chm");
        frameAnswer.handleEventsFor(&frame);
        if (withTable)
            help.setHelpTable(IResourceId(50, sceneTables()));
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

    IFrameWindow frame{1};
    PlainWindow client{frame.handle(), IFrameWindow::clientWindowId};
    PlainWindow control10{client, 10};
    PlainWindow control12{client, 12};
    IHTMLHelpWindow help{&frame, IHTMLHelpWindow::Style()};
    ReplyingHandler frameAnswer;
};

// Times the help key in the scene; the road has been checked before.
void timePresses(benchmark::State& state, HelpScene& scene, const HELPINFO& info)
{
    JournalKeeper journal;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.press(info));
        journal.count();
    }
}

// The baseline: one message to a window whose procedure answers at once.
LRESULT CALLBACK answerAtOnce(HWND, UINT, WPARAM, LPARAM) { return 1; }

void BM_SendMessageBaseline(benchmark::State& state)
{
    WNDCLASSA bare = {};
    bare.lpfnWndProc = &answerAtOnce;
    bare.hInstance = GetModuleHandleA(0);
    bare.lpszClassName = "KorBenchBareWindow";
    RegisterClassA(&bare);
    HWND window = CreateWindowExA(0, bare.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, GetModuleHandleA(0), 0);
    if (window == 0 || SendMessageA(window, WM_USER, 0, 0) != 1) {
        state.SkipWithError("no bare window");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(SendMessageA(window, WM_USER, 0, 0));
    DestroyWindow(window);
}
BENCHMARK(BM_SendMessageBaseline);

// The request carries its own context id.
void BM_HelpKeyOwnContextId(benchmark::State& state)
{
    HelpScene scene(true);
    HELPINFO info = HelpScene::helpInfo(scene.control10);
    info.dwContextId = 0x70005;
    if (scene.press(info) != 1 || !journalShows(state, scene.help, 5, 10) || !frameWasAsked(state, scene.frameAnswer, 0))
        return;
    timePresses(state, scene, info);
}
BENCHMARK(BM_HelpKeyOwnContextId);

// The nearest context help id above the item, found range(0) windows up.
void BM_HelpKeyContextWalk(benchmark::State& state)
{
    const unsigned depth = static_cast<unsigned>(state.range(0));
    HelpScene scene(true);
    std::vector<std::unique_ptr<PlainWindow>> chain;
    chain.emplace_back(new PlainWindow(scene.client, 30));
    SetWindowContextHelpId(*chain.back(), 300);
    for (unsigned level = 1; level <= depth; ++level)
        chain.emplace_back(new PlainWindow(*chain.back(), 30 + level));
    HELPINFO info = HelpScene::helpInfo(*chain.back());
    if (scene.press(info) != 1 || !journalShows(state, scene.help, 300, 30 + depth) ||
        !frameWasAsked(state, scene.frameAnswer, 0))
        return;
    timePresses(state, scene, info);
    // Innermost first, so that no window outlives its parent.
    while (!chain.empty())
        chain.pop_back();
}
BENCHMARK(BM_HelpKeyContextWalk)->Arg(1)->Arg(8);

// The control's entry in the help table.
void BM_HelpKeyTableControlEntry(benchmark::State& state)
{
    HelpScene scene(true);
    HELPINFO info = HelpScene::helpInfo(scene.control10);
    if (scene.press(info) != 1 || !journalShows(state, scene.help, 510, 10) || !frameWasAsked(state, scene.frameAnswer, 0))
        return;
    timePresses(state, scene, info);
}
BENCHMARK(BM_HelpKeyTableControlEntry);

// Control 12 has no entry; the frame takes the request itself.
void BM_HelpKeyFrameTakesIt(benchmark::State& state)
{
    HelpScene scene(true, 7);
    HELPINFO info = HelpScene::helpInfo(scene.control12);
    if (scene.press(info) != 1 || !journalShows(state, scene.help, 0, 0) || !frameWasAsked(state, scene.frameAnswer, 1))
        return;
    timePresses(state, scene, info);
}
BENCHMARK(BM_HelpKeyFrameTakesIt);

// Control 12 has no entry and the frame answers 0: the frame's entry.
void BM_HelpKeyTableFrameEntry(benchmark::State& state)
{
    HelpScene scene(true, 0);
    HELPINFO info = HelpScene::helpInfo(scene.control12);
    if (scene.press(info) != 1 || !journalShows(state, scene.help, 500, 12) || !frameWasAsked(state, scene.frameAnswer, 1))
        return;
    timePresses(state, scene, info);
}
BENCHMARK(BM_HelpKeyTableFrameEntry);

// General help with the focus in the frame: from the table's frame entry,
// or, without a table, from the frame's context help id.
void BM_GeneralHelp(benchmark::State& state)
{
    const bool withTable = state.range(0) != 0;
    HelpScene scene(withTable);
    SetWindowContextHelpId(scene.frame.handle(), 0x777);
    SetFocus(scene.control10);
    scene.help.show(IHTMLHelpWindow::generalHelp);
    if (!journalShows(state, scene.help, withTable ? 500 : 0x777, 1))
        return;
    JournalKeeper journal;
    for (auto _ : state) {
        scene.help.show(IHTMLHelpWindow::generalHelp);
        journal.count();
    }
}
BENCHMARK(BM_GeneralHelp)->ArgName("table")->Arg(0)->Arg(1);

// range(0) frames, each inside the client window of the one around it; the
// help window serves the outermost, the inner frames answer the query 0.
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
    const IHTMLHelpWindow* help() const { return fHelp.get(); }
    unsigned long innerQueries() const
    {
        unsigned long asked = 0;
        for (const auto& silent : fSilent)
            asked += silent->answered;
        return asked;
    }

private:
    std::vector<std::unique_ptr<IFrameWindow>> fFrames;
    std::vector<std::unique_ptr<PlainWindow>> fClients;
    std::vector<std::unique_ptr<IWindow>> fClientObjects;
    std::vector<std::unique_ptr<ReplyingHandler>> fSilent;
    std::unique_ptr<IHTMLHelpWindow> fHelp;
};

void BM_HelpWindowLookup(benchmark::State& state)
{
    const unsigned count = static_cast<unsigned>(state.range(0));
    NestedFrames frames(count);
    if (IHTMLHelpWindow::helpWindow(&frames.innermost()) != frames.help() || frames.innerQueries() != count - 1) {
        state.SkipWithError("the lookup did not pass through every frame to the help window");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(IHTMLHelpWindow::helpWindow(&frames.innermost()));
}
BENCHMARK(BM_HelpWindowLookup)->ArgName("frames")->Arg(1)->Arg(4)->Arg(16)->Arg(32);

// A table of `entries` windows: window i has panel 1000 + i and, in its
// subtable, controls 10 and 11 with the panels 10000 + 2i and 10001 + 2i.
// With distinct subtables every window has one of its own, the loader's
// most reading; with a shared one every window names subtable 1, whose
// controls have the panels of window 0. One module per size and kind, made
// once for the process.
HMODULE tableModule(unsigned entries, bool shared)
{
    static std::map<std::pair<unsigned, bool>, HMODULE> modules;
    HMODULE& module = modules[std::make_pair(entries, shared)];
    if (module == 0) {
        module = hostCreateModule(
            ("C:\\KorBench\\Table" + std::to_string(entries) + (shared ? "Shared" : "") + ".dll").c_str());
        std::vector<unsigned short> table;
        for (unsigned i = 0; i < entries; ++i) {
            unsigned short id = static_cast<unsigned short>(i + 1);
            table.insert(table.end(), {id, shared ? static_cast<unsigned short>(1) : id,
                                       static_cast<unsigned short>(1000 + i)});
            if (!shared || i == 0)
                addWords(module, "HELPSUBTABLE", id,
                         {10, static_cast<unsigned short>(10000 + 2 * i), 11, static_cast<unsigned short>(10001 + 2 * i),
                          0, 0});
        }
        table.insert(table.end(), {0, 0, 0});
        addWords(module, "HELPTABLE", 1, table);
    }
    return module;
}

// Loads the table of tableModule and checks its last window; false, with
// the benchmark failed, when it did not load whole.
bool loadsWhole(benchmark::State& state, const IResourceLibrary& library, unsigned entries, bool shared)
{
    IHtmlHelpTable table{IResourceId(1, library)};
    unsigned short last = static_cast<unsigned short>(entries);
    unsigned long lastControlPanel = 10001 + (shared ? 0 : 2 * (entries - 1));
    if (table.items.numberOfElements() == entries && table.panelForWindow(last) == 1000 + entries - 1 &&
        table.panelForControl(11, last) == lastControlPanel)
        return true;
    state.SkipWithError("the table did not load whole");
    return false;
}

void tableCounters(benchmark::State& state, unsigned entries)
{
    state.counters["entries"] = entries;
    state.SetComplexityN(entries);
}

// Construction and destruction of the table, both counted.
void BM_TableLoad(benchmark::State& state)
{
    const unsigned entries = static_cast<unsigned>(state.range(0));
    const bool shared = state.range(1) != 0;
    IResourceLibrary library{IModuleHandle(tableModule(entries, shared))};
    if (!loadsWhole(state, library, entries, shared))
        return;
    for (auto _ : state) {
        IHtmlHelpTable table{IResourceId(1, library)};
        benchmark::DoNotOptimize(&table);
    }
    tableCounters(state, entries);
}
BENCHMARK(BM_TableLoad)->ArgNames({"entries", "shared"})->ArgsProduct({{10, 100, 1000, 10000}, {0, 1}});

// The text form of a loaded table: one subtable statement per item.
void BM_TextForm(benchmark::State& state)
{
    const unsigned entries = static_cast<unsigned>(state.range(0));
    const bool shared = state.range(1) != 0;
    IResourceLibrary library{IModuleHandle(tableModule(entries, shared))};
    if (!loadsWhole(state, library, entries, shared))
        return;
    IHtmlHelpTable table{IResourceId(1, library)};
    const std::string lastLine = "HELPSUBITEM 11 " + std::to_string(10001 + (shared ? 0 : 2 * (entries - 1))) + "\nEND\n";
    std::string text(table.textForm());
    if (text.size() < lastLine.size() || text.compare(text.size() - lastLine.size(), lastLine.size(), lastLine) != 0) {
        state.SkipWithError("the text form does not end in the last subtable");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(table.textForm());
    tableCounters(state, entries);
}
BENCHMARK(BM_TextForm)->ArgNames({"entries", "shared"})->ArgsProduct({{10, 100, 1000, 10000}, {0, 1}});

// The host stand-in's share of loading: finding and locking every subtable
// resource. Subtracted from the table load it leaves the product's part.
void BM_HostSubtableResources(benchmark::State& state)
{
    const unsigned entries = static_cast<unsigned>(state.range(0));
    HMODULE module = tableModule(entries, false);
    for (auto _ : state) {
        for (unsigned i = 1; i <= entries; ++i) {
            HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(i), "HELPSUBTABLE");
            benchmark::DoNotOptimize(LockResource(LoadResource(module, found)));
            benchmark::DoNotOptimize(SizeofResource(module, found));
        }
    }
    tableCounters(state, entries);
}
BENCHMARK(BM_HostSubtableResources)->ArgName("entries")->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // As the loader does before the application sees the library.
    if (!libraryEntry(GetModuleHandleA(0), DLL_PROCESS_ATTACH, 0))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    libraryEntry(GetModuleHandleA(0), DLL_PROCESS_DETACH, 0);
    return 0;
}
