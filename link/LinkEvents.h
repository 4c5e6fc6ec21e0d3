#pragma once
// What the link tells the windows, as values: the kinds of alert the user must see
// and the firmware dialog's status lines. The link never formats a user text; the
// view turns these into words (view/LinkTexts) in the language of the moment.

#include "link/FirmwareImage.h"

enum class FirmwareFailure {
    None,
    WriteFailed,   // the transport was not open for a packet
    DeviceGone,    // the device left the bus (outside the restart after step 54)
    ReplyTimeout,  // no complete reply within the step's wait
    CycleTimeout,  // a cycle ran past its limit without a complete reply
    TooManyTries,  // the device asked for the same packet again and again
    ReopenFailed,  // the device did not come back after step 54
    Cancelled,     // the user pressed Cancel
};

// The firmware dialog's status line.
enum class FirmwareStatusText {
    ConnectedUsb,   // the device is open for the update
    Erasing,
    UpdateStarted,  // the device took step 54 (no English text: the line stays)
    Transferring,   // the DSP erase was acknowledged (no English text)
    Programming,    // the microcontroller image goes
    DspStarted,
    DspDone,
    UpdateDone,
};

enum class LinkAlertKind {
    ConnectFailed,    // transport, reconnects: the connection could not be made or was lost
    VersionMismatch,  // programDigit, deviceDigit
    DataError,        // a command kept failing
    NeedsFirmware,    // the device has no valid firmware
    ComOpenFailed,    // the serial port could not be opened
    UpdateDone,       // the firmware update ended well
    UpdateFailed,     // reason
    FirmwareFileBad,  // fileError: the chosen firmware file is not an image
};

// One alert and what it needs to be worded.
struct LinkAlert {
    LinkAlertKind kind = LinkAlertKind::ConnectFailed;
    int transport = 0;   // TransportKind of the connection
    int reconnects = 0;  // network: reconnects made before giving up
    char programDigit = 0;
    char deviceDigit = 0;
    FirmwareFailure reason = FirmwareFailure::None;
    FirmwareFileError fileError = FirmwareFileError::None;
};
