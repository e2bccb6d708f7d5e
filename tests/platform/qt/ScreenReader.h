#pragma once
// A screen reader in process: it walks a window's accessible interfaces and asks each everything
// it offers (names, roles, states, relations, children, text, caret, selection, value, actions,
// tables, cells, images), moves the focus into every field and presses the keys that move a
// caret or a value, reading the focused field after each as a screen reader that follows the
// caret does. It returns what it found against the rules of what a user hears; a query that
// crashes crashes the test. For the programs' offscreen tests, which
// include no Qt Widgets header.
#include <string>
#include <vector>

#include "platform/qt/QtBinding.h"
#include "platform/ui/Form.h"

namespace qttest {

// Reads every accessible interface of `form`'s window, the controls of the form and the toolkit's
// parts of them (inner fields, scroll bars, list views) alike, and checks what a screen reader
// says for each control of the form that is shown:
// - no name holds a '&' (a caption's keyboard mnemonic is not read);
// - a label is named by its own text, never by a neighbour's;
// - a control named by a label is labelled by that label ("labelled by" on the bus);
// - an input (field, list, button, tick, choice) that is shown and enabled has a name;
// - a control reported as showing lies at least partly inside every widget around it;
// - no two buttons shown in the window are spoken alike.
// Returns one line per fault: the control's name and what is wrong.
std::vector<std::string> ReadLikeAScreenReader(const qtp::QtBinding& binding,
                                               const ui::TForm& form);

// Moves the focus into every field of `form`'s window that is shown and enabled (edits, spin
// boxes, combo boxes, lists, text areas, grids, sliders) and presses the keys that move its caret
// or value (End, Home, Right, Left, Up, Down), reading after each key everything the focused
// field and the widgets it is part of offer, as a screen reader that follows the caret does.
void FollowTheCaretThroughEveryField(const qtp::QtBinding& binding, const ui::TForm& form);

// What the desktop's screen reader speaks for `control` when the focus comes to it, in words
// separated by single blanks, found as that reader finds it: the label the control is labelled
// by in place of its name (a spin box's and a button's name too, where it says more than the
// label); its role; a combo box's value as the text it shows (or its text field's); a text's
// line cut as its text-attribute runs cut it, "read only" and "selected" (all of its text); a
// spin box's text, a slider's value, a tick's or choice's state. Empty for a control without a
// window.
std::string Spoken(const qtp::QtBinding& binding, const ui::TControl& control);
// What the screen reader speaks for the widget that has the keyboard focus (a choice of a
// radio group too; the focused cell of a table, with its row's and column's headings); empty
// when none has it.
std::string SpokenWithTheFocus();
// What the screen reader says after it for the widget that has the focus: its description (a
// field's range); empty for none.
std::string DescribedWithTheFocus();

// Sets the value of a spin edit or slider as an assistive tool sets it (its value interface);
// false when it has none.
bool SetValueAsAnAssistiveTool(const qtp::QtBinding& binding, const ui::TControl& control,
                               double value);

}  // namespace qttest
