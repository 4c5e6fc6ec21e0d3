#pragma once
// A single system write from a dialog (the input source, a group's cleared name): queued
// while the link is connected, nothing otherwise; the image already holds the value and
// the next full write carries it.

class CLinkSession;

void QueueSystemCommand(CLinkSession& session, int item, int group);
