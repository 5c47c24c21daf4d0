/*
 * Registers the window classes of the standard controls and of dialogs, each with its procedure
 * and cursor; later calls do nothing.
 */
#include "user/system_classes.h"

#include "user/dialog_internal.h"
#include "user/window_class.h"

namespace plat {

void RegisterSystemClasses()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the registrations, so a nested call would return at once.
    registered = true;
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    RegisterSystemClass("BUTTON", ButtonProc, arrow);
    RegisterSystemClass("EDIT", EditProc, LoadCursor(nullptr, IDC_IBEAM));
    RegisterSystemClass("LISTBOX", ListBoxProc, arrow);
    RegisterSystemClass("COMBOBOX", ComboBoxProc, arrow);
    RegisterSystemClass("STATIC", StaticProc, arrow);
    RegisterSystemClass(kDialogClass, DialogClassProc, arrow);
}

}  // namespace plat
