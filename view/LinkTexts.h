#pragma once
// Every text the link's alerts and the firmware dialog's status line show, in both
// languages, and which box an alert goes in. The link reports kinds and data only;
// the words are chosen here, on the GUI thread, in the language of the moment.

#include <string>

#include "link/LinkEvents.h"

// The message of an alert (UTF-8).
std::string LinkAlertText(const LinkAlert& alert, bool chinese);
// True when the alert goes in the self-closing box, false for the modal one (OK):
// only a USB connection that could not be made or was lost closes by itself.
bool IsSelfClosingAlert(const LinkAlert& alert);
// The firmware dialog's status line; nullptr when the step has no text in this
// language (the line keeps what it shows).
const char* FirmwareStatusString(FirmwareStatusText text, bool chinese);
