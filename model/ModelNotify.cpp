/*
 * Holds one process-wide handler and passes it the text that the language flag selects.
 */
#include "model/ModelNotify.h"

#include <utility>

#include "model/Globals.h"

namespace {
ModelMessageHandler& Handler()
{
    // Built on the first call, so registering works at any start-up stage.
    static ModelMessageHandler handler;
    return handler;
}
} // namespace

void SetModelMessageHandler(ModelMessageHandler handler) { Handler() = std::move(handler); }

void NotifyModelMessage(const char* chinese, const char* english)
{
    const ModelMessageHandler& handler = Handler();
    if (handler)
        handler(g_bChineseMsg ? chinese : english);
}
