// One pass of the line comparison, both ways, over pairs of small files: which lines are
// reported, under which heading, and with which line ends.
#include "comparison.h"
#include "dos_test_machine.h"
#include "globals.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using dos_test::ReadHostFile;
using dos_test::TempMachine;
using dos_test::WriteHostFile;

// Texts in the cases are written with "\n"; on disk every "\n" is CR LF, as the files and
// the report hold it. A case that needs other bytes says so with Raw().
std::string OnDisk(std::string_view text)
{
    std::string bytes;
    for (char c : text) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

struct Raw {
    std::string bytes;
};

struct LineCase {
    const char* name;
    char prefix;
    std::string current;
    std::string copy;
    std::string forward;  // what the pass over the current file writes
    std::string reverse;  // what the pass over the backup copy writes
};

void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::string kNone = "No differences found.\n";
const std::string k125(125, 'A');

std::vector<LineCase> Cases()
{
    return {
        {"a moved line is not reported", '[', "[a]\nx=1\n[b]\ny=2\n", "[a]\ny=2\n[b]\nx=1\n", kNone,
         kNone},
        {"a change of case is reported both ways", ':', "PATH c:\\dos\n", "PATH C:\\DOS\n",
         "PATH c:\\dos\n", "PATH C:\\DOS\n"},
        {"a value changed under its heading", '[', "[windows]\nBeep=no\n", "[windows]\nBeep=yes\n",
         "[windows]\nBeep=no\n", "[windows]\nBeep=yes\n"},
        {"occurrences are not counted", '[', "a\na\n", "a\n", kNone, kNone},
        {"a new heading is written twice, and once only", '[', "[x]\na=1\n[sb16]\nirq=5\ndma=1\n",
         "[x]\na=1\n", "[sb16]\n[sb16]\nirq=5\ndma=1\n", kNone},
        {"headings that differ in case count as one", '[',
         "[windows]\nBeep=no\n[Windows]\nSpooler=no\n", "[windows]\n[Windows]\n",
         "[windows]\nBeep=no\nSpooler=no\n", "No differences found.\n"},
        {"lines before the first heading have none", '[', "load=x\n[a]\nb=1\n", "[a]\n",
         "load=x\n[a]\nb=1\n", kNone},
        {"a heading read after the last report is written", '[', "[a]\nx=1\n[b]\n[c]\ny=2\n",
         "[a]\n[b]\n[c]\n", "[a]\nx=1\n[c]\ny=2\n", kNone},
        {"batch labels and :: comments are headings", ':', ":start\n:: sound\nSET BLASTER=A220\n",
         ":start\n:: sound\n", ":: sound\nSET BLASTER=A220\n", kNone},
        {"a line of 125 characters is two reads, the line feed never reported", '[',
         k125 + "\nx=1\n", "x=1\n", k125, kNone},
        {"the piece of a long line has no line end, the next text follows on", '[',
         k125 + "\n[b]\nnew\n", "[b]\n", k125 + "[b]\nnew\n", kNone},
        {"the rest of a longer line is a line of its own", '[', k125 + "tail\n", k125 + "TAIL\n",
         "tail\n", "TAIL\n"},
        {"empty lines are never reported", '[', "\n\na\n\n\n", "a\n", kNone, kNone},
        {"empty lines against an empty file", '[', "\n\n", "", kNone, kNone},
        {"a last line without a line end differs from the same with one", '[', "a\nb", "a\nb\n",
         "b", "b\n"},
    };
}

class CompareLinesTest : public ::testing::TestWithParam<LineCase> {
protected:
    TempMachine machine = TempMachine::Bare();

    // The pass over `read` against the table loaded from `stored`, as the report receives it.
    std::string Pass(const char* read, const char* stored, char prefix)
    {
        TLineTable table;
        EXPECT_EQ(LoadLineTable(table, stored), kRunOk);
        dos::FILE* file = dos::fopen(read, "rt");
        dos::FILE* report = dos::fopen("C:\\REPORT.VRC", "wt");
        EXPECT_NE(file, nullptr);
        EXPECT_NE(report, nullptr);
        CompareLines(table, file, report, prefix);
        dos::fclose(file);
        EXPECT_EQ(CloseWritten(report), kRunOk);
        return ReadHostFile(machine.C("REPORT.VRC"));
    }
};

TEST_P(CompareLinesTest, ReportsWhatTheOtherFileLacks)
{
    const LineCase& c = GetParam();
    WriteHostFile(machine.C("CURRENT.INI"), OnDisk(c.current));
    WriteHostFile(machine.C("COPY.VRB"), OnDisk(c.copy));
    EXPECT_EQ(Pass("C:\\CURRENT.INI", "C:\\COPY.VRB", c.prefix), OnDisk(c.forward))
        << "forward: " << c.name;
    EXPECT_EQ(Pass("C:\\COPY.VRB", "C:\\CURRENT.INI", c.prefix), OnDisk(c.reverse))
        << "reverse: " << c.name;
}

INSTANTIATE_TEST_SUITE_P(Lines, CompareLinesTest, ::testing::ValuesIn(Cases()));

// Bytes that the text-mode reader treats specially: carriage returns are dropped wherever they
// stand, and Ctrl-Z ends the file.
TEST_F(CompareLinesTest, CarriageReturnsAndCtrlZ)
{
    WriteHostFile(machine.C("CURRENT.BAT"),
                  "PATH C:\\DOS\r\r\nPROMPT $p$g\r\n\x1a"
                  "ECHO after the end\r\n");
    WriteHostFile(machine.C("COPY.VRB"), "PATH C:\\DOS\nPROMPT $p$g\nECHO after the end");
    EXPECT_EQ(Pass("C:\\CURRENT.BAT", "C:\\COPY.VRB", ':'), OnDisk(kNone));
    EXPECT_EQ(Pass("C:\\COPY.VRB", "C:\\CURRENT.BAT", ':'), "ECHO after the end");

    // A Ctrl-Z in the middle of a line ends it there, without a line end.
    WriteHostFile(machine.C("CURRENT.BAT"), "PATH C:\\DOS\x1a;C:\\WINDOWS\r\n");
    EXPECT_EQ(Pass("C:\\CURRENT.BAT", "C:\\COPY.VRB", ':'), "PATH C:\\DOS");
}

// Files of any length are compared completely, each line against every line of the other.
TEST_F(CompareLinesTest, LongFilesAreComparedCompletely)
{
    for (int count : {901, 100000}) {
        std::string current, copy;
        for (int i = 0; i < count; ++i) {
            std::string line = "[section" + std::to_string(i / 10) + "]\n";
            if (i % 10 != 0)
                line = "key" + std::to_string(i) + "=value" + std::to_string(i % 7) + "\n";
            current += line;
            copy += line;
        }
        // The first line and the last differ, and the backup copy holds its lines in reverse.
        current = "first=new\n" + current + "last=new\n";
        copy = "first=old\n" + copy + "last=old\n";
        WriteHostFile(machine.C("CURRENT.INI"), OnDisk(current));
        WriteHostFile(machine.C("COPY.VRB"), OnDisk(copy));
        std::string lastHeading = "[section" + std::to_string((count - 1) / 10) + "]\n";
        EXPECT_EQ(Pass("C:\\CURRENT.INI", "C:\\COPY.VRB", '['),
                  OnDisk("first=new\n" + lastHeading + "last=new\n"))
            << count;
        EXPECT_EQ(Pass("C:\\COPY.VRB", "C:\\CURRENT.INI", '['),
                  OnDisk("first=old\n" + lastHeading + "last=old\n"))
            << count;
    }
}

// Large files with changes all through them: lines that the table answers in order, lines
// that wait to be answered together (more than one batch of them), and a block of new lines
// long enough that the table takes its index half-way; the report is the one that comparing
// each line with every line of the other file gives.
std::string ExpectedPass(const std::vector<std::string>& read,
                         const std::vector<std::string>& stored, char prefix)
{
    const std::set<std::string> held(stored.begin(), stored.end());
    std::string report, heading, written;
    for (const auto& line : read) {
        if (line[0] == prefix)
            heading = line;
        if (line == "\n" || held.count(line))
            continue;
        if (!EqualIgnoringLetterCase(heading.c_str(), written.c_str())) {
            report += heading;
            written = heading;
        }
        report += line;
    }
    return report.empty() ? kNone : report;
}

TEST_F(CompareLinesTest, ChangesAllThroughLargeFiles)
{
    std::vector<std::string> current, copy;
    for (int i = 0; i < 200000; ++i) {
        std::string line =
            i % 20 == 0 ? "[Section " + std::to_string(i / 20) + "]\n"
                        : "key" + std::to_string(i) + "=value" + std::to_string(i % 7) + "\n";
        if (i % 20 == 19)
            line = "\n";
        copy.push_back(line);
        if (i % 10 == 3)
            line.insert(line.size() - 1, "X");  // changed
        if (i % 101 == 5)
            continue;  // removed
        current.push_back(line);
        if (i == 190000) {
            for (int added = 0; added < 200; ++added)
                current.push_back("added" + std::to_string(added) + "=1\n");
        }
    }
    auto join = [](const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& line : lines)
            text += line;
        return text;
    };
    WriteHostFile(machine.C("CURRENT.INI"), OnDisk(join(current)));
    WriteHostFile(machine.C("COPY.VRB"), OnDisk(join(copy)));
    // Reports of this size are compared without printing them whole.
    auto same = [](const std::string& report, const std::string& expected) {
        const auto at =
            std::mismatch(report.begin(), report.end(), expected.begin(), expected.end()).first -
            report.begin();
        return ::testing::AssertionResult(report == expected)
               << "reports differ at byte " << at << " of " << report.size() << ": \""
               << report.substr(at, 40) << "\" where \""
               << expected.substr(std::min<std::size_t>(at, expected.size()), 40)
               << "\" was expected";
    };
    EXPECT_TRUE(same(Pass("C:\\CURRENT.INI", "C:\\COPY.VRB", '['),
                     OnDisk(ExpectedPass(current, copy, '['))));
    EXPECT_TRUE(same(Pass("C:\\COPY.VRB", "C:\\CURRENT.INI", '['),
                     OnDisk(ExpectedPass(copy, current, '['))));
}

}  // namespace
