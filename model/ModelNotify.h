#pragma once
// Messages that the model has for the user. The model never shows a window: it hands
// the text in the message language to whatever the program registered (the GUI posts it
// to its own thread and shows it there). Without a handler the message is dropped.

#include <functional>
#include <string>

using ModelMessageHandler = std::function<void(const std::string& text)>;

// Registers the handler; an empty function removes it. Not thread-safe against a message
// raised at the same moment: the program sets it once at start-up.
void SetModelMessageHandler(ModelMessageHandler handler);

// Raises one message, chosen by the message-language flag g_bChineseMsg.
void NotifyModelMessage(const char* chinese, const char* english);
