// The help key on arbitrary help records and window trees. Each input
// builds frames, plain windows, a client window, a menu, a help table and
// one help window on the host stand-in, makes some handles stale, sends
// WM_HELP requests to the frames and checks what reached the help engine.
//
// Input, read in order (fuzz/make_seeds.py writes seeds in this layout):
// frames, plain windows, menu, table, help window, query answers, what is
// destroyed, requests.
#include "iedition.hpp"
#include "helprequest.hpp"

#include "classlib/iexcept.hpp"
#include "classlib/iframe.hpp"
#include "classlib/ihandler.hpp"
#include "classlib/imenu.hpp"
#include "helpengine/journal.hpp"
#include "win32/hostcontrol.hpp"

#include "input.hpp"

#include <memory>
#include <string>
#include <vector>

using korfuzz::check;

namespace {

const char plainClass[] = "KorFuzzPlainWindow";

// Answers the help-request query with a fixed reply and keeps what it was asked.
class QueryAnswer : public IHandler {
public:
    explicit QueryAnswer(unsigned long reply) : reply(reply) {}
    const unsigned long reply;
    std::vector<std::pair<unsigned long, unsigned long>> asked;

protected:
    Boolean dispatchHandlerEvent(IEvent& event) override
    {
        if (event.eventId() != helpRequestQuery)
            return false;
        asked.emplace_back(event.parameter1().asUnsignedLong(), event.parameter2().asUnsignedLong());
        event.setResult(IEventData(reply));
        return true;
    }
};

HWND plainWindow(HWND parentOrOwner, DWORD style, std::uint32_t id)
{
    HMENU childId = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : 0;
    HWND window = CreateWindowExA(0, plainClass, "", style, 0, 0, 10, 10, parentOrOwner, childId, GetModuleHandleA(0), 0);
    check(window != 0, "a plain window can be made");
    if (!(style & WS_CHILD))
        SetWindowLongA(window, IWindow::idWordIndex, static_cast<LONG>(id));
    return window;
}

struct Scene {
    std::vector<std::unique_ptr<IFrameWindow>> frames;  // null once deleted
    std::vector<HWND> frameHandles;                     // kept when stale
    std::vector<bool> associated;
    std::vector<std::unique_ptr<QueryAnswer>> answers;  // per frame, may be null
    HWND client = 0;
    std::unique_ptr<IWindow> clientObject;
    std::vector<HWND> plain;
    std::vector<HWND> handles;  // every window made, live or not
    std::vector<HWND> stale;
    HMENU menu = 0, subMenu = 0;
    HMODULE module = 0;
    std::unique_ptr<IResourceLibrary> library;
    std::unique_ptr<IHTMLHelpWindow> help;
    bool hasTable = false;
    std::string libraries;
    // A help id given to a window or a menu item whose low 16 bits are
    // 0xFFFF: a panel id like any other once it is found that way.
    bool givesPanelFFFF = false;

    void setContextHelpId(HWND window, std::uint32_t helpId)
    {
        SetWindowContextHelpId(window, helpId);
        givesPanelFFFF = givesPanelFFFF || (helpId & 0xFFFF) == 0xFFFF;
    }

    ~Scene() { tearDown(true); }

    void tearDown(bool helpFirst)
    {
        if (helpFirst)
            help.reset();
        answers.clear();
        for (std::size_t i = frames.size(); i-- > 0;)
            frames[i].reset();
        clientObject.reset();
        for (std::size_t i = plain.size(); i-- > 0;)
            if (IsWindow(plain[i]))
                DestroyWindow(plain[i]);
        if (client && IsWindow(client))
            DestroyWindow(client);
        help.reset();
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

    std::uint16_t frameId(std::size_t index) const { return frames[index % frames.size()]->id(); }
};

void buildFrames(korfuzz::Input& in, Scene& s)
{
    unsigned count = 1 + in.byte() % 4;
    for (unsigned i = 0; i < count; ++i) {
        std::uint8_t kind = in.byte();
        std::uint16_t id = in.word();
        std::uint32_t contextHelpId = in.dword();
        IFrameWindow* frame;
        IWindow* other = i > 0 ? s.frames[(kind >> 2) % i].get() : nullptr;
        switch (i > 0 ? kind % 4 : 0) {
        case 1:
            frame = new IFrameWindow(id, nullptr, other);  // owned
            break;
        case 2:
            frame = new IFrameWindow(id, other);  // a frame inside a frame
            break;
        case 3:
            frame = new IFrameWindow(id, s.clientObject ? s.clientObject.get() : other);
            break;
        default:
            frame = new IFrameWindow(id);
            break;
        }
        s.frames.emplace_back(frame);
        s.frameHandles.push_back(frame->handle());
        s.handles.push_back(frame->handle());
        s.associated.push_back(false);
        if (contextHelpId != 0)
            s.setContextHelpId(frame->handle(), contextHelpId);
        // The first frame may get a client window, with or without its object.
        if (i == 0 && (kind & 0x80)) {
            s.client = plainWindow(frame->handle(), WS_CHILD, IFrameWindow::clientWindowId);
            s.handles.push_back(s.client);
            if (kind & 0x40) {
                s.clientObject.reset(new IWindow(s.client));
                frame->setClient(s.clientObject.get());
            }
        }
    }
}

void buildPlainWindows(korfuzz::Input& in, Scene& s)
{
    unsigned count = in.byte() % 9;
    for (unsigned i = 0; i < count; ++i) {
        std::uint8_t kind = in.byte();
        std::uint8_t parent = in.byte();
        std::uint32_t id = in.dword();
        std::uint32_t contextHelpId = in.dword();
        HWND above = s.handles[parent % s.handles.size()];
        static const DWORD styles[] = {WS_CHILD, WS_OVERLAPPED, WS_POPUP, WS_OVERLAPPED};
        HWND window = plainWindow(kind % 4 == 3 ? 0 : above, styles[kind % 4], id);
        if (contextHelpId != 0)
            s.setContextHelpId(window, contextHelpId);
        s.plain.push_back(window);
        s.handles.push_back(window);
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
            s.givesPanelFFFF = s.givesPanelFFFF || (helpId.second & 0xFFFF) == 0xFFFF;
        } catch (const IException&) {
            // An id the menu does not hold; the request may still name it.
        }
    }
}

// A table of up to three entries and the subtables 1 to 3; without the
// third one when the shape says so, so that loading may fail.
void buildTableModule(korfuzz::Input& in, Scene& s, std::uint8_t shape)
{
    s.module = hostCreateModule("C:\\KORFUZZ\\HELPKEY.DLL");
    check(s.module != 0, "a module for the help table");
    s.library.reset(new IResourceLibrary(IModuleHandle(s.module)));
    auto put = [](std::vector<std::uint8_t>& bytes, std::uint16_t word) {
        bytes.push_back(static_cast<std::uint8_t>(word));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    };
    std::vector<std::uint8_t> table;
    unsigned entries = 1 + ((shape >> 1) & 3) % 3;
    for (unsigned i = 0; i < entries; ++i) {
        std::uint8_t window = in.byte();
        std::uint8_t subTable = in.byte();
        std::uint16_t panel = in.word();
        // Mostly the id of one of the frames, so that the lookups meet it.
        put(table, window < 0xC0 ? s.frameId(window) : window);
        put(table, static_cast<std::uint16_t>(1 + subTable % 3));
        put(table, panel);
    }
    hostAddResource(s.module, "HELPTABLE", 77, table.data(), static_cast<DWORD>(table.size()));
    for (std::uint16_t subTable = 1; subTable <= 3; ++subTable) {
        std::vector<std::uint8_t> bytes;
        unsigned count = in.byte() % 4;
        for (unsigned i = 0; i < count; ++i) {
            std::uint8_t control = in.byte();
            std::uint16_t panel = in.word();
            // Mostly the id of one of the plain windows.
            put(bytes, control < 0xC0 && !s.plain.empty()
                           ? static_cast<std::uint16_t>(GetWindowLongA(s.plain[control % s.plain.size()], GWL_ID))
                           : control);
            put(bytes, panel);
        }
        if (subTable == 3 && (shape & 0x40))
            continue;
        hostAddResource(s.module, "HELPSUBTABLE", subTable, bytes.empty() ? &shape : bytes.data(),
                        static_cast<DWORD>(bytes.size()));
    }
}

void buildHelpWindow(korfuzz::Input& in, Scene& s)
{
    std::uint8_t tableShape = in.byte();
    if (tableShape & 1)
        buildTableModule(in, s, tableShape);
    std::uint8_t shape = in.byte();
    std::uint8_t association = in.byte();
    std::uint8_t active = in.byte();
    std::size_t first = shape % s.frames.size();
    try {
        if (s.library && (tableShape & 0x80))
            s.help.reset(new IHTMLHelpWindow(IResourceId(77, *s.library), s.frames[first].get()));
        else
            s.help.reset(new IHTMLHelpWindow(s.frames[first].get(), IHTMLHelpWindow::Style()));
        s.hasTable = s.library && (tableShape & 0x80);
    } catch (const IAccessError&) {
        return;  // a table with a missing subtable: no help window
    }
    s.associated[first] = true;
    for (std::size_t i = 0; i < s.frames.size(); ++i) {
        if (association & (1u << i)) {
            s.help->setAssociatedWindow(s.frames[i].get());
            s.associated[i] = true;
        }
    }
    if (s.library && !(tableShape & 0x80)) {
        try {
            s.help->setHelpTable(IResourceId(77, *s.library));
            s.hasTable = true;
        } catch (const IAccessError&) {
            s.hasTable = false;  // a failed load leaves no table
        }
    }
    if (shape & 0x10) {
        s.help->addLibraries("lib.chm");
        s.libraries = "lib.chm";
    }
    if (active & 1)
        s.help->setActiveWindow(s.frames[(active >> 1) % s.frames.size()].get(), nullptr);
    else if (active & 2)
        s.help->setActiveWindow(nullptr, nullptr);
}

void buildAnswers(korfuzz::Input& in, Scene& s)
{
    for (std::size_t i = 0; i < s.frames.size(); ++i) {
        std::uint8_t answer = in.byte();
        if (!(answer & 1)) {
            s.answers.emplace_back();
            continue;
        }
        s.answers.emplace_back(new QueryAnswer(answer >> 1));  // 0 or a non-zero word
        s.answers.back()->handleEventsFor(s.frames[i].get());
    }
}

void makeStale(korfuzz::Input& in, Scene& s)
{
    std::uint8_t plainMask = in.byte();
    std::uint8_t frameMask = in.byte();
    for (std::size_t i = 0; i < s.plain.size(); ++i)
        if ((plainMask & (1u << i)) && IsWindow(s.plain[i])) {
            DestroyWindow(s.plain[i]);
            s.stale.push_back(s.plain[i]);
        }
    for (std::size_t i = 0; i < s.frames.size(); ++i)
        if (frameMask & (1u << i)) {
            s.frames[i].reset();
            s.stale.push_back(s.frameHandles[i]);
        }
    if ((frameMask & 0x80) && s.client && IsWindow(s.client)) {
        DestroyWindow(s.client);
        s.stale.push_back(s.client);
    }
    // Windows that went with their parents are stale as well.
    for (HWND window : s.handles)
        if (!IsWindow(window))
            s.stale.push_back(window);
}

std::size_t queriesSoFar(const Scene& s)
{
    std::size_t count = 0;
    for (const auto& answer : s.answers)
        if (answer)
            count += answer->asked.size();
    return count;
}

void request(korfuzz::Input& in, Scene& s)
{
    std::uint8_t to = in.byte();
    std::uint8_t flags = in.byte();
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
    switch (item % 6) {
    case 0:
        info.hItemHandle = s.handles[junk % s.handles.size()];
        break;
    case 1:
        info.hItemHandle = s.stale.empty() ? nullptr : s.stale[junk % s.stale.size()];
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
    if (flags & 2)
        info.cbSize = in.dword();

    std::size_t frame = to % s.frames.size();
    HWND target = s.frameHandles[frame];
    bool withRecord = !(flags & 1);
    // The help window's handler sees the request itself.
    bool direct = s.help && s.frames[frame] && s.associated[frame] && IsWindow(target) && withRecord;

    korhelp1::clearJournal();
    std::size_t queriesBefore = queriesSoFar(s);
    std::vector<std::size_t> askedBefore;
    for (const auto& answer : s.answers)
        askedBefore.push_back(answer ? answer->asked.size() : 0);

    LRESULT result = SendMessageA(target, WM_HELP, 0, withRecord ? reinterpret_cast<LPARAM>(&info) : 0);

    std::vector<korhelp1::Call> calls = korhelp1::journal();
    std::size_t queries = queriesSoFar(s) - queriesBefore;
    unsigned short control = static_cast<unsigned short>(info.iCtrlId & 0xFFFF);
    unsigned short contextPanel = static_cast<unsigned short>(info.dwContextId & 0xFFFF);

    check(calls.size() <= 1, "at most one engine call per request");
    check(queries <= 1, "at most one help-request query per request");
    if (!withRecord)
        check(calls.empty() && queries == 0, "a help event without its record sends nothing");
    if (!s.help)
        check(calls.empty(), "without a help window nothing is shown");

    bool refused = false;
    for (std::size_t i = 0; i < s.answers.size(); ++i) {
        const QueryAnswer* answer = s.answers[i].get();
        if (!answer)
            continue;
        for (std::size_t q = askedBefore[i]; q < answer->asked.size(); ++q) {
            unsigned long kind = answer->asked[q].first, ids = answer->asked[q].second;
            check((ids >> 16) == control, "the query names the control id's low 16 bits");
            if (!s.hasTable)
                check((ids & 0xFFFF) == 0, "without a table the query names no window");
            if (info.iContextType == HELPINFO_MENUITEM)
                check(kind == menuRequest || kind == windowRequest, "a menu item's query kind");
            else
                check(kind == clientChildRequest || kind == windowRequest, "a window's query kind");
            refused = refused || answer->reply != 0;
        }
    }

    if (!calls.empty()) {
        const korhelp1::Call& call = calls.front();
        check(call.operation == "callXPV" && call.numbers.size() == 3 && call.numbers[0] == displayPanelCommand,
              "a help request sends only the display command");
        unsigned long panel = call.numbers[1];
        check(panel != 0 && panel <= 0xFFFF, "the displayed panel is a 16-bit panel");
        // The table's 0xFFFF means no entry and is never shown; the same
        // number from the request or a help id is a panel.
        check(panel != 0xFFFF || contextPanel == 0xFFFF || s.givesPanelFFFF,
              "a table lookup that finds nothing is not shown");
        check(call.numbers[2] == control, "the display names the control id's low 16 bits");
        check(call.window == s.help.get(), "the display comes from the help window");
        check(call.texts.size() == 2 && call.texts[0] == korhelp1::Text(s.libraries) && !call.texts[1],
              "the display names the help window's libraries");
        check(!refused, "a frame that takes the request gets no display after it");
        if (direct)
            check(result == 1, "a displayed request is answered as taken");
    }
    if (contextPanel != 0) {
        if (!calls.empty())
            check(calls.front().numbers[1] == contextPanel, "the request's own context id is the panel");
        check(queries == 0, "a request with its own context id asks no frame");
        if (direct)
            check(calls.size() == 1, "a request with its own context id is shown");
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
        std::uint8_t order = in.byte();
        buildFrames(in, scene);
        buildPlainWindows(in, scene);
        buildMenu(in, scene);
        buildHelpWindow(in, scene);
        buildAnswers(in, scene);
        makeStale(in, scene);
        unsigned requests = 1 + in.byte() % 6;
        for (unsigned i = 0; i < requests; ++i)
            request(in, scene);
        scene.tearDown(order & 1);
    }
    korhelp1::reset();
    return 0;
}
