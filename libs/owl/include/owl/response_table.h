// Response tables: a class lists which of its member functions answers which control.
//
//   const owl::TResponseTable<TMainWindow> TMainWindow::Responses = {
//       {211, &TMainWindow::SaveSettingsButton},
//       {203, &TMainWindow::BackupButton},
//   };
//
// A WM_COMMAND from control ID reaches the function listed for ID, whatever its notification
// code; the function decides what to do with the code.
#pragma once

#include "owl/message.h"

#include <initializer_list>
#include <vector>

namespace owl {

template <class T>
class TResponseTable {
public:
    struct Entry {
        int id;
        void (T::*response)(RTMessage);
    };
    TResponseTable(std::initializer_list<Entry> entries) : m_entries(entries) {}

    bool Dispatch(T* object, int id, RTMessage msg) const
    {
        for (const Entry& entry : m_entries) {
            if (entry.id == id) {
                (object->*entry.response)(msg);
                return true;
            }
        }
        return false;
    }

private:
    std::vector<Entry> m_entries;
};

// Declares a class's table and its dispatch, in the class body.
#define DECLARE_RESPONSE_TABLE(Class)                                               \
    static const owl::TResponseTable<Class> Responses;                              \
    bool DispatchCommand(int id, owl::RTMessage msg) override                       \
    {                                                                               \
        return Responses.Dispatch(this, id, msg) || Base::DispatchCommand(id, msg); \
    }

}  // namespace owl
