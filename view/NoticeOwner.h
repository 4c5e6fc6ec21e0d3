#pragma once
// The window the transfer notice disables in place of the main view: the group dialog
// while it is open, else none. The group dialog sets it; the main form clears it when
// the dialog has closed.

class QWidget;

extern QWidget* g_pNoticeOwner;
