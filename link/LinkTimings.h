#pragma once
// Waits and pauses of the link; the defaults are the device's. Tests make them short
// (the firmware update has its own, CFirmwareTimings).

struct CLinkTimings {
    int ioWaitMs = 3000;          // the worker's wait for one of its events
    int cyclePauseMs = 10;        // between two transfer cycles
    int usbWriteTimeoutMs = 20;
    int usbReadTimeoutMs = 2000;
    int netWriteTimeoutMs = 1000;
    int netConnectTimeoutMs = 2000;
    int netReplyWaitMs = 2000;
    int netReplyWaitStep55Ms = 8000;
    int serialWriteTimeoutMs = 150;
    int serialReplyWaitMs = 500;
    int serialReplyWaitBatchEndMs = 2000;
    int serialReplyWaitFirmwareMs = 5000;
    int cycleLimitMs = 3000;      // one cycle without a complete reply
    int disconnectPauseMs = 500;  // after a close, before the next open
    int reconnectPauseMs = 1000;  // after a network reconnect, before the frame goes again
};
