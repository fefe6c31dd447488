// Help tables loaded from arbitrary "HELPTABLE" and "HELPSUBTABLE" bytes,
// checked against a reading of the same bytes made here. The reading and
// every check are linear in the size of the table, so that tables of 65,535
// entries stay fast.
//
// Input: flags byte; table id (4 bytes); then the table, in one of two forms.
// Bytes (flag 16 clear): table length (2) and bytes; subtable count byte;
// per subtable its id (2), length (2) and bytes. Lengths are cut to what the
// input still holds. Flag 1 takes the subtable ids from the table's own
// entries, so that loads succeed often.
// Made (flag 16 set): entries (2, 0 for 65,535), distinct subtables (2, up
// to 8,192), a shift (1) by which both are divided, first subtable id (2),
// first panel (2), entries per subtable (1), the subtable left without a
// resource (2, none when out of range), then changes: count byte, per
// change a word index (4) and its value (2).
// Flag 2 adds a second table under another id that must not be read. Flags
// 4 and 8 choose who loads the table: the table's constructor, the help
// window's setHelpTable, or the constructor from settings; through a help
// window the table is seen by what general help and the help key show.
#include "loadentry.hpp"
#include "ihelptbl.hpp"

#include "classlib/iexcept.hpp"
#include "classlib/iframe.hpp"
#include "helpengine/journal.hpp"
#include "helprequest.hpp"
#include "win32/hostcontrol.hpp"

#include "input.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using korfuzz::check;

namespace {

typedef std::vector<std::uint8_t> Bytes;

struct Entry {
    std::uint16_t window, subTable, panel;
};
struct SubEntry {
    std::uint16_t control, panel;
};

std::uint16_t wordOf(const Bytes& bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// A list of entries of the given number of words: it ends at the first
// entry with a zero word, or at the last whole entry.
std::vector<std::vector<std::uint16_t>> entriesOf(const Bytes& bytes, std::size_t words)
{
    std::vector<std::vector<std::uint16_t>> entries;
    for (std::size_t at = 0; at + 2 * words <= bytes.size(); at += 2 * words) {
        std::vector<std::uint16_t> entry;
        for (std::size_t w = 0; w < words; ++w)
            entry.push_back(wordOf(bytes, at + 2 * w));
        if (std::find(entry.begin(), entry.end(), 0) != entry.end())
            break;
        entries.push_back(entry);
    }
    return entries;
}

// What loading the table must give: its items, and the subtable that each
// subtable id reads, or that the load fails.
struct Expected {
    bool fails = false;
    std::vector<Entry> items;
    std::map<std::uint16_t, std::vector<SubEntry>> subTables;
    // First matches, made once: the window's first item, and a subtable's
    // first entry for a control (key: subtable id << 16 | control).
    std::unordered_map<std::uint16_t, const Entry*> firstItem;
    std::unordered_map<std::uint32_t, std::uint16_t> firstControl;

    void index()
    {
        for (const Entry& item : items)
            firstItem.emplace(item.window, &item);
        for (const auto& sub : subTables)
            for (const SubEntry& entry : sub.second)
                firstControl.emplace(static_cast<std::uint32_t>(sub.first) << 16 | entry.control, entry.panel);
    }
    std::uint16_t panelForWindow(std::uint16_t window) const
    {
        auto found = firstItem.find(window);
        return found == firstItem.end() ? 0xFFFF : found->second->panel;
    }
    std::uint16_t panelForControl(std::uint16_t control, std::uint16_t window) const
    {
        auto item = firstItem.find(window);
        if (item == firstItem.end())
            return 0xFFFF;
        auto found = firstControl.find(static_cast<std::uint32_t>(item->second->subTable) << 16 | control);
        return found == firstControl.end() ? 0xFFFF : found->second;
    }
    // The text form's length, so that a text of gigabytes is not made.
    std::size_t textSize(std::uint32_t id) const
    {
        auto digits = [](std::uint32_t n) { return std::to_string(n).size(); };
        std::size_t size = 10 + digits(id) + 1 + 6 + 4;
        for (const Entry& item : items) {
            size += 9 + digits(item.window) + 1 + digits(item.subTable) + 1 + digits(item.panel) + 1;
            size += 13 + digits(item.subTable) + 1 + 6 + 4;
            for (const SubEntry& sub : subTables.at(item.subTable))
                size += 12 + digits(sub.control) + 1 + digits(sub.panel) + 1;
        }
        return size;
    }
    std::string textForm(std::uint32_t id) const
    {
        std::string text = "HELPTABLE " + std::to_string(id) + "\nBEGIN\n";
        for (const Entry& item : items)
            text += "HELPITEM " + std::to_string(item.window) + " " + std::to_string(item.subTable) + " " +
                    std::to_string(item.panel) + "\n";
        text += "END\n";
        for (const Entry& item : items) {
            text += "HELPSUBTABLE " + std::to_string(item.subTable) + "\nBEGIN\n";
            for (const SubEntry& sub : subTables.at(item.subTable))
                text += "HELPSUBITEM " + std::to_string(sub.control) + " " + std::to_string(sub.panel) + "\n";
            text += "END\n";
        }
        return text;
    }
};

Expected expectedLoad(const Bytes& table, const std::map<std::uint16_t, Bytes>& subResources)
{
    Expected expected;
    for (const std::vector<std::uint16_t>& e : entriesOf(table, 3)) {
        Entry item = {e[0], e[1], e[2]};
        if (!expected.subTables.count(item.subTable)) {
            auto resource = subResources.find(item.subTable);
            if (resource == subResources.end()) {
                expected.fails = true;
                return expected;
            }
            std::vector<SubEntry>& subs = expected.subTables[item.subTable];
            for (const std::vector<std::uint16_t>& s : entriesOf(resource->second, 2))
                subs.push_back(SubEntry{s[0], s[1]});
        }
        expected.items.push_back(item);
    }
    expected.index();
    return expected;
}

// Windows to look up: those of the first items, their neighbours and the
// ends of the range; for each, controls of its subtable and one it lacks.
// Few when the table is large, since the product's lookups walk it.
std::vector<std::pair<std::uint16_t, std::vector<std::uint16_t>>> lookupsOf(const Expected& expected, std::size_t windows)
{
    std::vector<std::pair<std::uint16_t, std::vector<std::uint16_t>>> lookups;
    std::unordered_set<std::uint16_t> seen;
    auto add = [&](std::uint16_t window, std::vector<std::uint16_t> controls) {
        if (seen.insert(window).second)
            lookups.emplace_back(window, controls);
    };
    for (const Entry& item : expected.items) {
        if (lookups.size() >= windows)
            break;
        std::vector<std::uint16_t> controls = {0, 0xFFFF};
        for (const SubEntry& sub : expected.subTables.at(item.subTable)) {
            if (controls.size() >= 5)
                break;
            controls.push_back(sub.control);
            controls.push_back(static_cast<std::uint16_t>(sub.control ^ 1));
        }
        add(item.window, controls);
        add(static_cast<std::uint16_t>(item.window + 1), {1});
    }
    for (std::uint16_t window : {0, 1, 0xFFFE, 0xFFFF})
        add(window, {0, 1, 0xFFFF});
    return lookups;
}

void compare(const IHtmlHelpTable& table, const Expected& expected, std::uint32_t id)
{
    check(table.resourceId == id, "the table keeps its whole id");
    check(table.items.numberOfElements() == expected.items.size(), "number of items");

    std::vector<const IHtmlHelpItem*> items;
    SequenceAsList<IHtmlHelpItem>::Cursor cursor(table.items);
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext())
        items.push_back(&table.items.elementAt(cursor));

    std::unordered_map<std::uint16_t, const IHtmlHelpSubTable*> shared;
    std::unordered_map<std::uint16_t, std::uint32_t> uses;
    for (const Entry& item : expected.items)
        ++uses[item.subTable];
    for (std::size_t i = 0; i < items.size(); ++i) {
        const IHtmlHelpItem& item = *items[i];
        const Entry& want = expected.items[i];
        check(item.windowId == want.window && item.panelId == want.panel, "item window and panel, in order");
        const IHtmlHelpSubTable& sub = item.subTable();
        check(sub.subTableId == want.subTable, "item subtable id");
        auto known = shared.emplace(want.subTable, &sub);
        check(known.first->second == &sub, "items naming one subtable share one object");
        if (!known.second)
            continue;  // its entries have been checked at its first item
        check(sub.useCount() == uses[want.subTable], "a subtable is used once by each item naming it");
        const std::vector<SubEntry>& wantSubs = expected.subTables.at(want.subTable);
        check(sub.subItems.numberOfElements() == wantSubs.size(), "number of subitems");
        SequenceAsList<IHtmlHelpSubItem>::Cursor subCursor(sub.subItems);
        std::size_t s = 0;
        for (subCursor.setToFirst(); subCursor.isValid(); subCursor.setToNext(), ++s) {
            const IHtmlHelpSubItem& subItem = sub.subItems.elementAt(subCursor);
            check(subItem.controlId == wantSubs[s].control && subItem.panelId == wantSubs[s].panel,
                  "subitems, in order");
        }
    }
    std::unordered_set<const IHtmlHelpSubTable*> distinct;
    for (const auto& entry : shared)
        distinct.insert(entry.second);
    check(distinct.size() == shared.size(), "different subtable ids, different objects");

    for (const auto& lookup : lookupsOf(expected, items.size() <= 64 ? 64 : 8)) {
        check(table.panelForWindow(lookup.first) == expected.panelForWindow(lookup.first), "panelForWindow");
        for (std::uint16_t control : lookup.second)
            check(table.panelForControl(control, lookup.first) == expected.panelForControl(control, lookup.first),
                  "panelForControl");
    }

    if (expected.textSize(id) > 4 * 1024 * 1024)
        return;
    std::string want = expected.textForm(id);
    check(want.size() == expected.textSize(id), "the harness's text size");
    std::string text(table.textForm());
    check(text == want, "the text form");
    for (std::size_t i = 0; i < items.size(); ++i)
        check(items[i]->subTable().useCount() == uses[expected.items[i].subTable],
              "the text form leaves the use counts as they were");
}

// What general help and the help key show for the windows and controls of
// the lookups, through a help window with the table, against the table
// read here. The frame takes each window id in turn; its one control each
// control id.
void compareThroughWindow(IHTMLHelpWindow& help, IFrameWindow& frame, HWND control, const Expected& expected)
{
    help.setActiveWindow(&frame, 0);
    for (const auto& lookup : lookupsOf(expected, 8)) {
        std::uint16_t window = lookup.first;
        SetWindowLongA(frame.handle(), IWindow::idWordIndex, window);
        korhelp1::clearJournal();
        help.show(IHTMLHelpWindow::generalHelp);
        std::uint16_t panel = expected.panelForWindow(window);
        std::vector<korhelp1::Call> seen = korhelp1::journal();
        if (panel == 0 || panel == 0xFFFF)
            check(seen.empty(), "general help without a panel shows nothing");
        else
            check(seen.size() == 1 && seen[0].numbers == std::vector<unsigned long>{10, panel, window},
                  "general help shows the window's panel");
        for (std::uint16_t controlId : lookup.second) {
            SetWindowLongA(control, GWL_ID, controlId);
            HELPINFO info = {sizeof(HELPINFO), HELPINFO_WINDOW, controlId, control, 0, {0, 0}};
            korhelp1::clearJournal();
            SendMessageA(frame.handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
            std::uint16_t shown = expected.panelForControl(controlId, window);
            if (shown == 0 || shown == 0xFFFF)
                shown = panel;
            seen = korhelp1::journal();
            if (shown == 0 || shown == 0xFFFF)
                check(seen.empty(), "the help key without a panel shows nothing");
            else
                check(seen.size() == 1 && seen[0].numbers == std::vector<unsigned long>{10, shown, controlId},
                      "the help key shows the control's panel, or the window's");
        }
    }
    korhelp1::clearJournal();
}

// A help table of the made form (see the top of this file).
void makeTable(korfuzz::Input& input, Bytes& table, std::map<std::uint16_t, Bytes>& subResources)
{
    auto put = [](Bytes& bytes, std::uint16_t word) {
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    };
    std::uint32_t entries = input.word();
    if (entries == 0)
        entries = 65535;
    std::uint32_t subCount = input.word() % 8192 + 1;
    // Most inputs are small, so that the fuzzer stays fast; a shift of 0
    // keeps the sizes whole.
    unsigned shift = input.byte() % 16;
    entries = std::max<std::uint32_t>(entries >> shift, 1);
    subCount = std::max<std::uint32_t>(subCount >> shift, 1);
    std::uint32_t firstSub = input.word();
    std::uint32_t firstPanel = input.word();
    std::uint32_t subEntries = input.byte() % 16;
    std::uint32_t missing = input.word();
    // 7 is prime to 65535: the subtable ids differ.
    auto subTableId = [&](std::uint32_t s) { return static_cast<std::uint16_t>(1 + (firstSub + 7 * s) % 65535); };
    for (std::uint32_t i = 0; i < entries; ++i) {
        put(table, static_cast<std::uint16_t>(1 + i % 65535));
        put(table, subTableId(i % subCount));
        put(table, static_cast<std::uint16_t>(1 + (firstPanel + i) % 65535));
    }
    for (int w = 0; w < 3; ++w)
        put(table, 0);
    for (std::uint32_t s = 0; s < subCount; ++s) {
        if (s == missing)
            continue;
        Bytes& sub = subResources[subTableId(s)];
        for (std::uint32_t j = 0; j < subEntries; ++j) {
            put(sub, static_cast<std::uint16_t>(1 + (s + 13 * j) % 65535));
            put(sub, static_cast<std::uint16_t>(1 + (firstPanel + s + j) % 65535));
        }
        put(sub, 0);
        put(sub, 0);
    }
    for (unsigned changes = input.byte(); changes > 0; --changes) {
        std::size_t at = 2 * (input.dword() % (table.size() / 2));
        std::uint16_t value = input.word();
        table[at] = static_cast<std::uint8_t>(value & 0xFF);
        table[at + 1] = static_cast<std::uint8_t>(value >> 8);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libraryEntry(GetModuleHandleA(0), DLL_PROCESS_ATTACH, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    korfuzz::Input input(data, size);
    std::uint8_t flags = input.byte();
    std::uint32_t id = input.dword();
    if ((id & 0xFFFF) == 0)
        id |= 1;  // a resource is found by a non-zero 16-bit id

    Bytes table;
    std::map<std::uint16_t, Bytes> subResources;
    if (flags & 16) {
        makeTable(input, table, subResources);
    } else {
        table = input.bytes(input.word());
        for (unsigned i = 0, count = input.byte(); i < count; ++i) {
            std::uint16_t subId = input.word();
            if ((flags & 1) && 6 * i + 4 <= table.size())
                subId = wordOf(table, 6 * i + 2);
            // A module holds one resource of a type and id: the first stays.
            subResources.emplace(subId, input.bytes(input.word()));
        }
    }

    const char moduleName[] = "C:\\KORFUZZ\\TABLES.DLL";
    HMODULE module = hostCreateModule(moduleName);
    check(module != 0, "a module for the resources");
    const std::uint8_t none = 0;
    auto add = [&](const char* type, WORD resource, const Bytes& bytes) {
        hostAddResource(module, type, resource, bytes.empty() ? &none : bytes.data(), static_cast<DWORD>(bytes.size()));
    };
    add("HELPTABLE", static_cast<WORD>(id & 0xFFFF), table);
    if (flags & 2) {
        Bytes other(table.rbegin(), table.rend());
        other.insert(other.end(), {1, 0, 1, 0, 1, 0});
        add("HELPTABLE", static_cast<WORD>((id + 1) & 0xFFFF) ? static_cast<WORD>(id + 1) : 2, other);
    }
    for (const auto& sub : subResources)
        add("HELPSUBTABLE", sub.first, sub.second);

    Expected expected = expectedLoad(table, subResources);
    {
        IResourceLibrary library{IModuleHandle(module)};
        switch ((flags >> 2) & 3) {
        case 1: {
            IFrameWindow frame(1);
            HWND control = CreateWindowExA(0, "#32770", "", WS_CHILD, 0, 0, 10, 10, frame.handle(), 0, 0, 0);
            IHTMLHelpWindow help(&frame, IHTMLHelpWindow::Style());
            try {
                help.setHelpTable(IResourceId(id, library));
                check(!expected.fails, "a missing subtable raises IAccessError");
            } catch (const IAccessError&) {
                check(expected.fails, "a table with all its subtables loads");
                expected = Expected();  // the help window is left without a table
            }
            compareThroughWindow(help, frame, control, expected);
            DestroyWindow(control);
            break;
        }
        case 2: {
            IFrameWindow frame(1);
            HWND control = CreateWindowExA(0, "#32770", "", WS_CHILD, 0, 0, 10, 10, frame.handle(), 0, 0, 0);
            IHTMLHelpWindow::Settings settings;
            settings.setHelpTable(id).setHelpResLibrary(moduleName);
            std::unique_ptr<IHTMLHelpWindow> help;
            try {
                help.reset(new IHTMLHelpWindow(settings, &frame));
                check(!expected.fails, "a missing subtable raises IAccessError");
            } catch (const IAccessError&) {
                check(expected.fails, "a table with all its subtables loads");
            }
            if (help)
                compareThroughWindow(*help, frame, control, expected);
            help.reset();
            DestroyWindow(control);
            break;
        }
        default: {
            IHtmlHelpTable* loaded = 0;
            try {
                loaded = new IHtmlHelpTable(IResourceId(id, library));
            } catch (const IAccessError&) {
                check(expected.fails, "a table with all its subtables loads");
            }
            if (loaded) {
                check(!expected.fails, "a missing subtable raises IAccessError");
                compare(*loaded, expected, id);
                delete loaded;
            }
        }
        }
    }
    korhelp1::clearJournal();
    FreeLibrary(module);
    return 0;
}
