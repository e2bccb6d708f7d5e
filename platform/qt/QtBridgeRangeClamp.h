#pragma once
// The desktop's accessibility bridge answers the extents of a text range by asking the character
// at each offset of the range in turn, however far the range reaches beyond the text: a range
// from the lowest offset to 0 costs two billion calls (some 40 s of a frozen window in an
// optimised build), and one that ends at the highest offset never ends. The bridge's objects on
// the accessibility bus are wrapped so that such a request reaches the bridge with both ends
// clamped to 0 .. the length of the text (an end of -1, the end of the text, stays as it is).
// A range that ends inside the text or beyond it keeps its extents: no character lies outside
// the text. A range the clamp makes empty is answered as the bridge answers every empty range,
// (-1, -1, 0, 0), where the range as asked gave other extents: on an empty text (0, 0, 0, 0) for a
// range whose start lies before its end, and on a text with characters the first character's box
// for a range from below the text to 0 (the bridge counts the end offset in).
//
// The bridge is found by names that are the toolkit's own (its connection "a11y", the path
// "/org/a11y/atspi/accessible", the object's id in the path). While accessibility is on and no
// bridge object is found there, requests reach the bridge unclamped: the look-out says so once,
// on standard error through the toolkit's message log.
class QObject;

namespace qtp {

// Wraps the bridge's objects on the accessibility bus once they are there (looked for now and
// every few seconds after, as the bridge connects after the program starts, and again when it
// reconnects); the wrapper and the look-out live as long as `owner`. Without an accessibility
// bus it does nothing; with accessibility on and no bridge object found, it says so once.
void ClampBridgeTextRanges(QObject* owner);

}  // namespace qtp
