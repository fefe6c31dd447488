// Timings of the roads of a help request on the host stand-ins, each beside
// one bare SendMessageA in the same run, so that the figures read as
// multiples of a message and not as host-dependent nanoseconds.
//
// Every scene is built once per benchmark, outside the timed loop, and its
// road is run once before timing and checked: a scene that takes another
// road than the one named is reported as an error, not timed.
#include "loadentry.hpp"
#include "scenes.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace korbench;

namespace {

// True when nothing went wrong; otherwise the benchmark is failed.
bool right(benchmark::State& state, const std::string& wrong)
{
    if (!wrong.empty())
        state.SkipWithError(wrong.c_str());
    return wrong.empty();
}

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
    if (right(state, scene.wrongRoad(info, 5, 10, 0)))
        timePresses(state, scene, info);
}
BENCHMARK(BM_HelpKeyOwnContextId);

// The nearest context help id above the item, found range(0) windows up.
void BM_HelpKeyContextWalk(benchmark::State& state)
{
    const unsigned depth = static_cast<unsigned>(state.range(0));
    HelpScene scene(true);
    ContextChain chain(scene.client, depth);
    HELPINFO info = HelpScene::helpInfo(chain.item());
    if (right(state, scene.wrongRoad(info, 300, 30 + depth, 0)))
        timePresses(state, scene, info);
}
BENCHMARK(BM_HelpKeyContextWalk)->Arg(1)->Arg(8);

// The control's entry in the help table.
void BM_HelpKeyTableControlEntry(benchmark::State& state)
{
    HelpScene scene(true);
    HELPINFO info = HelpScene::helpInfo(scene.control10);
    if (right(state, scene.wrongRoad(info, 510, 10, 0)))
        timePresses(state, scene, info);
}
BENCHMARK(BM_HelpKeyTableControlEntry);

// Control 12 has no entry; the frame takes the request itself.
void BM_HelpKeyFrameTakesIt(benchmark::State& state)
{
    HelpScene scene(true, 7);
    HELPINFO info = HelpScene::helpInfo(scene.control12);
    if (right(state, scene.wrongRoad(info, 0, 0, 1)))
        timePresses(state, scene, info);
}
BENCHMARK(BM_HelpKeyFrameTakesIt);

// Control 12 has no entry and the frame answers 0: the frame's entry.
void BM_HelpKeyTableFrameEntry(benchmark::State& state)
{
    HelpScene scene(true, 0);
    HELPINFO info = HelpScene::helpInfo(scene.control12);
    if (right(state, scene.wrongRoad(info, 500, 12, 1)))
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
    if (!right(state, unexpectedJournal(scene.help, withTable ? 500 : 0x777, 1)))
        return;
    JournalKeeper journal;
    for (auto _ : state) {
        scene.help.show(IHTMLHelpWindow::generalHelp);
        journal.count();
    }
}
BENCHMARK(BM_GeneralHelp)->ArgName("table")->Arg(0)->Arg(1);

void BM_HelpWindowLookup(benchmark::State& state)
{
    NestedFrames frames(static_cast<unsigned>(state.range(0)));
    if (!right(state, frames.wrongRoad()))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(IHTMLHelpWindow::helpWindow(&frames.innermost()));
}
BENCHMARK(BM_HelpWindowLookup)->ArgName("frames")->Arg(1)->Arg(4)->Arg(16)->Arg(32);

// The sized table of range(0) entries, with distinct subtables or one
// shared, when it loads whole.
bool sizedTable(benchmark::State& state, IResourceId& id, unsigned& entries)
{
    unsigned k = 0;
    while (k < 3 && tableEntries[k] != state.range(0))
        ++k;
    entries = tableEntries[k];
    id = IResourceId(tableIdOf(k, state.range(1) != 0), tables());
    state.counters["entries"] = entries;
    IHtmlHelpTable table(id);
    return right(state, notWhole(table, entries, state.range(1) != 0));
}

// Construction and destruction of the table, both counted.
void BM_TableLoad(benchmark::State& state)
{
    IResourceId id(0);
    unsigned entries = 0;
    if (!sizedTable(state, id, entries))
        return;
    for (auto _ : state) {
        IHtmlHelpTable table(id);
        benchmark::DoNotOptimize(&table);
    }
}
BENCHMARK(BM_TableLoad)->ArgNames({"entries", "shared"})->ArgsProduct({{10, 100, 1000, 10000}, {0, 1}});

// The text form of a loaded table: one subtable statement per item.
void BM_TextForm(benchmark::State& state)
{
    IResourceId id(0);
    unsigned entries = 0;
    if (!sizedTable(state, id, entries))
        return;
    IHtmlHelpTable table(id);
    for (auto _ : state)
        benchmark::DoNotOptimize(table.textForm());
}
BENCHMARK(BM_TextForm)->ArgNames({"entries", "shared"})->ArgsProduct({{10, 100, 1000, 10000}, {0, 1}});

// The host stand-in's share of loading a table with distinct subtables:
// finding and locking every subtable resource. Subtracted from the table
// load it leaves the product's part.
void BM_HostSubtableResources(benchmark::State& state)
{
    IResourceId id(0);
    unsigned entries = 0;
    if (!sizedTable(state, id, entries))
        return;
    IHtmlHelpTable table(id);
    HMODULE module = tables().handle();
    std::vector<unsigned short> subTableIds;
    SequenceAsList<IHtmlHelpItem>::Cursor cursor(table.items);
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext())
        subTableIds.push_back(table.items.elementAt(cursor).subTable().subTableId);
    for (auto _ : state) {
        for (unsigned short subTableId : subTableIds) {
            HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(subTableId), "HELPSUBTABLE");
            benchmark::DoNotOptimize(LockResource(LoadResource(module, found)));
            benchmark::DoNotOptimize(SizeofResource(module, found));
        }
    }
}
BENCHMARK(BM_HostSubtableResources)->ArgNames({"entries", "shared"})->ArgsProduct({{10, 100, 1000, 10000}, {0}});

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
