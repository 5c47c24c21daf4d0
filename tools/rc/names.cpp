/*
 * Looks up the predefined style names and command ids that expressions in a script may use. The
 * table pairs the spelling of a constant with its value by way of the NAME macro, and BuiltinName
 * searches it from the front. The parser asks only after its own macros have been expanded, so a
 * #define of the same name in a script wins over the table.
 */
#include "names.h"

#include "win16/styles.h"

#include <array>
#include <utility>

namespace rc {
namespace {

// Values come from the platform's header itself, so a script and the program that reads its
// templates can never disagree; a unit test checks that every style name of that header is
// listed here.
#define NAME(n)                           \
    std::pair<std::string_view, uint32_t> \
    {                                     \
#n, static_cast < uint32_t>(n)    \
    }

// The array takes its length from the list, so a new name needs only a line here; the constant
// must exist in styles.h or the build fails.
constexpr std::array kNames = {
    NAME(WS_OVERLAPPED),
    NAME(WS_POPUP),
    NAME(WS_CHILD),
    NAME(WS_MINIMIZE),
    NAME(WS_VISIBLE),
    NAME(WS_DISABLED),
    NAME(WS_CLIPSIBLINGS),
    NAME(WS_CLIPCHILDREN),
    NAME(WS_MAXIMIZE),
    NAME(WS_CAPTION),
    NAME(WS_BORDER),
    NAME(WS_DLGFRAME),
    NAME(WS_VSCROLL),
    NAME(WS_HSCROLL),
    NAME(WS_SYSMENU),
    NAME(WS_THICKFRAME),
    NAME(WS_GROUP),
    NAME(WS_TABSTOP),
    NAME(WS_MINIMIZEBOX),
    NAME(WS_MAXIMIZEBOX),
    NAME(WS_OVERLAPPEDWINDOW),

    NAME(DS_ABSALIGN),
    NAME(DS_SYSMODAL),
    NAME(DS_LOCALEDIT),
    NAME(DS_SETFONT),
    NAME(DS_MODALFRAME),
    NAME(DS_NOIDLEMSG),

    NAME(BS_PUSHBUTTON),
    NAME(BS_DEFPUSHBUTTON),
    NAME(BS_CHECKBOX),
    NAME(BS_GROUPBOX),

    NAME(ES_LEFT),
    NAME(ES_CENTER),
    NAME(ES_MULTILINE),
    NAME(ES_UPPERCASE),
    NAME(ES_LOWERCASE),
    NAME(ES_PASSWORD),
    NAME(ES_AUTOVSCROLL),
    NAME(ES_AUTOHSCROLL),
    NAME(ES_NOHIDESEL),
    NAME(ES_OEMCONVERT),
    NAME(ES_READONLY),
    NAME(ES_WANTRETURN),

    NAME(CBS_SIMPLE),
    NAME(CBS_DROPDOWN),
    NAME(CBS_DROPDOWNLIST),
    NAME(CBS_AUTOHSCROLL),
    NAME(CBS_OEMCONVERT),
    NAME(CBS_SORT),
    NAME(CBS_HASSTRINGS),

    NAME(LBS_NOTIFY),
    NAME(LBS_SORT),
    NAME(LBS_OWNERDRAWFIXED),
    NAME(LBS_HASSTRINGS),
    NAME(LBS_NOINTEGRALHEIGHT),
    NAME(LBS_DISABLENOSCROLL),
    NAME(LBS_STANDARD),

    NAME(SS_LEFT),
    NAME(SS_CENTER),
    NAME(SS_RIGHT),
    NAME(SS_ICON),

    NAME(IDOK),
    NAME(IDCANCEL),
    NAME(IDABORT),
    NAME(IDRETRY),
    NAME(IDIGNORE),
    NAME(IDYES),
    NAME(IDNO),
};

#undef NAME

}  // namespace

// Case counts here, unlike in the parser's keywords: "ws_child" is not found. An unknown name is
// nullopt rather than 0, since 0 is a legal value.
std::optional<uint32_t> BuiltinName(std::string_view name)
{
    for (const auto& [known, value] : kNames)
        if (known == name)
            return value;
    return std::nullopt;
}

}  // namespace rc
