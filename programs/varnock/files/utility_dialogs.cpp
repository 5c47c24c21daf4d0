/*
 * Closes the small dialogs when their buttons are clicked and ignores other notifications from
 * them. The EXIT dialog's OK does more: it shuts the help viewer and posts the quit message that
 * ends the program's message loop.
 */
#include "utility_dialogs.h"

TAboutDialog::~TAboutDialog() = default;

void TAboutDialog::Ok(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    TDialog::Ok(msg);
}

TExitDialog::~TExitDialog() = default;

void TExitDialog::Ok(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    // Help is no longer needed, whether or not it was opened.
    WinHelp(HWindow, "varnockh.hlp", HELP_QUIT, 0);
    PostQuitMessage(0);
    TDialog::Ok(msg);
}

void TExitDialog::Cancel(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    TDialog::Cancel(msg);
}

TOptimizeDialog::~TOptimizeDialog() = default;

void TOptimizeDialog::Ok(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    TDialog::Ok(msg);
}
