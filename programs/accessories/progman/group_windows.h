// A group's window: its name as the caption, an icon per item with the item's title beneath.
// The windows belong to the frame window, so they come up with it and stay above it.
#pragma once

#include "program_group.h"
#include "windows.h"

inline constexpr const char kGroupClass[] = "PMGroup";

bool RegisterGroupClass(HINSTANCE instance);
// `place` is the group's place among the groups, which decides where its window goes.
void CreateGroupWindow(TProgramGroup& group, int place);
void ShowGroupWindow(TProgramGroup& group);
// Shows the group's items afresh.
void FillGroupWindow(TProgramGroup& group);
void DestroyGroupWindow(TProgramGroup& group);
