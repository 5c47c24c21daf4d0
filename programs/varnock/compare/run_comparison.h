// The comparison run behind the Compare files dialog's OK.
#pragma once

#include "owl/controls.h"
#include "owl/message.h"

#include <functional>

// What a run shows its progress in, and what ends the dialog that started it once the compare
// file is whole.
struct TComparisonDisplay {
    owl::TEdit& firstStatusLine;
    owl::TEdit& secondStatusLine;
    std::function<void()> complete;
};

// The Compare files dialog's OK response: checks, writes the compare file section by section,
// and opens it in Notepad.
void RunComparison(const TComparisonDisplay& display, owl::RTMessage msg);
