#pragma once
// An Alt+letter that is the mnemonic of a control or menu of the active window goes to that
// control (the toolkit's shortcuts take it first). One that names nothing would reach the
// focused widget as a plain key press: a text field would type the letter, a list or a combo box
// would jump to an entry beginning with it. Such a key does nothing, as on the platforms the
// programs were made for.
class QObject;

namespace qtp {

// From now on, for as long as `owner` lives, an Alt+key with a printable character (Alt with
// Shift too, but not with Ctrl: AltGr is Ctrl+Alt on some platforms) that no mnemonic took is
// taken before any widget sees it; in an open menu a letter still picks an item.
void SwallowUnmatchedMnemonics(QObject* owner);

}  // namespace qtp
