/*
 * Wraps the messages and calls that work an edit field or combo box in methods of control objects.
 * A control object makes no window: it enters itself with its parent, whose BindChildren later
 * fills in HWindow, and the methods act on that handle. They are therefore of use only between the
 * dialog's setup and its destruction.
 */
#include "owl/controls.h"

namespace owl {

TControl::TControl(TWindowsObject* parent, int id) : TWindowsObject(parent), m_id(id)
{
    if (parent)
        parent->AddChild(this);
}

// Parent is null here when the parent object went first, since its destructor clears the pointer.
TControl::~TControl()
{
    if (Parent)
        Parent->RemoveChild(this);
}

int TControl::GetText(LPSTR buffer, int size) const
{
    return GetWindowText(HWindow, buffer, size);
}

void TControl::SetText(LPCSTR text)
{
    SetWindowText(HWindow, text);
}

TEdit::TEdit(TWindowsObject* parent, int id, WORD) : TControl(parent, id) {}

void TEdit::SetSelection(int start, int end)
{
    SendMessage(HWindow, EM_SETSEL, 0, MAKELPARAM(start, end));
}

TComboBox::TComboBox(TWindowsObject* parent, int id, WORD) : TControl(parent, id) {}

int TComboBox::AddString(LPCSTR entry)
{
    return static_cast<int>(SendMessage(HWindow, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry)));
}

void TComboBox::ClearList()
{
    SendMessage(HWindow, CB_RESETCONTENT, 0, 0);
}

int TComboBox::GetCount() const
{
    return static_cast<int>(SendMessage(HWindow, CB_GETCOUNT, 0, 0));
}

int TComboBox::GetSelIndex() const
{
    return static_cast<int>(SendMessage(HWindow, CB_GETCURSEL, 0, 0));
}

int TComboBox::SetSelIndex(int index)
{
    return static_cast<int>(SendMessage(HWindow, CB_SETCURSEL, static_cast<WPARAM>(index), 0));
}

int TComboBox::GetStringLen(int index) const
{
    return static_cast<int>(SendMessage(HWindow, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0));
}

int TComboBox::GetString(LPSTR buffer, int index) const
{
    return static_cast<int>(SendMessage(HWindow, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                        reinterpret_cast<LPARAM>(buffer)));
}

void TComboBox::SetText(LPCSTR text)
{
    // The -1 starts the search at the top of the list; a negative answer means that no entry
    // matched.
    if (SendMessage(HWindow, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                    reinterpret_cast<LPARAM>(text)) < 0) {
        SetWindowText(HWindow, text);
        // 0x7FFF is the largest positive 16-bit position, so the selection reaches the end of the
        // text.
        SetEditSel(0, 0x7FFF);
    }
}

void TComboBox::SetEditSel(int start, int end)
{
    SendMessage(HWindow, CB_SETEDITSEL, 0, MAKELPARAM(start, end));
}

}  // namespace owl
