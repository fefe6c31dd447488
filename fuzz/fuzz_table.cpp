// Help tables loaded from arbitrary "HELPTABLE" and "HELPSUBTABLE" bytes,
// checked against a reading of the same bytes made here.
//
// Input: flags byte; table id (4 bytes); table length (2) and bytes;
// subtable count byte; per subtable its id (2), length (2) and bytes.
// Lengths are cut to what the input still holds. Flag 1 takes the subtable
// ids from the table's own entries, so that loads succeed often; flag 2
// adds a second table under another id that must not be read.
#include "iedition.hpp"
#include "ihelptbl.hpp"

#include "classlib/iexcept.hpp"
#include "win32/hostcontrol.hpp"

#include "input.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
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

    std::uint16_t panelForWindow(std::uint16_t window) const
    {
        for (const Entry& item : items)
            if (item.window == window)
                return item.panel;
        return 0xFFFF;
    }
    std::uint16_t panelForControl(std::uint16_t control, std::uint16_t window) const
    {
        for (const Entry& item : items) {
            if (item.window != window)
                continue;
            for (const SubEntry& sub : subTables.at(item.subTable))
                if (sub.control == control)
                    return sub.panel;
            return 0xFFFF;
        }
        return 0xFFFF;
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
    return expected;
}

void compare(const IHtmlHelpTable& table, const Expected& expected, std::uint32_t id)
{
    check(table.resourceId == id, "the table keeps its whole id");
    check(table.items.numberOfElements() == expected.items.size(), "number of items");

    std::vector<const IHtmlHelpItem*> items;
    SequenceAsList<IHtmlHelpItem>::Cursor cursor(table.items);
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext())
        items.push_back(&table.items.elementAt(cursor));

    std::map<std::uint16_t, const IHtmlHelpSubTable*> shared;
    std::map<std::uint16_t, std::uint32_t> uses;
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
    std::set<const IHtmlHelpSubTable*> distinct;
    for (const auto& entry : shared)
        distinct.insert(entry.second);
    check(distinct.size() == shared.size(), "different subtable ids, different objects");

    // Every id that occurs, and neighbours that need not. Every control
    // meets every window while that stays small; in a large table every
    // window meets a few controls, and the first windows the controls of
    // their own first subtable, so that one input stays fast.
    std::set<std::uint16_t> windows = {0, 1, 0xFFFE, 0xFFFF}, controls = {0, 1, 0xFFFE, 0xFFFF};
    for (const Entry& item : expected.items) {
        windows.insert(item.window);
        windows.insert(static_cast<std::uint16_t>(item.window + 1));
    }
    for (const auto& sub : expected.subTables)
        for (const SubEntry& entry : sub.second) {
            controls.insert(entry.control);
            controls.insert(static_cast<std::uint16_t>(entry.control ^ 1));
        }
    const bool allPairs = windows.size() * controls.size() <= 4096;
    auto checkControl = [&](std::uint16_t control, std::uint16_t window) {
        check(table.panelForControl(control, window) == expected.panelForControl(control, window), "panelForControl");
    };
    for (std::uint16_t window : windows) {
        check(table.panelForWindow(window) == expected.panelForWindow(window), "panelForWindow");
        std::size_t met = 0;
        for (std::uint16_t control : controls)
            if (allPairs || ++met <= 8)
                checkControl(control, window);
    }
    if (!allPairs) {
        std::set<std::uint16_t> seen;
        for (const Entry& item : expected.items) {
            if (seen.size() >= 64)
                break;
            if (!seen.insert(item.window).second)
                continue;
            for (const SubEntry& entry : expected.subTables.at(item.subTable))
                checkControl(entry.control, item.window);
        }
    }

    // The text form grows by whole copies, one per statement: for texts of
    // megabytes that takes seconds under the sanitizers, so only smaller
    // ones are rendered.
    std::string want = expected.textForm(id);
    if (want.size() > 256 * 1024)
        return;
    std::string text(table.textForm());
    std::string head = "HELPTABLE " + std::to_string(id) + "\n";
    check(text.compare(0, head.size(), head) == 0, "the text form begins with the table statement");
    for (char c : text)
        check((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '\n',
              "the text form holds capitals, digits, spaces and line ends only");
    check(text == want, "the text form");
    for (std::size_t i = 0; i < items.size(); ++i)
        check(items[i]->subTable().useCount() == uses[expected.items[i].subTable],
              "the text form leaves the use counts as they were");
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
    Bytes table = input.bytes(input.word());

    std::map<std::uint16_t, Bytes> subResources;
    std::vector<std::pair<std::uint16_t, Bytes>> added;  // in the order they go into the module
    unsigned count = input.byte() % 8;
    for (unsigned i = 0; i < count; ++i) {
        std::uint16_t subId = input.word();
        if ((flags & 1) && 6 * i + 4 <= table.size())
            subId = wordOf(table, 6 * i + 2);
        Bytes bytes = input.bytes(input.word());
        // A module holds one resource of a type and id.
        if (subResources.emplace(subId, bytes).second)
            added.emplace_back(subId, bytes);
    }

    HMODULE module = hostCreateModule("C:\\KORFUZZ\\TABLES.DLL");
    check(module != 0, "a module for the resources");
    const std::uint8_t none = 0;
    hostAddResource(module, "HELPTABLE", static_cast<WORD>(id & 0xFFFF), table.empty() ? &none : table.data(),
                    static_cast<DWORD>(table.size()));
    if (flags & 2) {
        Bytes other(table.rbegin(), table.rend());
        other.insert(other.end(), {1, 0, 1, 0, 1, 0});
        hostAddResource(module, "HELPTABLE", static_cast<WORD>((id + 1) & 0xFFFF) ? static_cast<WORD>(id + 1) : 2,
                        other.data(), static_cast<DWORD>(other.size()));
    }
    for (const auto& sub : added)
        hostAddResource(module, "HELPSUBTABLE", sub.first, sub.second.empty() ? &none : sub.second.data(),
                        static_cast<DWORD>(sub.second.size()));

    Expected expected = expectedLoad(table, subResources);
    {
        IResourceLibrary library{IModuleHandle(module)};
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
    FreeLibrary(module);
    return 0;
}
