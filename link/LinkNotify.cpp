/*
 * Turns a typed link event into the integer that labels its kind, by visiting the variant with a
 * lambda for each kind that has its own label and a generic one for the remainder.
 */
#include "link/LinkNotify.h"

// The label can't be turned back into an event: BatchRange, Connection and Alert all give
// WM_DEVICE_LINK_STATUS, 1024 + 600 = 1624, while ImageRead gives 1024 + 110 = 1134. The event's
// data plays no part in the number.
int LinkMessageOf(const LinkNotice& notice)
{
    using namespace LinkEvent;
    // An exact overload wins over the const auto& one, so a kind added to LinkNotice without a
    // lambda here still compiles and gets the status label.
    return std::visit(LinkVisitor{
                          [](const ImageRead&) { return int(WM_DEVICE_IMAGE_READ); },
                          [](const GroupsRead&) { return int(WM_DEVICE_GROUPS_READ); },
                          [](const PositionsRead&) { return int(WM_DEVICE_POSITIONS_READ); },
                          [](const LevelsRead&) { return int(WM_DEVICE_LEVELS); },
                          [](const IdTableFull&) { return int(WM_DEVICE_ID_TABLE_FULL); },
                          [](const EffectGroupRead&) { return int(WM_DEVICE_EFFECT_GROUP); },
                          [](const EffectGroupsRead&) { return int(WM_DEVICE_EFFECT_GROUPS_DONE); },
                          [](const ViewModeRead&) { return int(WM_DEVICE_VIEW_MODE); },
                          [](const IdentificationRead&) { return int(WM_DEVICE_ID_READ); },
                          [](const NeedsFirmware&) { return int(WM_DEVICE_NEEDS_FIRMWARE); },
                          [](const BatchDone&) { return int(WM_DEVICE_BATCH_DONE); },
                          [](const FirmwareStepDone&) { return int(WM_DEVICE_FIRMWARE_STEP); },
                          [](const NetTimeout&) { return int(WM_DEVICE_NET_TIMEOUT); },
                          [](const ConnectionLost&) { return int(WM_DEVICE_FAILURE); },
                          [](const DeviceChanged&) { return int(WM_DEVICECHANGE); },
                          [](const Timer&) { return int(WM_LINK_TIMER); },
                          [](const Opened&) { return int(WM_LINK_OPENED); },
                          [](const auto&) { return int(WM_DEVICE_LINK_STATUS); }, // the displays and boxes
                      },
                      notice);
}
