#include "parser.h"

#include "lexer.h"
#include "names.h"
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

constexpr int kMaxIncludeDepth = 16;
constexpr int kMaxExpansionDepth = 32;

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

// Windows' rc reads only the preprocessor lines of an included .h or .c file, so a header can
// hold C declarations for the program beside the #defines for the script. Other lines become
// blank, which keeps the line numbers of diagnostics right.
std::string directiveLinesOnly(std::string_view text) {
    std::string out;
    bool continued = false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        const std::size_t first = line.find_first_not_of(" \t");
        const bool keep = continued || (first != std::string_view::npos && line[first] == '#');
        if (keep) out += line;
        const std::size_t last = line.find_last_not_of(" \t\r");
        continued = keep && last != std::string_view::npos && line[last] == '\\';
        out += '\n';
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return out;
}

bool isHeaderFile(const std::filesystem::path& path) {
    const std::string ext = upper(path.extension().string());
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
constexpr std::array<std::string_view, 6> kStandardClasses = {
    "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};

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
    Parser(std::string_view text, const std::filesystem::path& path) {
        pushSource(std::string(text), path, false);
    }

    Script parse();

private:
    struct Source {
        std::string text;  // the lexer views it
        std::filesystem::path path;
        std::unique_ptr<Lexer> lexer;
    };

    // Tokens, with directives carried out and macros expanded.
    Token rawNext();
    Token next();
    const Token& peek();
    Token take();
    bool acceptPunct(std::string_view p);
    bool acceptKeyword(std::string_view keyword);
    void expectPunct(std::string_view p, std::string_view after);
    [[noreturn]] void fail(const Token& at, const std::string& message) const;
    static std::string describe(const Token& token);

    void pushSource(std::string text, const std::filesystem::path& path, bool headerOnly);
    std::vector<Token> restOfDirective();
    void directive(const Token& d);
    void include(const Token& d, const std::vector<Token>& line);

    void resource();
    void dialog(const Token& name);
    void control(Dialog& dialog);
    void icon(const Token& name);
    void menu(const Token& name);
    std::vector<MenuItem> menuItems(const std::string& what);
    MenuItem menuItem();
    uint16_t menuOptions();
    void skipLoadOptions();
    void checkUnique(std::map<std::string, int>& seen, const Token& name, std::string_view kind);

    std::string string(std::string_view what);
    std::string controlClass();
    int64_t expression(int64_t base = 0);
    int64_t andExpression();
    int64_t addExpression();
    int64_t unary();
    int16_t coordinate(std::string_view what);
    uint16_t word(std::string_view what, int64_t lowest);
    void rectangle(int16_t& x, int16_t& y, int16_t& cx, int16_t& cy);

    std::vector<std::unique_ptr<Source>> m_sources;
    std::map<std::string, std::vector<Token>> m_macros;
    std::deque<Token> m_pending;
    std::optional<Token> m_lookahead;
    Script m_script;
    std::map<std::string, int> m_dialogNames, m_iconNames, m_menuNames;
};

void Parser::fail(const Token& at, const std::string& message) const {
    throw CompileError({at.file, at.line, message});
}

std::string Parser::describe(const Token& token) {
    switch (token.kind) {
    case TokenKind::String: return "a string";
    case TokenKind::End: return "the end of the file";
    case TokenKind::EndOfLine: return "the end of the line";
    case TokenKind::Directive: return "'#" + token.text + "'";
    default: return "'" + token.text + "'";
    }
}

void Parser::pushSource(std::string text, const std::filesystem::path& path, bool headerOnly) {
    auto source = std::make_unique<Source>();
    source->text = headerOnly ? directiveLinesOnly(text) : std::move(text);
    source->path = path;
    source->lexer = std::make_unique<Lexer>(path.string(), source->text);
    m_sources.push_back(std::move(source));
}

Token Parser::rawNext() {
    for (;;) {
        if (!m_pending.empty()) {
            Token t = std::move(m_pending.front());
            m_pending.pop_front();
            return t;
        }
        Token t = m_sources.back()->lexer->next();
        if (t.kind == TokenKind::End && m_sources.size() > 1) {
            m_sources.pop_back();
            continue;
        }
        if (t.kind == TokenKind::Directive) {
            directive(t);
            continue;
        }
        return t;
    }
}

// Object-like macros expand wherever they stand, as the C preprocessor that Windows' rc runs
// first would expand them. The expansion carries the line of the use, so a diagnostic points
// at the script rather than at the header.
Token Parser::next() {
    for (;;) {
        Token t = rawNext();
        if (t.kind != TokenKind::Identifier) return t;
        const auto macro = m_macros.find(t.text);
        if (macro == m_macros.end()) return t;
        if (t.expansionDepth >= kMaxExpansionDepth) fail(t, "macro '" + t.text + "' expands into itself");
        for (auto it = macro->second.rbegin(); it != macro->second.rend(); ++it) {
            Token expanded = *it;
            expanded.file = t.file;
            expanded.line = t.line;
            expanded.expansionDepth = t.expansionDepth + 1;
            m_pending.push_front(std::move(expanded));
        }
    }
}

const Token& Parser::peek() {
    if (!m_lookahead) m_lookahead = next();
    return *m_lookahead;
}

Token Parser::take() {
    peek();
    Token t = std::move(*m_lookahead);
    m_lookahead.reset();
    return t;
}

bool Parser::acceptPunct(std::string_view p) {
    if (peek().kind != TokenKind::Punct || peek().text != p) return false;
    take();
    return true;
}

bool Parser::acceptKeyword(std::string_view keyword) {
    if (peek().kind != TokenKind::Identifier || !iequals(peek().text, keyword)) return false;
    take();
    return true;
}

void Parser::expectPunct(std::string_view p, std::string_view after) {
    if (!acceptPunct(p))
        fail(peek(), "expected '" + std::string(p) + "' after " + std::string(after) + ", found " + describe(peek()));
}

std::vector<Token> Parser::restOfDirective() {
    std::vector<Token> line;
    for (Token t = m_sources.back()->lexer->next(); t.kind != TokenKind::EndOfLine;
         t = m_sources.back()->lexer->next())
        line.push_back(std::move(t));
    return line;
}

void Parser::directive(const Token& d) {
    const bool inHeader = isHeaderFile(m_sources.back()->path);
    const std::vector<Token> line = restOfDirective();
    if (d.text == "define") {
        if (line.empty() || line[0].kind != TokenKind::Identifier) fail(d, "#define needs a name");
        // A function-like macro ("NAME(" with no blank) cannot be a resource value; it is left
        // undefined, so a use of it reports an unknown name.
        if (line.size() > 1 && line[1].text == "(" && !line[1].spaceBefore) {
            m_macros.erase(line[0].text);
            return;
        }
        m_macros[line[0].text] = std::vector<Token>(line.begin() + 1, line.end());
    } else if (d.text == "undef") {
        if (line.empty() || line[0].kind != TokenKind::Identifier) fail(d, "#undef needs a name");
        m_macros.erase(line[0].text);
    } else if (d.text == "include") {
        include(d, line);
    } else if (d.text == "pragma") {
        // code_page and friends: the script is UTF-8 whatever it says.
    } else if (!inHeader) {
        // Headers keep their include guards and #ifdefs for the C++ side; they are read
        // straight through. In a script a conditional would silently do the wrong thing.
        fail(d, "#" + d.text + " is not supported (only #include, #define, #undef and #pragma)");
    }
}

void Parser::include(const Token& d, const std::vector<Token>& line) {
    if (!line.empty() && line[0].kind == TokenKind::Punct && line[0].text == "<")
        return;  // <windows.h> and its kind: their style names are built in
    if (line.size() != 1 || line[0].kind != TokenKind::String) fail(d, "#include needs a file name in quotes");
    if (static_cast<int>(m_sources.size()) > kMaxIncludeDepth) fail(d, "#include nested too deeply");
    const std::filesystem::path path =
        std::filesystem::path(d.file).parent_path() / unescapeString(line[0]);
    std::optional<std::string> text = readFile(path);
    if (!text) fail(d, "cannot open include file '" + path.string() + "'");
    pushSource(std::move(*text), path, isHeaderFile(path));
}

Script Parser::parse() {
    while (peek().kind != TokenKind::End) resource();
    return std::move(m_script);
}

void Parser::checkUnique(std::map<std::string, int>& seen, const Token& name, std::string_view kind) {
    // Programs find resources by name without regard to case, so names that differ only in
    // case would hide one another.
    const auto [it, inserted] = seen.emplace(upper(name.text), name.line);
    if (!inserted)
        fail(name, std::string(kind) + " '" + name.text + "' is already defined on line " + std::to_string(it->second));
}

void Parser::resource() {
    const Token name = take();
    if (name.kind == TokenKind::Number)
        fail(name, "numeric resource ids are not supported; give the resource a name (is '" + name.text +
                       "' a #define?)");
    if (name.kind != TokenKind::Identifier) fail(name, "expected a resource name, found " + describe(name));
    const Token type = take();
    if (type.kind == TokenKind::Identifier && iequals(type.text, "DIALOG")) dialog(name);
    else if (type.kind == TokenKind::Identifier && iequals(type.text, "ICON")) icon(name);
    else if (type.kind == TokenKind::Identifier && iequals(type.text, "MENU")) menu(name);
    else fail(type, "unsupported resource type " + describe(type) + " (only DIALOG, ICON and MENU are)");
}

void Parser::skipLoadOptions() {
    while (peek().kind == TokenKind::Identifier) {
        bool known = false;
        for (std::string_view option : kLoadOptions) known = known || iequals(peek().text, option);
        if (!known) return;
        take();  // memory options meant something to Windows 3.1's loader, nothing here
    }
}

void Parser::dialog(const Token& name) {
    checkUnique(m_dialogNames, name, "dialog");
    Dialog d;
    d.name = name.text;
    skipLoadOptions();
    rectangle(d.x, d.y, d.cx, d.cy);

    std::optional<uint32_t> style;
    for (;;) {
        if (acceptKeyword("STYLE")) {
            style = static_cast<uint32_t>(expression());
        } else if (acceptKeyword("CAPTION")) {
            d.caption = string("CAPTION");
        } else if (acceptKeyword("CLASS")) {
            d.className = string("CLASS");
        } else if (acceptKeyword("FONT")) {
            d.fontSize = word("font size", 0);
            expectPunct(",", "the font size");
            d.fontName = string("the font size");
        } else if (peek().kind == TokenKind::Identifier && iequals(peek().text, "MENU")) {
            fail(peek(), "dialog menus are not supported");
        } else {
            break;
        }
    }
    d.style = style.value_or(WS_POPUP | WS_BORDER | WS_SYSMENU);
    if (!d.fontName.empty() || d.fontSize != 0) d.style |= DS_SETFONT;

    if (!acceptKeyword("BEGIN") && !acceptPunct("{"))
        fail(peek(), "expected BEGIN or '{' to open dialog '" + d.name + "', found " + describe(peek()));
    while (!acceptKeyword("END") && !acceptPunct("}")) {
        if (peek().kind == TokenKind::End) fail(peek(), "dialog '" + d.name + "' has no END");
        control(d);
    }
    m_script.dialogs.push_back(std::move(d));
}

void Parser::control(Dialog& dialog) {
    const Token keyword = take();
    if (keyword.kind != TokenKind::Identifier)
        fail(keyword, "expected a control statement, found " + describe(keyword));
    Control c;
    const std::string statement = upper(keyword.text);

    if (statement == "CONTROL") {
        c.text = string("CONTROL");
        expectPunct(",", "the control's text");
        c.id = word("control id", -32768);
        expectPunct(",", "the control's id");
        c.className = controlClass();
        expectPunct(",", "the control's class");
        c.style = static_cast<uint32_t>(expression(kChildVisible));
        expectPunct(",", "the control's style");
        rectangle(c.x, c.y, c.cx, c.cy);
        dialog.controls.push_back(std::move(c));
        return;
    }

    const ControlKind* kind = nullptr;
    for (const ControlKind& k : kControlKinds)
        if (k.keyword == statement) kind = &k;
    if (!kind) fail(keyword, "unknown control statement " + describe(keyword));

    c.className = kind->className;
    if (kind->hasText) {
        c.text = string(keyword.text);
        expectPunct(",", "the control's text");
    }
    c.id = word("control id", -32768);
    expectPunct(",", "the control's id");
    rectangle(c.x, c.y, c.cx, c.cy);
    // Like Windows' rc, a style given here adds to the defaults; NOT takes bits away.
    const uint32_t base = kChildVisible | kind->defaultStyle;
    c.style = acceptPunct(",") ? static_cast<uint32_t>(expression(base)) : base;
    dialog.controls.push_back(std::move(c));
}

void Parser::icon(const Token& name) {
    checkUnique(m_iconNames, name, "icon");
    skipLoadOptions();
    const Token file = take();
    if (file.kind != TokenKind::String) fail(file, "expected the icon's file name in quotes, found " + describe(file));
    std::string relative = unescapeString(file);
    for (char& c : relative)
        if (c == '\\') c = '/';  // scripts written on Windows use its separator
    const std::filesystem::path path = std::filesystem::path(file.file).parent_path() / relative;
    const std::optional<std::string> bytes = readFile(path);
    if (!bytes) fail(file, "cannot read icon file '" + path.string() + "'");
    // An .ICO file opens with reserved 0, type 1 and at least one image.
    const auto at = [&](std::size_t i) { return static_cast<uint8_t>((*bytes)[i]); };
    if (bytes->size() < 22 || at(0) != 0 || at(1) != 0 || at(2) != 1 || at(3) != 0 || (at(4) | at(5)) == 0)
        fail(file, "'" + path.string() + "' is not an .ICO file");
    m_script.icons.push_back({name.text, std::vector<uint8_t>(bytes->begin(), bytes->end())});
}

void Parser::menu(const Token& name) {
    checkUnique(m_menuNames, name, "menu");
    skipLoadOptions();
    Menu m;
    m.name = name.text;
    m.items = menuItems("menu '" + m.name + "'");
    m_script.menus.push_back(std::move(m));
}

std::vector<MenuItem> Parser::menuItems(const std::string& what) {
    if (!acceptKeyword("BEGIN") && !acceptPunct("{"))
        fail(peek(), "expected BEGIN or '{' to open " + what + ", found " + describe(peek()));
    std::vector<MenuItem> items;
    while (!acceptKeyword("END") && !acceptPunct("}")) {
        if (peek().kind == TokenKind::End) fail(peek(), what + " has no END");
        items.push_back(menuItem());
    }
    return items;
}

MenuItem Parser::menuItem() {
    const Token keyword = take();
    MenuItem item;
    if (keyword.kind == TokenKind::Identifier && iequals(keyword.text, "POPUP")) {
        item.text = string("POPUP");
        item.flags = MF_POPUP | menuOptions();
        item.items = menuItems("popup '" + item.text + "'");
        // Windows shows an empty popup as a drop-down with nothing in it, which no program means.
        if (item.items.empty()) fail(keyword, "popup '" + item.text + "' has no items");
        return item;
    }
    if (keyword.kind == TokenKind::Identifier && iequals(keyword.text, "MENUITEM")) {
        if (acceptKeyword("SEPARATOR")) {
            item.flags = MF_SEPARATOR;
            return item;
        }
        item.text = string("MENUITEM");
        expectPunct(",", "the menu item's text");
        item.id = word("menu item id", -32768);
        item.flags = menuOptions();
        return item;
    }
    fail(keyword, "expected MENUITEM or POPUP, found " + describe(keyword));
}

// Options follow a comma; between themselves, rc takes commas or blanks alike.
uint16_t Parser::menuOptions() {
    uint16_t flags = 0;
    for (;;) {
        const bool comma = acceptPunct(",");
        const MenuOption* found = nullptr;
        if (peek().kind == TokenKind::Identifier)
            for (const MenuOption& option : kMenuOptions)
                if (iequals(peek().text, option.keyword)) found = &option;
        if (!found) {
            if (comma)
                fail(peek(), "expected a menu option (GRAYED, INACTIVE, CHECKED, MENUBARBREAK, MENUBREAK or HELP), found " +
                                 describe(peek()));
            return flags;
        }
        take();
        flags |= found->flag;
    }
}

std::string Parser::string(std::string_view what) {
    const Token t = take();
    if (t.kind != TokenKind::String) fail(t, "expected a string after " + std::string(what) + ", found " + describe(t));
    return decodeString(t);
}

std::string Parser::controlClass() {
    const Token t = take();
    if (t.kind != TokenKind::String && t.kind != TokenKind::Identifier)
        fail(t, "expected a control class, found " + describe(t));
    const std::string name = t.kind == TokenKind::String ? decodeString(t) : t.text;
    for (std::string_view standard : kStandardClasses)
        if (iequals(name, standard)) return std::string(standard);
    if (t.kind == TokenKind::Identifier)
        fail(t, "unknown control class '" + name + "' (write a registered class name in quotes)");
    if (name.empty()) fail(t, "the control class is empty");
    return name;
}

// Expressions as rc reads them: items joined by '|', each item optionally preceded by NOT,
// which removes its bits from everything so far, the defaults included ("WS_TABSTOP | NOT
// WS_VISIBLE"). Items may use + - & ~ and parentheses, with C's precedence.
int64_t Parser::expression(int64_t base) {
    int64_t value = base;
    do {
        const bool remove = acceptKeyword("NOT");
        const int64_t item = andExpression();
        value = remove ? (value & ~item) : (value | item);
    } while (acceptPunct("|"));
    return value;
}

int64_t Parser::andExpression() {
    int64_t value = addExpression();
    while (acceptPunct("&")) value &= addExpression();
    return value;
}

int64_t Parser::addExpression() {
    int64_t value = unary();
    for (;;) {
        if (acceptPunct("+")) value += unary();
        else if (acceptPunct("-")) value -= unary();
        else return value;
    }
}

int64_t Parser::unary() {
    if (acceptPunct("-")) return -unary();
    if (acceptPunct("~")) return ~unary();
    if (acceptPunct("(")) {
        const int64_t value = expression();
        expectPunct(")", "the expression in parentheses");
        return value;
    }
    const Token t = take();
    if (t.kind == TokenKind::Number) return t.value;
    if (t.kind == TokenKind::Identifier) {
        if (const std::optional<uint32_t> value = builtinName(t.text)) return *value;
        fail(t, "unknown name '" + t.text + "'");
    }
    fail(t, "expected a number, found " + describe(t));
}

int16_t Parser::coordinate(std::string_view what) {
    const Token at = peek();
    const int64_t value = expression();
    if (value < -32768 || value > 32767)
        fail(at, std::string(what) + " " + std::to_string(value) + " is out of range");
    return static_cast<int16_t>(value);
}

// A 16-bit value; ids may be written negative (-1 is the customary id of a static control).
uint16_t Parser::word(std::string_view what, int64_t lowest) {
    const Token at = peek();
    const int64_t value = expression();
    if (value < lowest || value > 65535) fail(at, std::string(what) + " " + std::to_string(value) + " is out of range");
    return static_cast<uint16_t>(value);
}

void Parser::rectangle(int16_t& x, int16_t& y, int16_t& cx, int16_t& cy) {
    x = coordinate("x");
    expectPunct(",", "x");
    y = coordinate("y");
    expectPunct(",", "y");
    cx = coordinate("width");
    expectPunct(",", "the width");
    cy = coordinate("height");
}

}  // namespace

Script parseScript(std::string_view text, const std::filesystem::path& path) {
    return Parser(text, path).parse();
}

std::variant<Script, Diagnostic> compileScript(const std::filesystem::path& path) {
    const std::optional<std::string> text = readFile(path);
    if (!text) return Diagnostic{path.string(), 0, "cannot open the script"};
    try {
        return parseScript(*text, path);
    } catch (const CompileError& e) {
        return e.diagnostic;
    }
}

}  // namespace rc
