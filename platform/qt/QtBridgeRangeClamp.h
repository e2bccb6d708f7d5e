#pragma once
// The desktop's accessibility bridge answers the extents of a text range by asking the character
// at each offset of the range in turn, however far the range reaches beyond the text: a range
// from the lowest offset to 0 costs two billion calls (some 40 s of a frozen window in an
// optimised build), and one that ends at the highest offset never ends. The bridge's objects on
// the accessibility bus are wrapped so that such a request reaches the bridge with its ends
// clamped to the text, which gives the same extents (no character lies outside the text).
class QObject;

namespace qtp {

// Wraps the bridge's objects on the accessibility bus once they are there (looked for now and
// every few seconds after, as the bridge connects after the program starts, and again when it
// reconnects); the wrapper and the look-out live as long as `owner`. Without an accessibility
// bus it does nothing.
void ClampBridgeTextRanges(QObject* owner);

}  // namespace qtp
