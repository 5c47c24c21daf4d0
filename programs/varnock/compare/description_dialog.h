// The Compare file description dialog (template DESCIPTION): the description of the
// installation and the report's name, checked by its OK response.
#pragma once

#include "owl/controls.h"
#include "owl/dialog.h"

class TDescriptionDialog : public owl::TDialog {
public:
    TDescriptionDialog(owl::TWindowsObject* parent, LPCSTR resourceName);
    ~TDescriptionDialog() override;

    void Ok(owl::RTMessage msg) override;
    void Cancel(owl::RTMessage msg) override;

private:
    owl::TEdit* DescriptionEdit;
    owl::TEdit* FileNameEdit;
};
