#!/usr/bin/env python3
# The machine behind bench/compare, in three steps:
#
#   compare_machine.py base MACHINE          WIN.INI and SYSTEM.INI of a million lines each, and
#                                            20,000 files in the SYSTEM folder
#   compare_machine.py change MACHINE EXPECT changes a few thousand lines of both files and adds
#                                            files to SYSTEM (after the backup set is taken);
#                                            writes what the report must then hold to EXPECT
#   compare_machine.py check REPORT EXPECT   checks the compare file against EXPECT
#
# The files are plain INI text with CR LF line ends: sections of varied length, keys that are
# unique in the file beside lines that repeat from section to section (as the same driver or
# font lines do on a real machine), comments, blank lines and a few lines longer than the
# 125 characters that Compare reads at a time. Only keys that are unique in their file are
# changed or removed, and added lines are new, so the report's lines are known exactly.
import json
import os
import random
import sys

LINES_PER_FILE = 1_000_000
SYSTEM_FILES = 20_000
ADDED_SYSTEM_FILES = 300
CHANGED, ADDED, REMOVED = 1500, 1000, 1000

KEYS = [
    "device", "load", "run", "Beep", "Spooler", "DeviceNotSelectedTimeout", "TransmissionRetryTimeout",
    "DoubleClickSpeed", "CursorBlinkRate", "MouseThreshold", "Wallpaper", "TileWallpaper", "GridGranularity",
    "IconSpacing", "sCountry", "iCountry", "sLanguage", "sCurrency", "iCurrDigits", "sShortDate", "sLongDate",
    "Font", "Printer", "Port", "Driver", "File", "Path", "WorkDir", "Window", "Options", "Version", "Timeout",
    "Buffer", "Channel", "Irq", "DmaChannel", "Palette", "Colors", "Scheme", "Title", "Item", "Group",
    "ComBoostTime", "EMMExclude", "PagingDrive", "MaxPagingFileSize", "MinTimeslice", "WinTimeslice",
    "LocalLoadHigh", "NetHeapSize", "Keyboard", "Display", "Sound", "Network", "Language", "Shell",
]
VALUES = [
    "yes", "no", "1", "0", "15", "45", "90", "452", "530", "640", "4096", "100,50", "192 192 192", "0 0 128",
    "Arial (TrueType)", "ARIAL.TTF", "TIMES.FOT", "COURE.FON", "SSERIFE.FON", "VGASYS.FON", "8514OEM.FON",
    "HP LaserJet III,HPPCL5A,LPT1:", "PSCRIPT,LPT2:", "9600,n,8,1,x", "LPT1:,15,45", "mm/dd/yy",
    "dddd, MMMM dd, yyyy", "English (American)", "United States", "C:\\WINDOWS\\SYSTEM", "C:\\WINDOWS\\TEMP",
    "C:\\DOS", "C:\\WINWORD\\WINWORD.EXE", "C:\\EXCEL\\EXCEL.EXE ^.XLS", "notepad.exe ^.txt", "pbrush.exe ^.bmp",
    "write.exe ^.wri", "*vpicd", "*vtd", "*reboot", "*vdmad", "*vsd", "*v86mmgr", "*pageswap", "*dosmgr",
    "*vmpoll", "*wshell", "*BLOCKDEV", "*PAGEFILE", "*vfd", "*parity", "*biosxlat", "*vcd", "*vmcpd", "*int13",
    "*combuff", "*cdpscsi", "vga.drv", "vga.3gr", "keyboard.drv", "mouse.drv", "sound.drv", "system.drv",
    "mmsystem.dll", "mciwave.drv", "mciseq.drv", "mcicda.drv", "timer.drv", "msadlib.drv", "sndblst2.drv",
    "C000-C7FF", "E000-EFFF", "Microsoft Windows Network (version 3.11)", "0,1,2,3,4,5,6,7,8,9,10,11,12",
]
SECTION_NAMES = [
    "windows", "Desktop", "Extensions", "intl", "ports", "fonts", "FontSubstitutes", "TrueType", "mci",
    "devices", "PrinterPorts", "Sounds", "Colors", "boot", "keyboard", "boot.description", "386Enh",
    "NonWindowsApp", "drivers", "Network", "Settings", "Options", "Recent Files", "Printer Setup",
]
COMMENTS = [
    "; The following lines were added by Setup", "; Do not edit this section by hand",
    ";device=*vshare", ";EMMExclude=A000-EFFF", "; Settings for the network adapter", ";",
]
SYSTEM_PREFIXES = ["VGA", "SND", "NET", "DRV", "MM", "WIN", "OEM", "HP", "LZ", "FON", "TT", "CP", "VX", "MSC"]
SYSTEM_EXTENSIONS = ["DRV", "DLL", "386", "FON", "EXE", "CPL", "SYS", "INF", "TTF", "FOT", "GRP", "HLP", "", "COM"]


def unique_line(rng, tag, number):
    # A key that no other line of the file has: the tag and the number make it unique.
    return f"{tag}{number:07d}={rng.choice(VALUES)}"


def make_lines(seed):
    rng = random.Random(seed)
    # Lines that repeat across sections, as a real machine's files have them.
    common = [f"{rng.choice(KEYS)}={rng.choice(VALUES)}" for _ in range(3000)]
    long_line = "load=" + " ".join(f"C:\\APPS\\TOOL{i:02d}\\TOOL{i:02d}.EXE" for i in range(8))
    lines = []
    number = 0
    section = 0
    while len(lines) < LINES_PER_FILE:
        name = SECTION_NAMES[section % len(SECTION_NAMES)]
        lines.append(f"[{name}]" if section < len(SECTION_NAMES) else f"[{name} {section}]")
        section += 1
        length = rng.choice((3, 8, 15, 20, 25, 40, 60))
        kinds = rng.choices("uc;L", weights=(60, 34, 5, 0.1), k=length)
        for kind in kinds:
            if kind == "u":
                key = rng.choice(KEYS)
                lines.append(unique_line(rng, key, number))
                number += 1
            elif kind == "c":
                lines.append(rng.choice(common))
            elif kind == ";":
                lines.append(rng.choice(COMMENTS))
            else:
                lines.append(long_line)
        lines.append("")
    del lines[LINES_PER_FILE:]
    return lines


def write_lines(path, lines):
    with open(path, "wb") as file:
        file.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))


def read_lines(path):
    with open(path, "rb") as file:
        text = file.read().decode("cp1252")
    assert text.endswith("\r\n")
    return text[:-2].split("\r\n")


def base(machine):
    windows = os.path.join(machine, "drive_c", "WINDOWS")
    write_lines(os.path.join(windows, "WIN.INI"), make_lines(1))
    write_lines(os.path.join(windows, "SYSTEM.INI"), make_lines(2))
    rng = random.Random(3)
    system = os.path.join(windows, "SYSTEM")
    names = set(os.listdir(system))
    wanted = len(names) + SYSTEM_FILES
    while len(names) < wanted:
        extension = rng.choice(SYSTEM_EXTENSIONS)
        name = f"{rng.choice(SYSTEM_PREFIXES)}{rng.randrange(100000):05d}"[:8]
        names.add(name + ("." + extension if extension else ""))
    for name in names:
        path = os.path.join(system, name)
        if not os.path.exists(path):
            open(path, "wb").close()


def heading_at(lines, index):
    for i in range(index, -1, -1):
        if lines[i].startswith("["):
            return lines[i]
    return ""


def change_file(path, seed):
    rng = random.Random(seed)
    old = read_lines(path)
    # Unique keys only: a line that repeats elsewhere stays found however it is changed.
    candidates = [i for i, line in enumerate(old) if "=" in line and line.split("=", 1)[0][-7:].isdigit()]
    picked = rng.sample(candidates, CHANGED + REMOVED)
    changed, removed = set(picked[:CHANGED]), set(picked[CHANGED:])
    added_at = set(rng.sample(range(1, len(old)), ADDED))
    forward, reverse = [], []  # [line, its section heading]
    new = []
    added = 0
    for i, line in enumerate(old):
        if i in added_at:
            new.append(unique_line(rng, "Added", added))
            added += 1
            forward.append([new[-1], heading_at(new, len(new) - 1)])
        if i in removed:
            reverse.append([line, heading_at(old, i)])
            continue
        if i in changed:
            key, value = line.split("=", 1)
            new.append(f"{key}={value}X")
            forward.append([new[-1], heading_at(new, len(new) - 1)])
            reverse.append([line, heading_at(old, i)])
            continue
        new.append(line)
    stat = os.stat(path)
    write_lines(path, new)
    # An hour after the copy's time: never the same DOS date and time.
    os.utime(path, (stat.st_atime + 3600, stat.st_mtime + 3600))
    return {"forward": forward, "reverse": reverse}


def change(machine, expect_path):
    windows = os.path.join(machine, "drive_c", "WINDOWS")
    expect = {
        "WIN.INI": change_file(os.path.join(windows, "WIN.INI"), 4),
        "SYSTEM.INI": change_file(os.path.join(windows, "SYSTEM.INI"), 5),
    }
    rng = random.Random(6)
    system = os.path.join(windows, "SYSTEM")
    existing = set(os.listdir(system))
    added = set()
    while len(added) < ADDED_SYSTEM_FILES:
        extension = rng.choice(SYSTEM_EXTENSIONS)
        name = f"{rng.choice(SYSTEM_PREFIXES)}{rng.randrange(100000):05d}"[:8] + ("." + extension if extension else "")
        if name not in existing:
            added.add(name)
    for name in added:
        open(os.path.join(system, name), "wb").close()
    expect["SYSTEM"] = sorted(added)
    with open(expect_path, "w") as file:
        json.dump(expect, file)


def pass_lines(report, start_marker, end_marker):
    # The lines of one pass: after the divider that follows start_marker, up to end_marker.
    start = report.index(start_marker)
    start = report.index("- - -", start) + 1
    end = report.index(end_marker, start)
    return report[start:end]


def check_pass(name, lines, expected):
    # Every reported line, with the heading it was reported under, must be an expected one.
    reported = []
    heading = ""
    for line in lines:
        if line.startswith("["):
            heading = line
        else:
            reported.append([line, heading.lower()])
    wanted = sorted([line, heading.lower()] for line, heading in expected)
    if sorted(reported) != wanted:
        missing = [x for x in wanted if x not in reported][:3]
        extra = [x for x in reported if x not in wanted][:3]
        sys.exit(f"{name}: {len(reported)} lines reported, {len(wanted)} expected; missing {missing}, extra {extra}")


def check(report_path, expect_path):
    with open(report_path, "rb") as file:
        report = file.read().decode("cp1252").split("\r\n")
    with open(expect_path) as file:
        expect = json.load(file)
    for name, copy, reverse_title in (("WIN.INI", "WIN.VRB", "Lines in WIN.VRB not found in WIN.INI"),
                                      ("SYSTEM.INI", "SYSTEM.VRB", "Lines in SYSTEM.VRB not found in SYSTEM.INI ")):
        title = f"File comparison of {name} and {copy}"
        forward = pass_lines(report, title, "- - -")
        start = report.index(title)
        reverse = pass_lines(report[start:], reverse_title, " ")
        check_pass(name + " forward", forward, expect[name]["forward"])
        check_pass(name + " reverse", reverse, expect[name]["reverse"])
    for config in ("AUTOEXEC.BAT", "CONFIG.SYS"):
        at = next(i for i, line in enumerate(report) if config in line and "omparison of" in line)
        if report[at + 1] != "No differences found (files have same date/time.)":
            sys.exit(f"{config}: {report[at + 1]!r}")
    windows = pass_lines(report, "Files/directories ADDED to Windows directory.", " ")
    if windows != ["No differences found."]:
        sys.exit(f"Windows directory: {windows[:3]}")
    system = pass_lines(report, "Files/directories ADDED to Windows System directory.", "")
    if system != expect["SYSTEM"]:
        sys.exit(f"System directory: {len(system)} entries listed, {len(expect['SYSTEM'])} expected")


if __name__ == "__main__":
    step = sys.argv[1] if len(sys.argv) > 1 else ""
    if step == "base" and len(sys.argv) == 3:
        base(sys.argv[2])
    elif step == "change" and len(sys.argv) == 4:
        change(sys.argv[2], sys.argv[3])
    elif step == "check" and len(sys.argv) == 4:
        check(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__ or "usage: compare_machine.py base MACHINE | change MACHINE EXPECT | check REPORT EXPECT")
