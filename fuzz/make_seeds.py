#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

The seeds are committed; run this again only when an input layout changes.
Each seed starts the fuzzer near a case worth reaching: the worked table
examples, edition paths around their limits, and the help key scenes of
the tests."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    directory = os.path.join(HERE, "corpus", target)
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, name), "wb") as out:
        out.write(data)


def words(*values):
    return b"".join(struct.pack("<H", v) for v in values)


# fuzz_table: flags, table id, table length and bytes, subtable count, then
# per subtable its id, length and bytes.
def table_seed(table, subtables, table_id=10, flags=0):
    data = struct.pack("<BIH", flags, table_id, len(table)) + table + bytes([len(subtables)])
    for sub_id, sub in subtables:
        data += struct.pack("<HH", sub_id, len(sub)) + sub
    return data


write("fuzz_table", "shared_subtable",
      table_seed(words(1, 20, 101, 2, 20, 102, 0, 0, 0), [(20, words(5, 105, 0, 0))]))
write("fuzz_table", "missing_subtable", table_seed(words(1, 99, 101, 0, 0, 0), [(98, words(5, 105))]))
write("fuzz_table", "unterminated_odd_sizes",
      table_seed(words(1, 32, 101, 2, 33, 102) + b"\x07\x00\x01",
                 [(32, words(5, 325, 6, 326) + b"\x09"), (33, words(5, 335))]))
write("fuzz_table", "ids_from_the_table_above_65535",
      table_seed(words(1, 30, 101, 2, 31, 102, 3, 30, 103), [(0, words(5, 305)), (0, words(5, 315))],
                 table_id=65536 + 10, flags=3))
write("fuzz_table", "zero_words",
      table_seed(words(1, 20, 101, 0, 21, 5), [(20, words(5, 105, 0, 7, 6, 106)), (21, words(1, 1))]))
write("fuzz_table", "empty_table", table_seed(b"", []))
write("fuzz_table", "first_match",
      table_seed(words(1, 21, 111, 2, 22, 112, 1, 23, 113, 3, 24, 0xFFFF),
                 [(21, words(5, 151, 5, 152, 6, 161, 7, 0xFFFF)), (22, words(5, 251)),
                  (23, words(9, 191)), (24, b"")]))

# Made tables: flags with 16, table id, entries (0 for 65,535), distinct
# subtables less one, a shift (0), first subtable id, first panel, entries per subtable,
# the subtable without a resource, then changes (word index, value).
def made_table_seed(entries, subtables, sub_entries, missing=0xFFFF, changes=(), flags=0, table_id=10,
                    first_sub=0, first_panel=0):
    data = struct.pack("<BIHHBHHBHB", 16 | flags, table_id, entries, subtables - 1, 0, first_sub, first_panel,
                       sub_entries, missing, len(changes))
    return data + b"".join(struct.pack("<IH", at, value) for at, value in changes)


write("fuzz_table", "made_65535_entries_4096_subtables", made_table_seed(0, 4096, 2))
write("fuzz_table", "made_shared_through_set_help_table", made_table_seed(1000, 1, 3, flags=4))
write("fuzz_table", "made_from_settings_ended_by_a_zero_panel",
      made_table_seed(3000, 300, 1, changes=[(3 * 2000 + 2, 0)], flags=8))
write("fuzz_table", "made_missing_subtable", made_table_seed(500, 100, 1, missing=50))
write("fuzz_table", "shared_subtable_through_set_help_table",
      table_seed(words(1, 20, 101, 2, 20, 102, 0, 0, 0), [(20, words(5, 105, 0, 0))], flags=4))
write("fuzz_table", "missing_subtable_from_settings",
      table_seed(words(1, 99, 101, 0, 0, 0), [(98, words(5, 105))], flags=8))

# fuzz_edition: the code page (0: 1252, 1: 932, 2: 936, 3: 1251), what the
# engine does (0: answers, 1 to 3: raises), then the path.
def edition_seed(path, code_page=0, engine=0):
    return bytes([code_page, engine]) + path


edition = {
    "edition": edition_seed(b"C:\\APPS\\ZOQ\\BIN\\KWTQHM39.DLL"),
    "lower_case": edition_seed(b"c:\\apps\\zoq\\bin\\kwtqhm39.dll"),
    "mixed_case": edition_seed(b"D:\\x\\zOq\\BiN\\kWtQhM3"),
    "shortest_directory": edition_seed(b"C:\\ZOQ\\BIN\\KWTQHM39"),
    "directory_too_short": edition_seed(b"\\ZOQ\\BIN\\KWTQHM39.DLL"),
    "directory_one_short": edition_seed(b"X\\ZOQ\\BIN\\KWTQHM39"),
    "no_backslash": edition_seed(b"KWTQHM39.DLL"),
    "short_name": edition_seed(b"C:\\APPS\\ZOQ\\BIN\\KWTQHM"),
    "zoq_bin_inside": edition_seed(b"C:\\ZOQ\\BIN\\APPS\\KWTQHM39.DLL"),
    # Cut at 254 characters: seven letters of the name remain, or six.
    "cut_leaves_seven": edition_seed(b"C:\\" + b"A" * 235 + b"\\ZOQ\\BIN\\KWTQHM39.DLL"),
    "cut_leaves_six": edition_seed(b"C:\\" + b"A" * 236 + b"\\ZOQ\\BIN\\KWTQHM39.DLL"),
    "long_after_the_cut": edition_seed(b"C:\\" + b"B" * 300 + b"\\ZOQ\\BIN\\KWTQHM39.DLL"),
    # The engine raises in the configuration command.
    "engine_raises_class_library": edition_seed(b"C:\\APPS\\ZOQ\\BIN\\KWTQHM39.DLL", engine=1),
    "engine_raises_standard": edition_seed(b"C:\\APPS\\ZOQ\\BIN\\KWTQHM39.DLL", engine=2),
    "engine_raises_other": edition_seed(b"C:\\APPS\\ZOQ\\BIN\\KWTQHM39.DLL", engine=3),
    # Double-byte characters in code page 932: trail bytes 0x5C and a to z,
    # and a lead byte that the cut at 254 characters leaves last.
    "trail_backslash_before_zoq": edition_seed(b"C:\\APPS\\\x95\\ZOQ\\BIN\\KWTQHM39.DLL", code_page=1),
    "trail_letters": edition_seed(b"C:\\\x83e\x83X\x83g\\zoq\\bin\\kwtqhm39.dll", code_page=1),
    "trail_backslash_in_name": edition_seed(b"C:\\APPS\\ZOQ\\BIN\\KWTQHM3\x95\\X.DLL", code_page=1),
    "lead_byte_at_the_cut": edition_seed(b"C:\\" + b"D" * 234 + b"\\ZOQ\\BIN\\KWTQHM3\x83\x41", code_page=1),
    # 0xA0 leads a character in code page 936, not in 932.
    "trail_backslash_936": edition_seed(b"C:\\APPS\\\xa0\\ZOQ\\BIN\\KWTQHM39.DLL", code_page=2),
}
for name, path in edition.items():
    write("fuzz_edition", name, path)


# fuzz_helpkey: see the layout in fuzz_helpkey.cpp. Windows are frames
# (kinds 0 to 2) or plain windows (3 to 7); other windows are named by their
# place in the list, frames by their place among the frames.
FRAME, OWNED_FRAME, INNER_FRAME, CHILD, POPUP, OWNED, OVERLAPPED, CLIENT = range(8)
WITH_OBJECT, MADE_CLIENT = 0x40, 0x80
DECLINE, ANSWER, DELETE_HELP, DELETE_FRAME, TABLE, LIBRARIES, RAISE_OTHER, RAISE_STD, NESTED = range(9)
NESTED_KEYS, NESTED_GENERAL, NESTED_KEY, NESTED_COMMAND = range(4)
TABLE_NONE, TABLE_77, TABLE_78, TABLE_79 = range(4)
KEY, BY_TYPE, COMMAND, LOOKUP, FOCUS_OR_ACTIVE = range(5)
GENERAL, KEYS, USING = 1, 3, 4


def window(kind, ref=0, window_id=0, context=0):
    return struct.pack("<BBHI", kind, ref, window_id, context)


def action(kind, value=0, target=0, choice=0):
    return struct.pack("<BI", (0x40 if kind == NESTED else kind) | (target << 3) | (choice << 4), value)


# An application handler for a frame: attached after the help windows (so
# that it answers first) unless early is set.
def app(actions, early=False):
    return bytes([1 | (0 if early else 2) | ((len(actions) - 1) << 2)]) + b"".join(actions)


NO_APP = b"\x00"


def help_window(shape=0, frame=0, association=0, table=None, libraries=None, active=None, using=0):
    return bytes([shape, frame, association,
                  0 if table is None else 1 | (table << 1),
                  0 if libraries is None else 1 | (libraries << 1),
                  0 if active is None else 1 | (active << 1)]) + struct.pack("<I", using)


def table(entries):
    return bytes([len(entries) - 1]) + b"".join(struct.pack("<BBH", w, sub, panel) for w, sub, panel in entries)


def subtable(entries):
    return bytes([len(entries)]) + b"".join(struct.pack("<BH", c, panel) for c, panel in entries)


def tables(shape=0, first=((0, 0, 500),), second=((0, 0, 520),), subtables=((), (), ())):
    return bytes([shape]) + table(first) + table(second) + b"".join(subtable(e) for e in subtables)


def key(to, item, item_index, control, context=0, context_type=1, flags=0, context_high=0):
    return struct.pack("<BBBIIBIII", KEY, to, flags, context_type, control, item, item_index, context, context_high)


def by_type(help_type, help_index=0):
    return bytes([BY_TYPE, help_index, help_type])


def command(to, which, other=0):
    return bytes([COMMAND, to, which]) + struct.pack("<H", other)


def lookup(window_index=None, help_index=None):
    if window_index is not None:
        return bytes([LOOKUP, 1 | (window_index << 1)])
    return bytes([LOOKUP, 0 if help_index is None else 2 | (help_index << 2)])


def focus(window_index):
    return bytes([FOCUS_OR_ACTIVE, 1, window_index])


def helpkey_seed(windows, apps, helps, steps, owners=None, menu=b"\x00", tabs=None, focus_on=None,
                 order=0, failing_calls=0, failing_always=0):
    frames = sum(1 for w in windows if w[0] % 8 <= INNER_FRAME) or 1
    owners = owners if owners is not None else [0] * frames
    data = bytes([order]) + struct.pack("<IB", failing_calls, failing_always)
    data += bytes([len(windows) - 1]) + b"".join(windows)
    data += bytes(owners) + menu + (tabs if tabs is not None else tables())
    data += b"".join(apps) + bytes([len(helps) - 1]) + b"".join(helps)
    data += bytes([0 if focus_on is None else 1 | (focus_on << 1)])
    return data + bytes([len(steps) - 1]) + b"".join(steps)


# The scene of the tests: frame 1 with a client (window 1), controls 10 and
# 12, a group 20 and control 11 inside the group; a menu with 101 and 102;
# table 77 loaded with the help window; the frame answers the help-request
# query with 0.
scene_windows = [window(FRAME, 0, 1), window(CLIENT | WITH_OBJECT | MADE_CLIENT, 0), window(CHILD, 1, 10),
                 window(CHILD, 1, 12), window(CHILD, 1, 20, 0x10000), window(CHILD, 4, 11)]
scene_menu = bytes([1 | (2 << 1)]) + struct.pack("<HIHI", 101, 0x30033, 102, 0)
scene_tables = tables(first=[(0, 0, 500)], second=[(0, 0, 101)], subtables=[[(1, 510), (4, 511)], [], []])
write("fuzz_helpkey", "scene_of_the_tests", helpkey_seed(
    scene_windows, [app([action(ANSWER, 0)])], [help_window(2 | (TABLE_77 << 2), libraries=0)],
    [key(0, 0, 2, 10, context=0x70005), key(0, 0, 2, 10), key(0, 0, 5, 11), key(0, 0, 3, 12),
     key(0, 2, 0, 101, context_type=2), key(0, 2, 0, 102, context_type=2), focus(2), by_type(GENERAL),
     command(0, 2)],
    menu=scene_menu, tabs=scene_tables))

# Owned and inner frames, two help windows, answers that replace the table,
# add libraries and name the other help window, and a failing engine.
write("fuzz_helpkey", "two_help_windows_and_changing_answers", helpkey_seed(
    [window(FRAME, 0, 1), window(OWNED_FRAME, 0, 2, 300), window(INNER_FRAME, 0, 3), window(CHILD, 2, 40),
     window(POPUP, 0, 0, 400)],
    [app([action(TABLE, 0, choice=TABLE_78), action(ANSWER, 1, target=1)]),
     app([action(LIBRARIES, 0, target=1, choice=1), action(DECLINE)], early=True),
     app([action(ANSWER, 0x12345), action(TABLE, 0, choice=TABLE_NONE)])],
    [help_window(0, 0, 0b010, table=TABLE_77, libraries=0), help_window(0, 2, 0, libraries=3, using=0x21)],
    [key(2, 0, 3, 40), key(1, 0, 4, 0), command(2, 2), command(1, 0), lookup(3), lookup(help_index=0),
     by_type(USING, 1), by_type(KEYS, 1)],
    tabs=tables(first=[(0, 0, 500), (2, 1, 530)], subtables=[[(0, 410)], [(0, 420)], []]),
    focus_on=3, failing_calls=1 << 9))

write("fuzz_helpkey", "smallest", helpkey_seed([window(FRAME, 0, 5)], [NO_APP], [help_window()],
                                               [key(0, 4, 0, 0), key(0, 4, 0, 3, context=0x2FFFF)]))

# A table whose third subtable is missing: the help window cannot be made,
# and table 79 never loads.
write("fuzz_helpkey", "tables_that_do_not_load", helpkey_seed(
    [window(FRAME, 0, 1), window(CHILD, 0, 10)], [app([action(TABLE, 0, choice=TABLE_79)])],
    [help_window(2 | (TABLE_77 << 2)), help_window(0, table=TABLE_79)],
    [key(0, 0, 1, 10), key(0, 0, 1, 10, context=5)],
    tabs=tables(0x40, first=[(0, 2, 100)])))

# A menu with a submenu, a table set after the window is made, frames inside
# the client, and menu requests naming the submenu, no menu and junk.
sub_menu = bytes([1 | (1 << 1) | (2 << 4)]) + struct.pack("<HIHIHI", 201, 0, 301, 0x31, 302, 0x10000)
write("fuzz_helpkey", "submenu_and_late_table", helpkey_seed(
    [window(FRAME, 0, 1), window(CLIENT | WITH_OBJECT | MADE_CLIENT, 0), window(INNER_FRAME, 1, 8),
     window(INNER_FRAME, 1, 9), window(CHILD, 2, 30), window(CHILD, 3, 31)],
    [app([action(ANSWER, 0)]), app([action(ANSWER, 0)]), app([action(ANSWER, 1)])],
    [help_window(0, 0, 0b110, table=TABLE_77, libraries=0)],
    [key(1, 3, 0, 301, context_type=2), key(1, 3, 0, 302, context_type=2), key(2, 4, 0, 201, context_type=2),
     key(2, 5, 77, 201, context_type=2), key(1, 0, 4, 30), key(2, 0, 5, 31)],
    menu=sub_menu, tabs=tables(first=[(0, 0, 500), (1, 1, 800)], subtables=[[(1, 810)], [(2, 830)], []])))

# Frames inside windows without objects whose recorded owners form a cycle,
# and one that owns itself: the lookup must end.
cycle_windows = [window(FRAME, 0, 1), window(OVERLAPPED), window(INNER_FRAME, 1, 2), window(OVERLAPPED),
                 window(INNER_FRAME, 3, 3)]
write("fuzz_helpkey", "owner_cycle", helpkey_seed(
    cycle_windows, [NO_APP] * 3, [help_window()], [lookup(2), lookup(4)], owners=[0, 1 | (4 << 1), 1 | (2 << 1)]))
write("fuzz_helpkey", "frame_that_owns_itself", helpkey_seed(
    cycle_windows, [NO_APP] * 3, [help_window()], [lookup(4)], owners=[0, 0, 1 | (4 << 1)]))

# The frame's answer deletes the help window that asked: to the keys-help
# query of help by type and of the frame's keys-help command, and to the
# help-request query, with and without a table.
one_frame = [window(FRAME, 0, 1), window(CHILD, 0, 10)]
write("fuzz_helpkey", "keys_help_deletes_its_help_window", helpkey_seed(
    one_frame, [app([action(DELETE_HELP, 0x55)])], [help_window(libraries=0)], [by_type(KEYS)], focus_on=1))
write("fuzz_helpkey", "keys_command_deletes_its_help_window", helpkey_seed(
    one_frame, [app([action(DELETE_HELP, 0x55)], early=True)], [help_window(libraries=0)], [command(0, 0)],
    focus_on=1))
write("fuzz_helpkey", "help_request_deletes_its_help_window", helpkey_seed(
    one_frame, [app([action(DELETE_HELP, 0)])], [help_window(libraries=0)], [key(0, 0, 0, 10)]))
write("fuzz_helpkey", "help_request_deletes_its_help_window_with_a_table", helpkey_seed(
    one_frame, [app([action(DELETE_HELP, 0)])], [help_window(2 | (TABLE_77 << 2), libraries=0)],
    [key(0, 0, 1, 10)], tabs=tables(first=[(0, 0, 500)])))

# The frame window deletes itself in its answer to the keys-help query.
write("fuzz_helpkey", "keys_help_deletes_its_frame", helpkey_seed(
    one_frame, [app([action(DELETE_FRAME, 0x44)])], [help_window(libraries=0)], [by_type(KEYS)], focus_on=1))

# The engine raises in destroyHelpInstance, and the application raises
# something that is no exception class inside the dispatch.
write("fuzz_helpkey", "engine_fails_in_destroy", helpkey_seed(
    one_frame, [NO_APP], [help_window(libraries=0)], [key(0, 0, 0, 10, context=7)], failing_always=4))
write("fuzz_helpkey", "application_raises_another_type", helpkey_seed(
    one_frame, [app([action(RAISE_OTHER)])], [help_window(libraries=0)], [key(0, 0, 0, 10), by_type(KEYS)],
    focus_on=1))

# Roads run inside an answer: the inner request deletes the help window,
# and the outer one, still waiting on its own query, must end too.
write("fuzz_helpkey", "nested_request_deletes_its_help_window", helpkey_seed(
    one_frame, [app([action(NESTED, 0x66, choice=NESTED_KEYS), action(DELETE_HELP, 0x55)], early=True)],
    [help_window(libraries=0)], [by_type(KEYS)], focus_on=1))
write("fuzz_helpkey", "nested_help_key_and_command", helpkey_seed(
    one_frame, [app([action(NESTED, 0, choice=NESTED_KEY), action(ANSWER, 0), action(NESTED, 9, choice=NESTED_COMMAND),
                     action(ANSWER, 0x77)], early=True)],
    [help_window(2 | (TABLE_77 << 2), libraries=0)], [key(0, 0, 0, 10), by_type(KEYS)],
    tabs=tables(first=[(0, 0, 500)]), focus_on=1))

# A frame window that deletes itself in its answer to the help-window query,
# asked by the help-window lookup and by its own help command; and one whose
# help command then fails in the engine, so that its dispatch, with its
# window object gone, gives the event its default processing.
write("fuzz_helpkey", "lookup_frame_deletes_itself", helpkey_seed(
    one_frame, [app([action(DELETE_FRAME, 0)])], [help_window()], [lookup(0)]))
write("fuzz_helpkey", "command_frame_deletes_itself", helpkey_seed(
    one_frame, [app([action(DELETE_FRAME, 0)])], [help_window()], [command(0, 2)]))
write("fuzz_helpkey", "command_frame_deletes_itself_and_the_engine_fails", helpkey_seed(
    [window(FRAME, 0, 1), window(FRAME, 0, 2, 0x300), window(CHILD, 1, 10)],
    [app([action(DELETE_FRAME, 1)]), NO_APP], [help_window()], [command(0, 2)], focus_on=2, failing_always=1))
