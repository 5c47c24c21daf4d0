// Control objects bound to the controls of a dialog by identifier.
#pragma once

#include "owl/window_object.h"

namespace owl {

class TControl : public TWindowsObject {
public:
    TControl(TWindowsObject* parent, int id);
    ~TControl() override;
    int Id() const { return m_id; }

    int GetText(LPSTR buffer, int size) const;
    void SetText(LPCSTR text);

private:
    int m_id;
};

class TEdit : public TControl {
public:
    TEdit(TWindowsObject* parent, int id, WORD textLength);
    void SetSelection(int start, int end);
};

class TComboBox : public TControl {
public:
    TComboBox(TWindowsObject* parent, int id, WORD textLength);

    int AddString(LPCSTR entry);
    // Removes every entry and empties the edit field.
    void ClearList();
    int GetCount() const;
    int GetSelIndex() const;
    int SetSelIndex(int index);
    int GetStringLen(int index) const;
    int GetString(LPSTR buffer, int index) const;
    // Selects the first entry that begins with the text; when there is none, the edit field
    // shows the text, all of it selected.
    void SetText(LPCSTR text);
    void SetEditSel(int start, int end);
};

}  // namespace owl
