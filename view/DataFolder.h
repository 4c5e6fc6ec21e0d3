#pragma once
// The presets' start folder at start-up: made where the file dialogs look for it.

class QWidget;

// Makes DataFile in the working directory, or in the documents folder when the working
// directory cannot take it, without a word. Only when neither place can take it is the
// user told, once the window stands (start-up does not wait on a box).
void MakeDataFolder(QWidget* owner);
