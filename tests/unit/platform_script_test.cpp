// The headless display's script: lines it refuses when it reads them, lines it cannot carry out
// in a running session (each names its line on standard error and ends `win` with 2), and the
// quoted texts that scripts and transcripts share.
#include "display/script.h"
#include "display/text_encoding.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// --- Quoted texts -----------------------------------------------------------------------

struct QuoteCase {
    const char* ansi;    // the program's text, code page 1252
    const char* quoted;  // as a transcript writes it (UTF-8)
};

TEST(PlatformTranscriptQuote, WritesAndReadsBackTheSameText)
{
    // A newline has the short form \n; other control characters, such as tab and 7F, become \x
    // with two capital hex digits. Bytes from 80 up turn into UTF-8, so the one byte 80 comes out
    // as the three bytes E2 82 AC.
    const QuoteCase cases[] = {
        {"C:\\VARNOCK", "\"C:\\VARNOCK\""},  // a path reads plainly
        {"C:\\", "\"C:\\\\\""},              // a backslash that ends the text
        // Doubled before n, x and another backslash; the second of two before y stands alone.
        {"C:\\new\\x\\\\y", "\"C:\\\\new\\\\x\\\\\\y\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"two\nlines", "\"two\\nlines\""},
        {"tab\there\x7f", "\"tab\\x09here\\x7F\""},
        {"Varnock\xa9 \x80 \xe4", "\"Varnock\xc2\xa9 \xe2\x82\xac \xc3\xa4\""},  // ©, €, ä in UTF-8
        {"", "\"\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::QuoteAnsi(c.ansi), c.quoted) << c.ansi;
        // UnquoteToAnsi moves this view past what it has read, so an empty view afterwards proves
        // that the closing quote was found at the very end and nothing was left over.
        std::string_view in = c.quoted;
        auto back = plat::UnquoteToAnsi(in);
        ASSERT_TRUE(back) << c.quoted;
        EXPECT_EQ(*back, c.ansi) << c.quoted;
        EXPECT_TRUE(in.empty()) << c.quoted;
    }
}

TEST(PlatformTranscriptQuote, RefusesTextsThatAreNotWellFormed)
{
    // The third text does end in a quote character, but the backslash before it makes it part of
    // the text, so the closing quote is still lacking.
    const char* const cases[] = {
        "no quotes",        "\"unterminated", "\"ends in an escaped quote\\\"",
        "\"\xe2\x82\"",      // cut-off UTF-8
        "\"\xe4\xb8\xad\"",  // a character that code page 1252 cannot carry
    };
    for (const char* c : cases) {
        std::string_view in = c;
        EXPECT_FALSE(plat::UnquoteToAnsi(in)) << c;
    }
}

// --- Lines refused when read ------------------------------------------------------------

struct ParseErrorCase {
    const char* line;
    const char* error;
};

TEST(PlatformScriptParse, RefusesMalformedLines)
{
    // Verbs and key names are matched with their case. A control id that is absent, not a number
    // or too large gets one and the same message; 65536 is one more than 16 bits can hold. Entry
    // numbers start at 1, so #0 is refused like #two.
    const ParseErrorCase cases[] = {
        {"bogus 1", "unknown command \"bogus\""},
        {"Click 1", "unknown command \"Click\""},
        {"click", "click needs a control id"},
        {"click OK", "click needs a control id"},
        {"click 65536", "click needs a control id"},
        {"click 1 2", "unexpected text after the control id"},
        {"type 100 hello", "type needs a quoted text"},
        {"type 100 \"unterminated", "type needs a quoted text"},
        {"type 100 \"a\" \"b\"", "unexpected text after the quoted text"},
        {"select 101 #0", "an entry number is written #1, #2, ..."},
        {"select 101 #two", "an entry number is written #1, #2, ..."},
        {"key F1", "key is ENTER, ESCAPE, TAB or SHIFT+TAB"},
        {"key enter", "key is ENTER, ESCAPE, TAB or SHIFT+TAB"},
        {"windows now", "unexpected text after windows"},
        {"run", "run needs a command line"},
        {"menu", "menu needs the quoted texts of the items, from the menu bar down"},
        {"menu File Save", "menu needs the quoted texts of the items, from the menu bar down"},
        {"menu \"File\" Save", "unexpected text after the quoted texts"},
        {"menu \"File", "menu needs quoted item texts"},
    };
    for (const auto& c : cases) {
        const auto parsed = plat::ParseScriptLine(c.line);
        ASSERT_FALSE(parsed) << c.line;
        EXPECT_EQ(parsed.error().message, c.error) << c.line;
    }
}

TEST(PlatformScriptParse, ReadsCommandsWithCommentsAndBlankLines)
{
    // Such a line parses successfully but holds no command: the outer result tells whether the
    // line was well formed, the inner one whether there is anything to do.
    for (const char* nothing : {"", "   # only a comment"}) {
        const auto parsed = plat::ParseScriptLine(nothing);
        ASSERT_TRUE(parsed) << parsed.error().message;
        EXPECT_FALSE(*parsed) << nothing;
    }
    // The command of a line that must parse.
    auto command = [](const std::string& line) {
        const auto parsed = plat::ParseScriptLine(line);
        EXPECT_TRUE(parsed && *parsed)
            << line << ": " << (parsed ? "no command" : parsed.error().message);
        // A fatal ASSERT returns without a value and so cannot stand in a lambda that returns one.
        // EXPECT records the failure instead, and the default command keeps the checks below from
        // reading an absent one.
        return parsed && *parsed ? **parsed : plat::ScriptCommand{};
    };

    // A # within quotes belongs to the text; the one after the closing quote starts a comment. The
    // echo is the source line without outer spaces and comment, its escapes still in place, while
    // the text has them resolved.
    const plat::ScriptCommand select = command("  select 101 \"a \\\"b\\\" # c\"   # the entry");
    EXPECT_EQ(select.verb, plat::ScriptVerb::Select);
    EXPECT_EQ(select.id, 101);
    EXPECT_EQ(select.text, "a \"b\" # c");
    EXPECT_EQ(select.echo, "select 101 \"a \\\"b\\\" # c\"");

    const plat::ScriptCommand numbered = command("dblclick 7 #12");
    EXPECT_EQ(numbered.entryNumber, 12);
    EXPECT_EQ(numbered.echo, "dblclick 7 #12");

    // Both spaces between the items survive in the echo: it keeps the line as written rather than
    // joining the parsed items with single spaces.
    const plat::ScriptCommand menu = command(" menu \"File\"  \"Save \\\"all\\\"\"  # save");
    EXPECT_EQ(menu.verb, plat::ScriptVerb::Menu);
    EXPECT_EQ(menu.menuPath, (std::vector<std::string>{"File", "Save \"all\""}));
    EXPECT_EQ(menu.echo, "menu \"File\"  \"Save \\\"all\\\"\"");

    // The literal is split before the e because a hex escape takes every hex digit that follows:
    // \x9fe would be read as one number too large for a char.
    const plat::ScriptCommand typed = command(
        "type 100 \"Gr\xc3\xbc\xc3\x9f"
        "e\"");
    EXPECT_EQ(typed.text,
              "Gr\xfc\xdf"
              "e");  // ü and ß in code page 1252
}

// --- Lines that cannot be carried out, in a running session ----------------------------

struct SessionRun {
    // Stays -1 when no folder could be made, and is set to -1 when the process did not exit by
    // itself, so neither can pass for the expected 2.
    int exitCode = -1;
    std::string transcript;
    std::string errors;
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `win` on a fresh machine with the script and the program, as a scenario does.
SessionRun RunWin(const std::string& script, const std::string& program)
{
    // mkdtemp replaces the six X in place with a unique ending, hence the writable buffer. Each
    // run thus has a folder, and a machine, of its own.
    std::string pattern = (fs::temp_directory_path() / "varnock-script-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return {};
    const fs::path folder = pattern;
    const fs::path win = fs::path(VARNOCK_IMAGE_DIR) / ".." / "bin" / "win";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before win is started to read it.
    std::ofstream(folder / "script") << script;
    // Paths stand in single quotes for the shell. The program goes in as it comes: it brings its
    // own quotes, which keep its backslashes, or is empty when the session starts with no program.
    const std::string command =
        "'" + win.string() + "' --machine '" + (folder / "machine").string() +
        "' --display headless --script '" + (folder / "script").string() + "' --no-shell " +
        program + " >'" + (folder / "out").string() + "' 2>'" + (folder / "err").string() + "'";
    const int status = std::system(command.c_str());
    SessionRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.transcript = ReadFile(folder / "out");
    run.errors = ReadFile(folder / "err");
    fs::remove_all(folder);
    return run;
}

struct CommandErrorCase {
    const char* program;
    const char* script;    // the last line is the one that fails
    const char* lastLine;  // the transcript's last line: the failing command's echo, if it was read
    const char* error;     // standard error
};

TEST(PlatformScriptErrors, NameTheLineThatCannotBeCarriedOut)
{
    const char* const keys = "'C:\\TESTS\\KEYS.EXE'";
    const char* const combo = "'C:\\TESTS\\COMBO.EXE'";
    const char* const notepad = "'C:\\WINDOWS\\NOTEPAD.EXE'";
    const CommandErrorCase cases[] = {
        {keys, "key TAB\nclick 999\n", "> click 999", "script line 2: KEYS has no control 999\n"},
        {keys, "# comment\n\ntext 999\n", "> text 999", "script line 3: KEYS has no control 999\n"},
        {keys, "click 100\n", "> click 100",
         "script line 1: control 100 of KEYS is no push button\n"},
        {keys, "type 101 \"x\"\n", "> type 101 \"x\"",
         "script line 1: control 101 of KEYS is no edit field\n"},
        {keys, "select 100 #1\n", "> select 100 #1",
         "script line 1: control 100 of KEYS is no list\n"},
        {combo, "list 101\nselect 101 \"Zulu\"\n", "> select 101 \"Zulu\"",
         "script line 2: the list of control 101 has no entry \"Zulu\"\n"},
        {combo, "select 101 \"alpha\"\n", "> select 101 \"alpha\"",
         "script line 1: the list of control 101 has no entry \"alpha\"\n"},  // entries match
                                                                              // exactly
        {combo, "dblclick 103 #7\n", "> dblclick 103 #7",
         "script line 1: the list of control 103 has only 6 entries\n"},
        {"", "run C:\\TESTS\\NOPE.EXE\n", "> run C:\\TESTS\\NOPE.EXE",
         "script line 1: cannot run \"C:\\TESTS\\NOPE.EXE\" (error 2)\n"},
        {"", "close\n", "> close", "script line 1: no window takes input\n"},
        {keys, "menu \"File\" \"Save\"\n", "> menu \"File\" \"Save\"",
         "script line 1: KEYS has no menu\n"},
        {notepad, "menu \"Edit\" \"Copy\"\n", "> menu \"Edit\" \"Copy\"",
         "script line 1: the menu of Notepad has no item \"Edit\"\n"},
        {notepad, "menu \"File\" \"Sav\"\n", "> menu \"File\" \"Sav\"",
         "script line 1: the menu of Notepad has no item \"Sav\"\n"},
        {notepad, "menu \"File\"\n", "> menu \"File\"",
         "script line 1: \"File\" opens a menu: name one of its items too\n"},
        {notepad, "menu \"File\" \"Exit\" \"Now\"\n", "> menu \"File\" \"Exit\" \"Now\"",
         "script line 1: \"Exit\" is a command and has no items\n"},
        // A malformed line stops the script when it is reached, after what came before it.
        {keys, "key ESCAPE\nkey F1\n", "dialog NODEF",
         "script line 2: key is ENTER, ESCAPE, TAB or SHIFT+TAB\n"},
    };
    for (const auto& c : cases) {
        SessionRun run = RunWin(c.script, c.program);
        EXPECT_EQ(run.exitCode, 2) << c.script;
        EXPECT_EQ(run.errors, c.error) << c.script;
        std::string transcript = run.transcript;
        // With the final newline gone, the last one left is the one before the last line. If there
        // is none, rfind gives npos, and npos + 1 wraps to 0, so the whole text is compared.
        if (!transcript.empty() && transcript.back() == '\n')
            transcript.pop_back();
        EXPECT_EQ(transcript.substr(transcript.rfind('\n') + 1), c.lastLine) << c.script << "\n"
                                                                             << run.transcript;
    }
}

}  // namespace
