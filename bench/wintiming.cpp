// Timings of the roads of a help request on Wine's window manager, each as a
// multiple of one bare SendMessageA in the same run.
//
// Each figure is the median of batches timed with QueryPerformanceCounter.
// For every road of the help key, and for the help-window lookup, the
// program also finds its floor: the window-manager calls the road makes,
// recorded by counting entries put into the import tables of this program
// and of the class library for one run of the road, then made again on
// their own, with the same arguments, and timed the same way. A message of
// the road is made again to a bare window, so that the floor holds what the
// window manager spends on it and not the class library's dispatch.
//
// Every scene is built once, and its road run once and checked before it is
// timed: a scene that takes another road than the one named is reported,
// not timed, and the program answers 1.
#include "loadentry.hpp"
#include "scenes.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace korbench;

namespace {

// Timing.

double ticksPerNanosecond()
{
    static const double ticks = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1e9;
    }();
    return ticks;
}

long long now()
{
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

// How many runs of work make a batch long enough (about 2 ms, or one run)
// that the counter's grain does not count.
unsigned long runsPerBatch(const std::function<void()>& work)
{
    work();
    unsigned long runs = 1;
    for (;;) {
        long long start = now();
        for (unsigned long i = 0; i < runs; ++i)
            work();
        double elapsed = (now() - start) / ticksPerNanosecond();
        if (elapsed >= 2e6 || runs >= (1UL << 24))
            return runs;
        runs = elapsed < 1e5 ? runs * 16 : runs * 2;
    }
}

double batch(const std::function<void()>& work, unsigned long runs)
{
    long long start = now();
    for (unsigned long i = 0; i < runs; ++i)
        work();
    return (now() - start) / ticksPerNanosecond() / runs;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

const int batches = 15;

// Nanoseconds per run of work: the median of batches.
double nanosecondsPer(const std::function<void()>& work)
{
    unsigned long runs = runsPerBatch(work);
    std::vector<double> perRun;
    for (int i = 0; i < batches; ++i)
        perRun.push_back(batch(work, runs));
    return median(perRun);
}

// The same for two kinds of work, their batches taken by turns, so that a
// machine that slows down for a while slows both alike.
std::pair<double, double> nanosecondsPerEach(const std::function<void()>& first, const std::function<void()>& second)
{
    unsigned long firstRuns = runsPerBatch(first);
    unsigned long secondRuns = runsPerBatch(second);
    std::vector<double> firstPerRun, secondPerRun;
    for (int i = 0; i < batches; ++i) {
        firstPerRun.push_back(batch(first, firstRuns));
        secondPerRun.push_back(batch(second, secondRuns));
    }
    return std::make_pair(median(firstPerRun), median(secondPerRun));
}

// The window-manager calls of a road.

enum Function { sendMessage, getParent, getWindow, getWindowLong, getContextHelpId, getDesktopWindow, getClassName,
                getClassLong, getFocus, isWindow, functionCount };
const char* const functionNames[functionCount] = {"SendMessageA", "GetParent", "GetWindow", "GetWindowLongA",
                                                  "GetWindowContextHelpId", "GetDesktopWindow", "GetClassNameA",
                                                  "GetClassLongA", "GetFocus", "IsWindow"};

struct Call {
    Function function;
    HWND window;
    UINT number;  // the message, relation, index or buffer size
};

std::vector<Call>* recorded = 0;  // while a road is counted

void record(Function function, HWND window, UINT number)
{
    if (recorded)
        recorded->push_back(Call{function, window, number});
}

void* original[functionCount];

template <class F>
F real(Function function)
{
    return reinterpret_cast<F>(original[function]);
}

LRESULT WINAPI countedSendMessage(HWND h, UINT message, WPARAM w, LPARAM l)
{
    record(sendMessage, h, message);
    return real<decltype(&SendMessageA)>(sendMessage)(h, message, w, l);
}
HWND WINAPI countedGetParent(HWND h)
{
    record(getParent, h, 0);
    return real<decltype(&GetParent)>(getParent)(h);
}
HWND WINAPI countedGetWindow(HWND h, UINT relation)
{
    record(getWindow, h, relation);
    return real<decltype(&GetWindow)>(getWindow)(h, relation);
}
LONG WINAPI countedGetWindowLong(HWND h, int index)
{
    record(getWindowLong, h, static_cast<UINT>(index));
    return real<decltype(&GetWindowLongA)>(getWindowLong)(h, index);
}
DWORD WINAPI countedGetContextHelpId(HWND h)
{
    record(getContextHelpId, h, 0);
    return real<decltype(&GetWindowContextHelpId)>(getContextHelpId)(h);
}
HWND WINAPI countedGetDesktopWindow()
{
    record(getDesktopWindow, 0, 0);
    return real<decltype(&GetDesktopWindow)>(getDesktopWindow)();
}
int WINAPI countedGetClassName(HWND h, LPSTR name, int size)
{
    record(getClassName, h, static_cast<UINT>(size));
    return real<decltype(&GetClassNameA)>(getClassName)(h, name, size);
}
DWORD WINAPI countedGetClassLong(HWND h, int index)
{
    record(getClassLong, h, static_cast<UINT>(index));
    return real<decltype(&GetClassLongA)>(getClassLong)(h, index);
}
HWND WINAPI countedGetFocus()
{
    record(getFocus, 0, 0);
    return real<decltype(&GetFocus)>(getFocus)();
}
BOOL WINAPI countedIsWindow(HWND h)
{
    record(isWindow, h, 0);
    return real<decltype(&IsWindow)>(isWindow)(h);
}

void* const counted[functionCount] = {
    reinterpret_cast<void*>(&countedSendMessage),      reinterpret_cast<void*>(&countedGetParent),
    reinterpret_cast<void*>(&countedGetWindow),        reinterpret_cast<void*>(&countedGetWindowLong),
    reinterpret_cast<void*>(&countedGetContextHelpId), reinterpret_cast<void*>(&countedGetDesktopWindow),
    reinterpret_cast<void*>(&countedGetClassName),     reinterpret_cast<void*>(&countedGetClassLong),
    reinterpret_cast<void*>(&countedGetFocus),         reinterpret_cast<void*>(&countedIsWindow)};

// Puts the counting entries into the user32 imports of a module, or the
// real ones back.
void patchImports(HMODULE module, bool counting)
{
    BYTE* base = reinterpret_cast<BYTE*>(module);
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (const IMAGE_IMPORT_DESCRIPTOR* library =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         imports.VirtualAddress && library->Name; ++library) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + library->Name), "user32.dll") != 0)
            continue;
        const IMAGE_THUNK_DATA* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
        IMAGE_THUNK_DATA* entries = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++entries) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const char* name =
                reinterpret_cast<const char*>(reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name);
            for (int f = 0; f < functionCount; ++f) {
                if (std::strcmp(name, functionNames[f]) != 0)
                    continue;
                DWORD protection = 0;
                VirtualProtect(&entries->u1.Function, sizeof entries->u1.Function, PAGE_READWRITE, &protection);
                entries->u1.Function = reinterpret_cast<ULONG_PTR>(counting ? counted[f] : original[f]);
                VirtualProtect(&entries->u1.Function, sizeof entries->u1.Function, protection, &protection);
            }
        }
    }
}

// The calls that one run of the work makes from this program and the class
// library.
std::vector<Call> callsOf(const std::function<void()>& work)
{
    HMODULE modules[] = {GetModuleHandleA(0), GetModuleHandleA("BCL.dll")};
    std::vector<Call> calls;
    recorded = &calls;
    for (HMODULE module : modules)
        patchImports(module, true);
    work();
    for (HMODULE module : modules)
        patchImports(module, false);
    recorded = 0;
    return calls;
}

LRESULT CALLBACK answerAtOnce(HWND, UINT, WPARAM, LPARAM) { return 1; }

HWND bareWindow()
{
    static HWND window = [] {
        WNDCLASSA bare = {};
        bare.lpfnWndProc = &answerAtOnce;
        bare.hInstance = GetModuleHandleA(0);
        bare.lpszClassName = "KorTimingBareWindow";
        RegisterClassA(&bare);
        return CreateWindowExA(0, bare.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, GetModuleHandleA(0), 0);
    }();
    return window;
}

// The calls again, on their own: messages go to the bare window.
void makeCalls(const std::vector<Call>& calls)
{
    static HELPINFO info = {sizeof(HELPINFO), HELPINFO_WINDOW, 0, 0, 0, {0, 0}};
    char name[256];
    for (const Call& call : calls) {
        switch (call.function) {
        case sendMessage:
            SendMessageA(bareWindow(), call.number, 0, reinterpret_cast<LPARAM>(&info));
            break;
        case getParent:
            GetParent(call.window);
            break;
        case getWindow:
            GetWindow(call.window, call.number);
            break;
        case getWindowLong:
            GetWindowLongA(call.window, static_cast<int>(call.number));
            break;
        case getContextHelpId:
            GetWindowContextHelpId(call.window);
            break;
        case getDesktopWindow:
            GetDesktopWindow();
            break;
        case getClassName:
            GetClassNameA(call.window, name, std::min<int>(static_cast<int>(call.number), sizeof name));
            break;
        case getClassLong:
            GetClassLongA(call.window, static_cast<int>(call.number));
            break;
        case getFocus:
            GetFocus();
            break;
        case isWindow:
            IsWindow(call.window);
            break;
        default:
            break;
        }
    }
}

std::string describe(const std::vector<Call>& calls)
{
    std::map<std::string, int> counts;
    std::vector<std::string> order;
    for (const Call& call : calls) {
        std::string name = functionNames[call.function];
        if (call.function == sendMessage)
            name += call.number == WM_HELP ? "(WM_HELP)" : "(0x" + [&] {
                char hex[16];
                std::snprintf(hex, sizeof hex, "%X", call.number);
                return std::string(hex);
            }() + ")";
        if (counts[name]++ == 0)
            order.push_back(name);
    }
    std::string text;
    for (const std::string& name : order)
        text += (text.empty() ? "" : ", ") + name + " " + std::to_string(counts[name]);
    return text;
}

// Reporting.

double baseline = 0;
bool failed = false;

void fail(const std::string& what, const std::string& why)
{
    std::printf("%-40s FAILED: %s\n", what.c_str(), why.c_str());
    failed = true;
}

struct Road {
    std::string name;
    std::string calls;
    double floor;
    double measured;
    std::size_t engineCalls;
};
std::vector<Road> roads;
double engineCost = 0;  // one display command to the recording engine

// Times a road, and with its floor, batches of the two by turns.
void timeRoad(const std::string& name, const std::function<void()>& road, bool withFloor)
{
    JournalKeeper journal;
    auto work = [&] {
        road();
        journal.count();
    };
    double measured = 0;
    if (withFloor) {
        korhelp1::clearJournal();
        std::vector<Call> calls = callsOf(road);
        std::size_t engineCalls = korhelp1::journal().size();
        korhelp1::clearJournal();
        std::pair<double, double> both = nanosecondsPerEach(work, [&] { makeCalls(calls); });
        measured = both.first;
        roads.push_back(Road{name, describe(calls), both.second, measured, engineCalls});
    } else {
        measured = nanosecondsPer(work);
    }
    std::printf("%-40s %12.1f ns %10.2f x SendMessageA\n", name.c_str(), measured, measured / baseline);
}

void keyRoad(const std::string& name, HelpScene& scene, const HELPINFO& info, unsigned long panelId,
             unsigned long id, unsigned long frameAsked)
{
    std::string wrong = scene.wrongRoad(info, panelId, id, frameAsked);
    if (!wrong.empty())
        return fail(name, wrong);
    timeRoad(name, [&] { scene.press(info); }, true);
}

void helpKeyRoads()
{
    {
        HelpScene scene(true);
        HELPINFO info = HelpScene::helpInfo(scene.control10);
        info.dwContextId = 0x70005;
        keyRoad("help key: own context id", scene, info, 5, 10, 0);
    }
    for (unsigned depth : {1u, 8u}) {
        HelpScene scene(true);
        ContextChain chain(scene.client, depth);
        keyRoad("help key: context walk, " + std::to_string(depth) + " up", scene, HelpScene::helpInfo(chain.item()),
                300, 30 + depth, 0);
    }
    {
        HelpScene scene(true);
        keyRoad("help key: control entry", scene, HelpScene::helpInfo(scene.control10), 510, 10, 0);
    }
    {
        HelpScene scene(true, 7);
        keyRoad("help key: frame takes it", scene, HelpScene::helpInfo(scene.control12), 0, 0, 1);
    }
    {
        HelpScene scene(true, 0);
        keyRoad("help key: frame entry", scene, HelpScene::helpInfo(scene.control12), 500, 12, 1);
    }
}

void generalHelp()
{
    for (bool withTable : {false, true}) {
        std::string name = withTable ? "general help, table" : "general help, no table";
        HelpScene scene(withTable);
        SetWindowContextHelpId(scene.frame.handle(), 0x777);
        SetFocus(scene.control10);
        scene.help.show(IHTMLHelpWindow::generalHelp);
        std::string wrong = unexpectedJournal(scene.help, withTable ? 500 : 0x777, 1);
        if (!wrong.empty()) {
            fail(name, wrong);
            continue;
        }
        timeRoad(name, [&] { scene.help.show(IHTMLHelpWindow::generalHelp); }, true);
    }
}

void helpWindowLookup()
{
    for (unsigned count : {1u, 4u, 16u, 32u}) {
        std::string name = "helpWindow, " + std::to_string(count) + " frames";
        NestedFrames frames(count);
        std::string wrong = frames.wrongRoad();
        if (!wrong.empty()) {
            fail(name, wrong);
            continue;
        }
        timeRoad(name, [&] { IHTMLHelpWindow::helpWindow(&frames.innermost()); }, true);
    }
}

// What a road adds to its floor, in parts: the class library's dispatch of
// a message to a frame window whose first handler takes it, and one display
// command to the recording engine.
void partsOfTheRoads()
{
    IFrameWindow frame(1);
    ReplyingHandler answer(WM_USER, 1);
    answer.handleEventsFor(&frame);
    HWND handle = frame.handle();
    if (SendMessageA(handle, WM_USER, 0, 0) != 1)
        return fail("dispatch", "the frame's handler did not answer");
    timeRoad("dispatch to a frame's first handler", [&] { SendMessageA(handle, WM_USER, 0, 0); }, true);
    IHTMLHelpWindow help(&frame, IHTMLHelpWindow::Style());
    char libraries[] = "lib.chm";
    JournalKeeper journal;
    engineCost = nanosecondsPer([&] {
        htmlHelpMgr.callXPV(10, 5, libraries, 0, &help, 10);
        journal.count();
    });
    std::printf("%-40s %12.1f ns %10.2f x SendMessageA\n", "help engine: one display command", engineCost,
                engineCost / baseline);
}

// Loading and the text form of the sized tables, and what 10,000 entries
// cost as a multiple of 1,000.
void sizedTables()
{
    for (bool load : {true, false}) {
        for (bool shared : {false, true}) {
            std::string kind = std::string(load ? "table load" : "text form") + (shared ? ", shared" : ", distinct");
            std::map<unsigned, double> costs;
            for (unsigned k = 0; k < 4; ++k) {
                const unsigned entries = tableEntries[k];
                std::string name = kind + ", " + std::to_string(entries);
                IResourceId id(tableIdOf(k, shared), tables());
                IHtmlHelpTable table(id);
                std::string wrong = notWhole(table, entries, shared);
                if (!wrong.empty()) {
                    fail(name, wrong);
                    continue;
                }
                double ns = load ? nanosecondsPer([&] { IHtmlHelpTable again(id); })
                                 : nanosecondsPer([&] { table.textForm(); });
                std::printf("%-40s %12.1f ns %10.2f x SendMessageA, %.2f per entry\n", name.c_str(), ns, ns / baseline,
                            ns / baseline / entries);
                costs[entries] = ns;
            }
            if (costs.count(1000) && costs.count(10000))
                std::printf("%-40s 10,000 / 1,000 entries: %.1fx\n", kind.c_str(), costs[10000] / costs[1000]);
        }
    }
}

}  // namespace

int main()
{
    if (!libraryEntry(GetModuleHandleA(0), DLL_PROCESS_ATTACH, 0))
        return 2;
    for (int f = 0; f < functionCount; ++f)
        original[f] = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), functionNames[f]));
    HWND bare = bareWindow();
    if (bare == 0 || SendMessageA(bare, WM_USER, 0, 0) != 1) {
        std::printf("no bare window\n");
        return 1;
    }
    baseline = nanosecondsPer([&] { SendMessageA(bare, WM_USER, 0, 0); });
    std::printf("%-40s %12.1f ns %10.2f x SendMessageA\n", "SendMessageA to a bare window", baseline, 1.0);

    partsOfTheRoads();
    helpKeyRoads();
    generalHelp();
    helpWindowLookup();
    sizedTables();

    std::printf("\nFloors: the window-manager calls of each road, each at its cost in this run. Floor and\n"
                "measured in x SendMessageA; ratio = measured / floor; less engine: the ratio without the\n"
                "recording engine's display commands, at their cost above\n");
    std::printf("%-36s %7s %9s %7s %7s  %s\n", "road", "floor", "measured", "ratio", "less engine", "calls");
    for (const Road& road : roads)
        std::printf("%-36s %7.2f %9.2f %7.2f %11.2f  %s\n", road.name.c_str(), road.floor / baseline,
                    road.measured / baseline, road.measured / road.floor,
                    (road.measured - road.engineCalls * engineCost) / road.floor, road.calls.c_str());
    DestroyWindow(bare);
    libraryEntry(GetModuleHandleA(0), DLL_PROCESS_DETACH, 0);
    return failed ? 1 : 0;
}
