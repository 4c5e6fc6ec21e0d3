#pragma once
// Where the running program is put together: the settings store, the HID access, the
// model's and the controls' message boxes, the transport settings and the link
// session every main document gets. Read WireProgram top to bottom to see what the
// program is made of.
//
//   WireProgram(frame);     // start-up, before the first document opens
//   ...
//   UnwireProgram();        // the end of the run: the process-wide hooks are let go

class CMainFrame;

void WireProgram(CMainFrame& frame);
void UnwireProgram();
