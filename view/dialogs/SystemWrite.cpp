#include "view/dialogs/SystemWrite.h"

#include <mutex>

#include "link/DeviceLink.h"
#include "link/LinkSession.h"
#include "model/CommandFrames.h"
#include "model/Globals.h"

void QueueSystemCommand(CLinkSession& session, int item, int group)
{
    if (!session.IsConnected())
        return;
    std::lock_guard lock(g_csSendQueue);
    session.Link().Command().AddCommand(MakeSystemWriteFrame(item, group));
}
