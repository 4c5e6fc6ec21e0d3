/*
 * Defines the shared state with its start values: offline, output channel 0, and each channel in
 * its own link group.
 */
#include "model/Globals.h"

std::recursive_mutex g_csSendQueue;
std::atomic<int> g_bOnline{0};
int g_bChinese = 1;
int g_bChineseMsg = 0;
int g_nSystemLcid = 0;
int g_nPageKind = 0;
int g_nCurChannel = 0;
int g_nViewMode = 1;
int g_nDelayUnit = 0;
std::atomic<int> g_bDelayFieldPending{0};
std::atomic<int> g_bBulkTransfer{0};
std::string g_strWindowTitle = "R4M-T";
int g_LinkGroup[6] = {0, 1, 2, 3, 4, 5};
