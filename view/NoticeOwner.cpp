/*
 * Defines the shared pointer, null until a window claims it.
 */
#include "view/NoticeOwner.h"

QWidget* g_pNoticeOwner = nullptr;
