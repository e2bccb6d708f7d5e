#pragma once
// The messages of the command-file operations: a numbered message with the status text of a
// drive code, and one with a language text.
namespace korvane {

class TXResId;

// Message `number` (error caption and icon, or the warning caption for `warning`) with the
// status text of `code`.
void ShowStatusMessage(int number, int code, bool warning = false);
// Message `number` with caption text `captionId` and `text`; returns the answer.
int ShowMessage(int captionId, int number, const TXResId& text, unsigned style);

}  // namespace korvane
