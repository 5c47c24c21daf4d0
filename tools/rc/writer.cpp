/*
 * Generates the C++ source in one string, appended strictly front to back, so each array must be
 * written before another array names it. Control arrays and icon bytes come first, then the
 * dialog, icon and menu tables, then one table pointing at those three, and finally the exported
 * function that returns it. Generated names are built from positions in the Script, and the code
 * that defines an array and the code that refers to it must form the same name. An empty list gets
 * no array, and its reference becomes a null pointer with count 0.
 */
#include "writer.h"

#include <cstdio>
#include <vector>

namespace rc {
namespace {

// A C++ string literal for code page 1252 bytes. Bytes outside printable ASCII are written as
// three-digit octal escapes: unlike \x, an octal escape cannot swallow the characters after it.
std::string Literal(std::string_view bytes)
{
    std::string out = "\"";
    char previous = '\0';
    for (const char ch : bytes) {
        // Plain char may be signed: without the cast, 0xE9 would be negative, fail the range test
        // properly meant for it, and print as a long octal number instead of \351.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\' ||
            (c == '?' && previous == '?')) {  // "??" would warn as a trigraph
            out += '\\';
            out += ch;
        } else if (c >= 0x20 && c < 0x7F) {
            out += ch;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            out += escape;
        }
        previous = ch;
    }
    return out + "\"";
}

std::string Hex32(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08Xu", value);
    return text;
}

// Gives two initializers at once, pointer and count, as in "kControls0, 3". With a count of 0 the
// name is dropped, because no array was defined under it.
std::string Array(const std::string& name, std::size_t count)
{
    return count == 0 ? "nullptr, 0" : name + ", " + std::to_string(count);
}

void WriteControls(std::string& out, const Dialog& dialog, std::size_t index)
{
    // C++ has no zero-length arrays; the dialog table makes the same test through Array and then
    // never names kControls for this index.
    if (dialog.controls.empty())
        return;
    out += "// " + dialog.name + "\n";
    out += "const res::ControlTemplate kControls" + std::to_string(index) + "[] = {\n";
    for (const Control& c : dialog.controls) {
        out += "    {" + Literal(c.className) + ", " + Literal(c.text) + ", " +
               std::to_string(c.id) + ", " + std::to_string(c.x) + ", " + std::to_string(c.y) +
               ", " + std::to_string(c.cx) + ", " + std::to_string(c.cy) + ", " + Hex32(c.style) +
               "},\n";
    }
    out += "};\n\n";
}

void WriteIconData(std::string& out, const Icon& icon, std::size_t index)
{
    out += "// " + icon.name + "\n";
    out += "const uint8_t kIcon" + std::to_string(index) + "[] = {";
    for (std::size_t i = 0; i < icon.data.size(); ++i) {
        if (i % 16 == 0)
            out += "\n   ";
        char byte[8];
        std::snprintf(byte, sizeof byte, " 0x%02X,", icon.data[i]);
        out += byte;
    }
    out += "\n};\n\n";
}

// Writes the items of a menu or popup as an array, each popup's own items before it (C++ wants
// an array defined before it is named); returns the array's name. `path` makes names unique:
// the menu's index, then the position of each popup on the way down. Item texts stay out of
// the comments, where a line end or a final backslash in them would break the source.
std::string WriteMenuItems(std::string& out, const std::vector<MenuItem>& items,
                           const std::string& path, const std::string& menuName)
{
    // An entry stays empty for an item without items of its own. The recursion finishes before
    // this level's array is opened, since both append to the same string.
    std::vector<std::string> children(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!items[i].items.empty())
            children[i] =
                WriteMenuItems(out, items[i].items, path + "_" + std::to_string(i), menuName);
    // For menu 0, the popup at position 2 and the popup at position 1 inside it, path is "0_2_1":
    // the array is kMenuItems0_2_1 and its comment says "popup 2_1". A top-level path has no
    // underscore and gets no popup note.
    const std::string name = "kMenuItems" + path;
    out +=
        "// " + menuName +
        (path.find('_') == std::string::npos ? "" : ", popup " + path.substr(path.find('_') + 1)) +
        "\n";
    out += "const res::MenuItemTemplate " + name + "[] = {\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        char flags[16];
        std::snprintf(flags, sizeof flags, "0x%04X", item.flags);
        out += "    {" + Literal(item.text) + ", " + std::to_string(item.id) + ", " + flags + ", " +
               (children[i].empty() ? std::string("nullptr, 0")
                                    : Array(children[i], item.items.size())) +
               "},\n";
    }
    out += "};\n\n";
    return name;
}

}  // namespace

std::string WriteResourceSource(const Script& script, std::string_view scriptName)
{
    std::string out;
    out +=
        "// Compiled by rc from " + std::string(scriptName) + "; edit the script, not this file.\n";
    out += "#include \"module_resources.h\"\n\nnamespace {\n\n";

    for (std::size_t i = 0; i < script.dialogs.size(); ++i)
        WriteControls(out, script.dialogs[i], i);
    // Scripts often give one picture two names; its bytes are written once.
    std::vector<std::size_t> iconData(script.icons.size());
    // iconData maps each icon to the first one with equal bytes. If icons 0 and 2 match, it
    // becomes {0, 1, 0}, and kIcon2 is never written. Copying iconData[j] rather than j keeps the
    // result at the first copy even when several earlier icons match.
    for (std::size_t i = 0; i < script.icons.size(); ++i) {
        iconData[i] = i;
        for (std::size_t j = 0; j < i; ++j)
            if (script.icons[j].data == script.icons[i].data)
                iconData[i] = iconData[j];
        if (iconData[i] == i)
            WriteIconData(out, script.icons[i], i);
    }

    if (!script.dialogs.empty()) {
        out += "const res::DialogTemplate kDialogs[] = {\n";
        for (std::size_t i = 0; i < script.dialogs.size(); ++i) {
            const Dialog& d = script.dialogs[i];
            out += "    {" + Literal(d.name) + ", " + Hex32(d.style) + ", " + std::to_string(d.x) +
                   ", " + std::to_string(d.y) + ", " + std::to_string(d.cx) + ", " +
                   std::to_string(d.cy) + ",\n     " + Literal(d.caption) + ", " +
                   Literal(d.className) + ", " + std::to_string(d.fontSize) + ", " +
                   Literal(d.fontName) + ",\n     " +
                   Array("kControls" + std::to_string(i), d.controls.size()) + "},\n";
        }
        out += "};\n\n";
    }
    if (!script.icons.empty()) {
        out += "const res::IconResource kIcons[] = {\n";
        for (std::size_t i = 0; i < script.icons.size(); ++i) {
            // The name goes through iconData, as an icon's own index may have no array. The
            // generated sizeof yields the byte count because it is applied to the array itself.
            const std::string data = "kIcon" + std::to_string(iconData[i]);
            out +=
                "    {" + Literal(script.icons[i].name) + ", " + data + ", sizeof " + data + "},\n";
        }
        out += "};\n\n";
    }
    if (!script.menus.empty()) {
        // WriteMenuItems appends arrays to out as it runs, so every menu's initializer is
        // collected here before kMenus is opened; calling it inside that table would put
        // definitions in the middle of an initializer.
        std::vector<std::string> menuItems;
        for (std::size_t i = 0; i < script.menus.size(); ++i)
            menuItems.push_back(script.menus[i].items.empty()
                                    ? std::string("nullptr, 0")
                                    : Array(WriteMenuItems(out, script.menus[i].items,
                                                           std::to_string(i), script.menus[i].name),
                                            script.menus[i].items.size()));
        out += "const res::MenuTemplate kMenus[] = {\n";
        for (std::size_t i = 0; i < script.menus.size(); ++i)
            out += "    {" + Literal(script.menus[i].name) + ", " + menuItems[i] + "},\n";
        out += "};\n\n";
    }
    out += "const res::ResourceTable kTable = {" + Array("kDialogs", script.dialogs.size()) + ", " +
           Array("kIcons", script.icons.size()) + ", " + Array("kMenus", script.menus.size()) +
           "};\n\n";
    out += "}  // namespace\n\n";
    // The function stands outside the unnamed namespace, which would give it internal linkage. C
    // linkage keeps its symbol name unmangled, and default visibility exports it even from a build
    // that hides symbols.
    out +=
        "extern \"C\" __attribute__((visibility(\"default\"))) const res::ResourceTable* "
        "ModuleResources() {\n"
        "    return &kTable;\n"
        "}\n";
    return out;
}

}  // namespace rc
