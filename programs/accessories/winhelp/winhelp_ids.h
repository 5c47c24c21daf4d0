// Control ids of WINHELP.EXE's window.
#pragma once

#define IDC_OPEN 101
#define IDC_CONTENTS 102
#define IDC_BACK 103
#define IDC_TOPICS 110
#define IDC_TOPIC_TITLE 111
#define IDC_TOPIC_TEXT 112
