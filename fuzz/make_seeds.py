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


# fuzz_helpkey: see the layout in fuzz_helpkey.cpp.
def frame(kind, frame_id, context=0):
    return struct.pack("<BHI", kind, frame_id, context)


def plain(kind, parent, window_id, context=0):
    return struct.pack("<BBII", kind, parent, window_id, context)


def help_request(to, item, item_index, control, context=0, context_type=1, flags=0, context_high=0):
    return struct.pack("<BBIIBIII", to, flags, context_type, control, item, item_index, context, context_high)


def helpkey_seed(order, frames, plains, menu, help_window, answers, stale, requests):
    data = bytes([order, len(frames) - 1]) + b"".join(frames)
    data += bytes([len(plains)]) + b"".join(plains)
    data += menu + help_window + bytes(answers) + bytes(stale)
    return data + bytes([len(requests) - 1]) + b"".join(requests)


# The scene of the tests: frame 1 with a client (handle 1), controls 10, 12,
# a group 20 and control 11 inside the group; a menu with 101 and 102; a
# table of three entries loaded with the help window.
scene_menu = bytes([1 | (2 << 1)]) + struct.pack("<HIHI", 101, 0x30033, 102, 0)
scene_table = (bytes([0x85]) + bytes([0, 0]) + words(500) + bytes([0xC5, 1]) + words(600) + bytes([0, 2]) + words(0)
               + bytes([2, 0]) + words(510) + bytes([3]) + words(511) + bytes([0]) + bytes([1, 1]) + words(520))
write("fuzz_helpkey", "scene_of_the_tests", helpkey_seed(
    0, [frame(0xC0, 1)],
    [plain(0, 1, 10), plain(0, 1, 12), plain(0, 1, 20, 0x10000), plain(0, 4, 11)],
    scene_menu, scene_table + bytes([0x10, 0, 0]), [1], [0, 0],
    [help_request(0, 0, 2, 10, context=0x70005), help_request(0, 0, 2, 10), help_request(0, 0, 5, 11),
     help_request(0, 0, 3, 12), help_request(0, 2, 0, 101, context_type=2),
     help_request(0, 2, 0, 102, context_type=2)]))

# Owned and inner frames, an owned popup with a help id, the active frame
# made stale, and requests with a null record, a stale and a junk handle.
write("fuzz_helpkey", "owners_and_stale_frames", helpkey_seed(
    1, [frame(0, 1), frame(1, 2), frame(2, 3, 300)],
    [plain(2, 0, 0, 400), plain(0, 3, 40)],
    b"\x00", b"\x00" + bytes([0x10, 0b101, 1 | (1 << 1)]), [1, 3, 0], [0, 0b010],
    [help_request(2, 0, 4, 40), help_request(0, 0, 4, 40, flags=1), help_request(0, 1, 0, 7),
     help_request(2, 5, 0x123456, 9), help_request(0, 0, 0, 0, context=0xFFFF0000)]))

write("fuzz_helpkey", "smallest", helpkey_seed(0, [frame(0, 5)], [], b"\x00", b"\x00\x00\x00\x00", [0], [0, 0],
                                                [help_request(0, 4, 0, 0), help_request(0, 4, 0, 3, context=0x2FFFF)]))

# A table whose third subtable is missing: the help window cannot be made.
write("fuzz_helpkey", "table_without_its_subtable", helpkey_seed(
    0, [frame(0, 1)], [plain(0, 0, 10)], b"\x00",
    bytes([0xC1, 0, 2]) + words(100) + bytes([0, 0, 0]) + bytes([0x10, 0, 0]), [1], [0, 0],
    [help_request(0, 0, 1, 10), help_request(0, 0, 1, 10, context=5)]))

# A menu with a submenu, a table set after the window is made, frames inside
# the client, and menu requests naming the submenu, no menu and junk.
sub_menu = bytes([1 | (1 << 1) | (2 << 4)]) + struct.pack("<HIHIHI", 201, 0, 301, 0x31, 302, 0x10000)
write("fuzz_helpkey", "submenu_and_late_table", helpkey_seed(
    0, [frame(0xC0, 1), frame(3, 8), frame(3, 9)], [plain(0, 2, 30), plain(0, 3, 31)],
    sub_menu,
    bytes([0x03]) + bytes([0, 0]) + words(500) + bytes([1, 1]) + words(800) + bytes([1, 0]) + words(810)
    + bytes([1, 1]) + words(830) + bytes([0]) + bytes([0x10, 0b110, 1 | (1 << 1)]),
    [1, 1, 5], [0, 0],
    [help_request(1, 3, 0, 301, context_type=2), help_request(1, 3, 0, 302, context_type=2),
     help_request(2, 4, 0, 201, context_type=2), help_request(2, 5, 77, 201, context_type=2),
     help_request(1, 0, 3, 30), help_request(2, 0, 4, 31)]))
