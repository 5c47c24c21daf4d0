/*
 * Parses a resource script by recursive descent into a Script of dialogs, icons and menus, or into
 * the error that stopped it. Tokens pass through layers: RawNext takes them from waiting macro
 * text or from the innermost open file and carries out directives, Next expands macros, and Peek
 * and Take add one token of lookahead for the parsing methods above them. An #include pushes a
 * source on a stack, and its end pops it again. Failures throw CompileError from any depth;
 * ParseScript turns that into a result, and CompileScript reads the file before calling it.
 */
#include "parser.h"

#include "lexer.h"
#include "names.h"
#include "upper_case.h"
#include "win16/styles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

namespace rc {
namespace {

// The script itself counts as a source, so sixteen includes may be open inside one another.
// Include guards are not honoured, so this limit is what stops a header that includes itself.
constexpr int kMaxIncludeDepth = 16;
constexpr int kMaxExpansionDepth = 32;

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (text::UpperAscii(a[i]) != text::UpperAscii(b[i]))
            return false;
    return true;
}

// An empty file gives an empty string, not nullopt. Directories are turned away first because on
// some platforms opening one as a stream succeeds. Binary mode matters for icons, whose bytes must
// arrive unchanged.
std::optional<std::string> ReadFile(const std::filesystem::path& path)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

// Windows' rc reads only the preprocessor lines of an included .h or .c file, so a header can
// hold C declarations for the program beside the #defines for the script. Other lines become
// blank, which keeps the line numbers of diagnostics right.
std::string DirectiveLinesOnly(std::string_view text)
{
    std::string out;
    bool continued = false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        const std::size_t first = line.find_first_not_of(" \t");
        // A line that continues a kept directive is kept whatever it starts with, since a long
        // #define goes on there.
        const bool keep = continued || (first != std::string_view::npos && line[first] == '#');
        if (keep)
            out += line;
        // \r is skipped as well, so a backslash before a CR LF line end still counts as a
        // continuation.
        const std::size_t last = line.find_last_not_of(" \t\r");
        continued = keep && last != std::string_view::npos && line[last] == '\\';
        out += '\n';
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return out;
}

bool IsHeaderFile(const std::filesystem::path& path)
{
    const std::string ext = text::UpperAscii(path.extension().string());
    return ext == ".H" || ext == ".HPP" || ext == ".C";
}

// How each control statement other than CONTROL fills in what the script leaves out, as
// Windows' rc does. WS_CHILD | WS_VISIBLE comes on top of these for every control.
struct ControlKind {
    std::string_view keyword;
    std::string_view className;
    uint32_t defaultStyle;
    bool hasText;
};

// Keywords stand in upper case because ParseControl compares them exactly with the upper-cased
// word of the script.
constexpr std::array<ControlKind, 9> kControlKinds = {{
    {"PUSHBUTTON", "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"GROUPBOX", "BUTTON", BS_GROUPBOX, true},
    {"LTEXT", "STATIC", SS_LEFT | WS_GROUP, true},
    {"CTEXT", "STATIC", SS_CENTER | WS_GROUP, true},
    {"RTEXT", "STATIC", SS_RIGHT | WS_GROUP, true},
    {"EDITTEXT", "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"COMBOBOX", "COMBOBOX", CBS_SIMPLE | WS_TABSTOP, false},
    {"LISTBOX", "LISTBOX", LBS_NOTIFY | WS_BORDER, false},
}};

// Window classes that Windows predefines; rc stores them by number, so however a script spells
// them, programs see one name.
constexpr std::array<std::string_view, 6> kStandardClasses = {"BUTTON",  "EDIT",      "STATIC",
                                                              "LISTBOX", "SCROLLBAR", "COMBOBOX"};

constexpr std::array<std::string_view, 7> kLoadOptions = {
    "PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE", "PURE", "IMPURE"};

constexpr uint32_t kChildVisible = WS_CHILD | WS_VISIBLE;

// The options that may follow a MENUITEM or POPUP, and the item flags they stand for.
struct MenuOption {
    std::string_view keyword;
    uint16_t flag;
};

constexpr std::array<MenuOption, 6> kMenuOptions = {{
    {"GRAYED", MF_GRAYED},
    {"INACTIVE", MF_DISABLED},
    {"CHECKED", MF_CHECKED},
    {"MENUBARBREAK", MF_MENUBARBREAK},
    {"MENUBREAK", MF_MENUBREAK},
    {"HELP", MF_HELP},
}};

class Parser {
public:
    Parser(std::string_view text, const std::filesystem::path& path)
    {
        PushSource(std::string(text), path, false);
    }

    Script Parse();

private:
    // Kept behind a unique_ptr: the lexer holds a view of text, and a short string's characters
    // may live inside the string object, so moving a Source when the vector grows could leave the
    // view dangling.
    struct Source {
        std::string text;  // the lexer views it
        std::filesystem::path path;
        std::unique_ptr<Lexer> lexer;
    };

    // Tokens, with directives carried out and macros expanded.
    Token RawNext();
    Token Next();
    const Token& Peek();
    Token Take();
    bool AcceptPunct(std::string_view p);
    bool AcceptKeyword(std::string_view keyword);
    void ExpectPunct(std::string_view p, std::string_view after);
    [[noreturn]] void Fail(const Token& at, const std::string& message) const;
    static std::string Describe(const Token& token);

    void PushSource(std::string text, const std::filesystem::path& path, bool headerOnly);
    std::vector<Token> RestOfDirective();
    void ParseDirective(const Token& d);
    void ParseInclude(const Token& d, const std::vector<Token>& line);

    void ParseResource();
    void ParseDialog(const Token& name);
    void ParseControl(Dialog& dialog);
    void ParseIcon(const Token& name);
    void ParseMenu(const Token& name);
    std::vector<MenuItem> ParseMenuItems(const std::string& what);
    MenuItem ParseMenuItem();
    uint16_t ParseMenuOptions();
    void SkipLoadOptions();
    void CheckUnique(std::map<std::string, int>& seen, const Token& name, std::string_view kind);

    std::string ParseString(std::string_view what);
    std::string ParseControlClass();
    int64_t Expression(int64_t base = 0);
    int64_t AndExpression();
    int64_t AddExpression();
    int64_t Unary();
    int16_t Coordinate(std::string_view what);
    uint16_t Word(std::string_view what, int64_t lowest);
    void Rectangle(int16_t& x, int16_t& y, int16_t& cx, int16_t& cy);

    // A stack of open files with the innermost last. The script at the bottom is never popped, so
    // back() is valid at any time.
    std::vector<std::unique_ptr<Source>> m_sources;
    // Replacement tokens by name, stored unexpanded; an empty list makes the name vanish where it
    // is used.
    std::map<std::string, std::vector<Token>> m_macros;
    std::deque<Token> m_pending;
    std::optional<Token> m_lookahead;
    Script m_script;
    // Upper-cased names with the line of their first definition; each kind of resource has names
    // of its own, so a dialog and a menu may share one.
    std::map<std::string, int> m_dialogNames, m_iconNames, m_menuNames;
};

void Parser::Fail(const Token& at, const std::string& message) const
{
    ThrowCompileError(at.file, at.line, message);
}

std::string Parser::Describe(const Token& token)
{
    switch (token.kind) {
        case TokenKind::String:
            return "a string";
        case TokenKind::End:
            return "the end of the file";
        case TokenKind::EndOfLine:
            return "the end of the line";
        case TokenKind::Directive:
            return "'#" + token.text + "'";
        default:
            return "'" + token.text + "'";
    }
}

void Parser::PushSource(std::string text, const std::filesystem::path& path, bool headerOnly)
{
    auto source = std::make_unique<Source>();
    source->text = headerOnly ? DirectiveLinesOnly(text) : std::move(text);
    source->path = path;
    // The lexer must be made from the stored text, not from the parameter, which is gone after the
    // call. The path also becomes the tokens' file name, from which ParseInclude and ParseIcon
    // find the directory.
    source->lexer = std::make_unique<Lexer>(path.string(), source->text);
    m_sources.push_back(std::move(source));
}

Token Parser::RawNext()
{
    for (;;) {
        // Waiting tokens come first, so a directive is reached only once the macro text before it
        // has been used up.
        if (!m_pending.empty()) {
            Token t = std::move(m_pending.front());
            m_pending.pop_front();
            return t;
        }
        Token t = m_sources.back()->lexer->Next();
        // The end of an included file is dropped and reading goes on after the #include; only the
        // script's own End gets out.
        if (t.kind == TokenKind::End && m_sources.size() > 1) {
            m_sources.pop_back();
            continue;
        }
        if (t.kind == TokenKind::Directive) {
            ParseDirective(t);
            continue;
        }
        return t;
    }
}

// Object-like macros expand wherever they stand, as the C preprocessor that Windows' rc runs
// first would expand them. The expansion carries the line of the use, so a diagnostic points
// at the script rather than at the header.
Token Parser::Next()
{
    for (;;) {
        Token t = RawNext();
        if (t.kind != TokenKind::Identifier)
            return t;
        const auto macro = m_macros.find(t.text);
        if (macro == m_macros.end())
            return t;
        // "#define X X" comes back one level deeper with each turn and ends here at 32 instead of
        // looping for ever. A chain of different macros that deep is refused too.
        if (t.expansionDepth >= kMaxExpansionDepth)
            Fail(t, "macro '" + t.text + "' expands into itself");
        // Pushing to the front from last to first keeps the order: for "A | B", B goes in first
        // and A ends up in front. The loop then reads A again through RawNext, so names within the
        // replacement expand as well.
        for (auto it = macro->second.rbegin(); it != macro->second.rend(); ++it) {
            Token expanded = *it;
            expanded.file = t.file;
            expanded.line = t.line;
            expanded.expansionDepth = t.expansionDepth + 1;
            m_pending.push_front(std::move(expanded));
        }
    }
}

// Reading ahead also carries out the directives that stand before the next token, so a #define or
// #undef takes effect as soon as the parser looks past it. The reference is good only until Take.
const Token& Parser::Peek()
{
    if (!m_lookahead)
        m_lookahead = Next();
    return *m_lookahead;
}

Token Parser::Take()
{
    Peek();
    Token t = std::move(*m_lookahead);
    m_lookahead.reset();
    return t;
}

bool Parser::AcceptPunct(std::string_view p)
{
    if (Peek().kind != TokenKind::Punct || Peek().text != p)
        return false;
    Take();
    return true;
}

bool Parser::AcceptKeyword(std::string_view keyword)
{
    if (Peek().kind != TokenKind::Identifier || !EqualsIgnoringCase(Peek().text, keyword))
        return false;
    Take();
    return true;
}

void Parser::ExpectPunct(std::string_view p, std::string_view after)
{
    if (!AcceptPunct(p))
        Fail(Peek(), "expected '" + std::string(p) + "' after " + std::string(after) + ", found " +
                         Describe(Peek()));
}

// Reads straight from the lexer, so names in the line stay unexpanded: #define and #undef need the
// name itself, and a replacement must see the macros known at its use. It has to run while the
// directive's file is still on top of the stack.
std::vector<Token> Parser::RestOfDirective()
{
    std::vector<Token> line;
    for (Token t = m_sources.back()->lexer->Next(); t.kind != TokenKind::EndOfLine;
         t = m_sources.back()->lexer->Next())
        line.push_back(std::move(t));
    return line;
}

void Parser::ParseDirective(const Token& d)
{
    const bool inHeader = IsHeaderFile(m_sources.back()->path);
    const std::vector<Token> line = RestOfDirective();
    if (d.text == "define") {
        if (line.empty() || line[0].kind != TokenKind::Identifier)
            Fail(d, "#define needs a name");
        // A function-like macro ("NAME(" with no blank) cannot be a resource value; it is left
        // undefined, so a use of it reports an unknown name.
        if (line.size() > 1 && line[1].text == "(" && !line[1].spaceBefore) {
            m_macros.erase(line[0].text);
            return;
        }
        // A second #define simply replaces the first. "#define ID (BASE + 1)" stores five tokens,
        // and BASE is looked up only when ID is used.
        m_macros[line[0].text] = std::vector<Token>(line.begin() + 1, line.end());
    } else if (d.text == "undef") {
        if (line.empty() || line[0].kind != TokenKind::Identifier)
            Fail(d, "#undef needs a name");
        m_macros.erase(line[0].text);
    } else if (d.text == "include") {
        ParseInclude(d, line);
    } else if (d.text == "pragma") {
        // code_page and friends: the script is UTF-8 whatever it says.
    } else if (!inHeader) {
        // Headers keep their include guards and #ifdefs for the C++ side; they are read
        // straight through. In a script a conditional would silently do the wrong thing.
        Fail(d, "#" + d.text + " is not supported (only #include, #define, #undef and #pragma)");
    }
}

void Parser::ParseInclude(const Token& d, const std::vector<Token>& line)
{
    if (!line.empty() && line[0].kind == TokenKind::Punct && line[0].text == "<")
        return;  // <windows.h> and its kind: their style names are built in
    if (line.size() != 1 || line[0].kind != TokenKind::String)
        Fail(d, "#include needs a file name in quotes");
    if (static_cast<int>(m_sources.size()) > kMaxIncludeDepth)
        Fail(d, "#include nested too deeply");
    // Relative to the directory of the file that holds the directive, which need not be the
    // outermost script. The name stays UTF-8, hence UnescapeString and not DecodeString.
    const std::filesystem::path path =
        std::filesystem::path(d.file).parent_path() / UnescapeString(line[0]);
    std::optional<std::string> text = ReadFile(path);
    if (!text)
        Fail(d, "cannot open include file '" + path.string() + "'");
    PushSource(std::move(*text), path, IsHeaderFile(path));
}

Script Parser::Parse()
{
    while (Peek().kind != TokenKind::End)
        ParseResource();
    return std::move(m_script);
}

void Parser::CheckUnique(std::map<std::string, int>& seen, const Token& name, std::string_view kind)
{
    // Programs find resources by name without regard to case, so names that differ only in
    // case would hide one another.
    const auto [it, inserted] = seen.emplace(text::UpperAscii(name.text), name.line);
    if (!inserted)
        Fail(name, std::string(kind) + " '" + name.text + "' is already defined on line " +
                       std::to_string(it->second));
}

void Parser::ParseResource()
{
    const Token name = Take();
    // A macro can cause this: after "#define ABOUT 100", "ABOUT DIALOG" arrives as 100 DIALOG,
    // hence the hint in the message.
    if (name.kind == TokenKind::Number)
        Fail(name, "numeric resource ids are not supported; give the resource a name (is '" +
                       name.text + "' a #define?)");
    if (name.kind != TokenKind::Identifier)
        Fail(name, "expected a resource name, found " + Describe(name));
    const Token type = Take();
    if (type.kind == TokenKind::Identifier && EqualsIgnoringCase(type.text, "DIALOG"))
        ParseDialog(name);
    else if (type.kind == TokenKind::Identifier && EqualsIgnoringCase(type.text, "ICON"))
        ParseIcon(name);
    else if (type.kind == TokenKind::Identifier && EqualsIgnoringCase(type.text, "MENU"))
        ParseMenu(name);
    else
        Fail(type,
             "unsupported resource type " + Describe(type) + " (only DIALOG, ICON and MENU are)");
}

void Parser::SkipLoadOptions()
{
    while (Peek().kind == TokenKind::Identifier) {
        bool known = false;
        for (std::string_view option : kLoadOptions)
            known = known || EqualsIgnoringCase(Peek().text, option);
        if (!known)
            return;
        Take();  // memory options meant something to Windows 3.1's loader, nothing here
    }
}

// After the name come load options, the rectangle, then STYLE, CAPTION, CLASS and FONT in any
// order or not at all, and last the controls. A repeated statement overrides the earlier one.
void Parser::ParseDialog(const Token& name)
{
    CheckUnique(m_dialogNames, name, "dialog");
    Dialog d;
    d.name = name.text;
    SkipLoadOptions();
    Rectangle(d.x, d.y, d.cx, d.cy);

    std::optional<uint32_t> style;
    for (;;) {
        if (AcceptKeyword("STYLE")) {
            // The expression starts from 0, so STYLE replaces the default below entirely, while a
            // control's style adds to its defaults. The optional tells "STYLE 0" from no STYLE.
            style = static_cast<uint32_t>(Expression());
        } else if (AcceptKeyword("CAPTION")) {
            d.caption = ParseString("CAPTION");
        } else if (AcceptKeyword("CLASS")) {
            d.className = ParseString("CLASS");
        } else if (AcceptKeyword("FONT")) {
            d.fontSize = Word("font size", 0);
            ExpectPunct(",", "the font size");
            d.fontName = ParseString("the font size");
        } else if (Peek().kind == TokenKind::Identifier &&
                   EqualsIgnoringCase(Peek().text, "MENU")) {
            Fail(Peek(), "dialog menus are not supported");
        } else {
            break;
        }
    }
    d.style = style.value_or(WS_POPUP | WS_BORDER | WS_SYSMENU);
    // In a dialog template this bit announces the font data, so it is set from the FONT statement
    // whether or not STYLE names it.
    if (!d.fontName.empty() || d.fontSize != 0)
        d.style |= DS_SETFONT;

    if (!AcceptKeyword("BEGIN") && !AcceptPunct("{"))
        Fail(Peek(),
             "expected BEGIN or '{' to open dialog '" + d.name + "', found " + Describe(Peek()));
    while (!AcceptKeyword("END") && !AcceptPunct("}")) {
        if (Peek().kind == TokenKind::End)
            Fail(Peek(), "dialog '" + d.name + "' has no END");
        ParseControl(d);
    }
    m_script.dialogs.push_back(std::move(d));
}

// Two layouts: CONTROL takes text, id, class, style and rectangle, all required; the others take a
// text if their kind has one, then id, rectangle and an optional style.
void Parser::ParseControl(Dialog& dialog)
{
    const Token keyword = Take();
    if (keyword.kind != TokenKind::Identifier)
        Fail(keyword, "expected a control statement, found " + Describe(keyword));
    Control c;
    const std::string statement = text::UpperAscii(keyword.text);

    if (statement == "CONTROL") {
        c.text = ParseString("CONTROL");
        ExpectPunct(",", "the control's text");
        c.id = Word("control id", -32768);
        ExpectPunct(",", "the control's id");
        c.className = ParseControlClass();
        ExpectPunct(",", "the control's class");
        c.style = static_cast<uint32_t>(Expression(kChildVisible));
        ExpectPunct(",", "the control's style");
        Rectangle(c.x, c.y, c.cx, c.cy);
        dialog.controls.push_back(std::move(c));
        return;
    }

    const ControlKind* kind = nullptr;
    for (const ControlKind& k : kControlKinds)
        if (k.keyword == statement)
            kind = &k;
    if (!kind)
        Fail(keyword, "unknown control statement " + Describe(keyword));

    c.className = kind->className;
    if (kind->hasText) {
        c.text = ParseString(keyword.text);
        ExpectPunct(",", "the control's text");
    }
    c.id = Word("control id", -32768);
    ExpectPunct(",", "the control's id");
    Rectangle(c.x, c.y, c.cx, c.cy);
    // Like Windows' rc, a style given here adds to the defaults; NOT takes bits away.
    const uint32_t base = kChildVisible | kind->defaultStyle;
    // For a PUSHBUTTON, ", NOT WS_TABSTOP" leaves WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON; without
    // the comma the defaults stand as they are.
    c.style = AcceptPunct(",") ? static_cast<uint32_t>(Expression(base)) : base;
    dialog.controls.push_back(std::move(c));
}

void Parser::ParseIcon(const Token& name)
{
    CheckUnique(m_iconNames, name, "icon");
    SkipLoadOptions();
    const Token file = Take();
    if (file.kind != TokenKind::String)
        Fail(file, "expected the icon's file name in quotes, found " + Describe(file));
    std::string relative = UnescapeString(file);
    for (char& c : relative)
        if (c == '\\')
            c = '/';  // scripts written on Windows use its separator
    // A file name that came out of a macro carries the file of its use, so it is looked up beside
    // that file and not beside the header that defines it.
    const std::filesystem::path path = std::filesystem::path(file.file).parent_path() / relative;
    const std::optional<std::string> bytes = ReadFile(path);
    if (!bytes)
        Fail(file, "cannot read icon file '" + path.string() + "'");
    // An .ICO file opens with reserved 0, type 1 and at least one image.
    const auto at = [&](std::size_t i) { return static_cast<uint8_t>((*bytes)[i]); };
    // The size test comes first because at() does not check its index; 22 bytes are the 6-byte
    // header and one 16-byte image entry. Bytes 4 and 5 are the two halves of the image count, so
    // a bit in either is enough.
    if (bytes->size() < 22 || at(0) != 0 || at(1) != 0 || at(2) != 1 || at(3) != 0 ||
        (at(4) | at(5)) == 0)
        Fail(file, "'" + path.string() + "' is not an .ICO file");
    m_script.icons.push_back({name.text, std::vector<uint8_t>(bytes->begin(), bytes->end())});
}

void Parser::ParseMenu(const Token& name)
{
    CheckUnique(m_menuNames, name, "menu");
    SkipLoadOptions();
    Menu m;
    m.name = name.text;
    m.items = ParseMenuItems("menu '" + m.name + "'");
    m_script.menus.push_back(std::move(m));
}

// Calls ParseMenuItem, which calls back here for a popup, so menus nest as deep as the script
// does. An empty list is returned as such; ParseMenuItem refuses it for a popup, while ParseMenu
// accepts it.
std::vector<MenuItem> Parser::ParseMenuItems(const std::string& what)
{
    if (!AcceptKeyword("BEGIN") && !AcceptPunct("{"))
        Fail(Peek(), "expected BEGIN or '{' to open " + what + ", found " + Describe(Peek()));
    std::vector<MenuItem> items;
    while (!AcceptKeyword("END") && !AcceptPunct("}")) {
        if (Peek().kind == TokenKind::End)
            Fail(Peek(), what + " has no END");
        items.push_back(ParseMenuItem());
    }
    return items;
}

MenuItem Parser::ParseMenuItem()
{
    const Token keyword = Take();
    MenuItem item;
    if (keyword.kind == TokenKind::Identifier && EqualsIgnoringCase(keyword.text, "POPUP")) {
        item.text = ParseString("POPUP");
        item.flags = MF_POPUP | ParseMenuOptions();
        item.items = ParseMenuItems("popup '" + item.text + "'");
        // Windows shows an empty popup as a drop-down with nothing in it, which no program means.
        if (item.items.empty())
            Fail(keyword, "popup '" + item.text + "' has no items");
        return item;
    }
    if (keyword.kind == TokenKind::Identifier && EqualsIgnoringCase(keyword.text, "MENUITEM")) {
        if (AcceptKeyword("SEPARATOR")) {
            item.flags = MF_SEPARATOR;
            return item;
        }
        item.text = ParseString("MENUITEM");
        ExpectPunct(",", "the menu item's text");
        item.id = Word("menu item id", -32768);
        item.flags = ParseMenuOptions();
        return item;
    }
    Fail(keyword, "expected MENUITEM or POPUP, found " + Describe(keyword));
}

// Options follow a comma; between themselves, rc takes commas or blanks alike.
uint16_t Parser::ParseMenuOptions()
{
    uint16_t flags = 0;
    for (;;) {
        // A comma commits to an option, so anything else after it is an error. Without one, an
        // unknown word such as END or MENUITEM ends the list and stays for the caller.
        const bool comma = AcceptPunct(",");
        const MenuOption* found = nullptr;
        if (Peek().kind == TokenKind::Identifier)
            for (const MenuOption& option : kMenuOptions)
                if (EqualsIgnoringCase(Peek().text, option.keyword))
                    found = &option;
        if (!found) {
            if (comma)
                Fail(Peek(),
                     "expected a menu option (GRAYED, INACTIVE, CHECKED, MENUBARBREAK, MENUBREAK "
                     "or HELP), found " +
                         Describe(Peek()));
            return flags;
        }
        Take();
        flags |= found->flag;
    }
}

std::string Parser::ParseString(std::string_view what)
{
    const Token t = Take();
    if (t.kind != TokenKind::String)
        Fail(t, "expected a string after " + std::string(what) + ", found " + Describe(t));
    return DecodeString(t);
}

// A bare word must be a standard class, while a quoted name may be any class but the empty one.
// Standard names come back in the table's spelling: "Button" gives BUTTON.
std::string Parser::ParseControlClass()
{
    const Token t = Take();
    if (t.kind != TokenKind::String && t.kind != TokenKind::Identifier)
        Fail(t, "expected a control class, found " + Describe(t));
    const std::string name = t.kind == TokenKind::String ? DecodeString(t) : t.text;
    for (std::string_view standard : kStandardClasses)
        if (EqualsIgnoringCase(name, standard))
            return std::string(standard);
    if (t.kind == TokenKind::Identifier)
        Fail(t, "unknown control class '" + name + "' (write a registered class name in quotes)");
    if (name.empty())
        Fail(t, "the control class is empty");
    return name;
}

// Expressions as rc reads them: items joined by '|', each item optionally preceded by NOT,
// which removes its bits from everything so far, the defaults included ("WS_TABSTOP | NOT
// WS_VISIBLE"). Items may use + - & ~ and parentheses, with C's precedence.
int64_t Parser::Expression(int64_t base)
{
    int64_t value = base;
    do {
        const bool remove = AcceptKeyword("NOT");
        const int64_t item = AndExpression();
        // Items apply from left to right. With base 6, "1 | NOT 2" goes 6, 7, 5; with "NOT 2 | 2"
        // the bit is removed and then set again, which gives 6.
        value = remove ? (value & ~item) : (value | item);
    } while (AcceptPunct("|"));
    return value;
}

// Binds tighter than '|' and looser than '+': "1 + 2 & 2" is 3 & 2, which is 2.
int64_t Parser::AndExpression()
{
    int64_t value = AddExpression();
    while (AcceptPunct("&"))
        value &= AddExpression();
    return value;
}

int64_t Parser::AddExpression()
{
    int64_t value = Unary();
    for (;;) {
        if (AcceptPunct("+"))
            value += Unary();
        else if (AcceptPunct("-"))
            value -= Unary();
        else
            return value;
    }
}

int64_t Parser::Unary()
{
    if (AcceptPunct("-"))
        return -Unary();
    // Values are 64 bits wide, so ~0 is -1 here; a style keeps its low 32 bits, 0xFFFFFFFF, but
    // the range checks of Word and Coordinate see -1.
    if (AcceptPunct("~"))
        return ~Unary();
    if (AcceptPunct("(")) {
        // Starts from 0 and not from the outer base, so a NOT inside parentheses cannot take away
        // a control's default bits.
        const int64_t value = Expression();
        ExpectPunct(")", "the expression in parentheses");
        return value;
    }
    const Token t = Take();
    if (t.kind == TokenKind::Number)
        return t.value;
    if (t.kind == TokenKind::Identifier) {
        // Macros are expanded by now, so a name that gets this far has no #define; only the
        // built-in ones are left.
        if (const std::optional<uint32_t> value = BuiltinName(t.text))
            return *value;
        Fail(t, "unknown name '" + t.text + "'");
    }
    Fail(t, "expected a number, found " + Describe(t));
}

int16_t Parser::Coordinate(std::string_view what)
{
    // Copied, because Expression consumes the token and the message must point at its start.
    const Token at = Peek();
    const int64_t value = Expression();
    if (value < -32768 || value > 32767)
        Fail(at, std::string(what) + " " + std::to_string(value) + " is out of range");
    return static_cast<int16_t>(value);
}

// A 16-bit value; ids may be written negative (-1 is the customary id of a static control).
uint16_t Parser::Word(std::string_view what, int64_t lowest)
{
    const Token at = Peek();
    const int64_t value = Expression();
    // -1 passes with a lowest of -32768 and becomes 65535, the same id as 65535 itself. Font sizes
    // pass 0 and so refuse negative values.
    if (value < lowest || value > 65535)
        Fail(at, std::string(what) + " " + std::to_string(value) + " is out of range");
    return static_cast<uint16_t>(value);
}

// Reads exactly four values with three commas and leaves what follows alone, so ParseControl can
// look for the comma before a style itself.
void Parser::Rectangle(int16_t& x, int16_t& y, int16_t& cx, int16_t& cy)
{
    x = Coordinate("x");
    ExpectPunct(",", "x");
    y = Coordinate("y");
    ExpectPunct(",", "y");
    cx = Coordinate("width");
    ExpectPunct(",", "the width");
    cy = Coordinate("height");
}

}  // namespace

// Does not read path: it names the text in errors and gives the directory for includes and icons.
// Exceptions other than CompileError pass through.
outcome::Result<Script> ParseScript(std::string_view text, const std::filesystem::path& path)
{
    try {
        return Parser(text, path).Parse();
    } catch (const CompileError& failed) {
        return std::unexpected(failed.error);
    }
}

outcome::Result<Script> CompileScript(const std::filesystem::path& path)
{
    const std::optional<std::string> text = ReadFile(path);
    if (!text)
        return outcome::Fail(outcome::Code::NotFound, "cannot open the script", path);
    return ParseScript(*text, path);
}

std::string FormatDiagnostic(const outcome::Error& error)
{
    const std::string file = error.path.string();
    const std::string where = error.line > 0 ? file + ":" + std::to_string(error.line) : file;
    return where + ": error: " + error.message;
}

}  // namespace rc
