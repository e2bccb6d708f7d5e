#!/usr/bin/python3
"""A screen reader's part over the AT-SPI bus, against one running program.

It registers a listener for the caret ("object:text-caret-moved"), as a screen reader does, waits
for the program's windows to appear on the bus, walks every object of them reading name, role,
states and the Text and Value interfaces, moves the focus into the named fields and presses keys
there (reading the caret and the text the way a screen reader follows them), asks the text of the
named fields piece by piece, and checks what it read:
  - no name holds the '&' of a keyboard mnemonic;
  - an input that is shown and enabled has a name;
  - an input is not named by what another field beside it holds;
  - a label is read by its own text, never labelled by another label (an empty line read as the
    caption or the value before it);
  - an object reported as showing lies at least partly inside its parent.
  - every table (a list box, the list of a combo box, a grid) answers every Table query at the
    row after its last, at -1 and when it is empty, and the program lives on;
  - the objects named with --reads are spoken as given, read as the desktop's screen reader reads
    them: the label an object is labelled by in place of its name, its role, a combo box's value
    as the text it shows, a text's line as its text-attribute runs cut it (see `spoken`);
  - in the tables named with --grid, each arrow key makes the cell the selection moves to (the
    next shown one: rows and columns not shown are passed over) the focused one and the reader
    hears it (a focus event for that cell), and Tab and Shift+Tab
    take the focus out of the table and back;
  - a value set with --set-value on a spin button or slider lands within its limits (a value
    that is no number changes nothing);
  - the list editor named with --edit-list opens by Enter, its arrows write nothing to the
    drive and each move of its choice is told and heard once as the entry moved to with its
    place in the list, never again as its text field's changed text, Enter writes once and
    Escape nothing (also after a typed letter, which is heard as the entry it moves to, and after
    Alt+Down, whose list names the entry it stands on), and the focus comes back to the cell;
  - the group heading named with --toggle-group is toggled by Enter on its set A cell twice, the
    focus staying there; its cell is described by the state the table shows of it ("expanded"
    while the row after it is shown, "collapsed" while that row is hidden) before and after each,
    a new state is told as the cell's new description with its text, which a screen reader
    speaks, and a toggle that shows or hides no row tells no state;
  - the number editor named with --edit-number is told open (its focus) before any change of
    its text or caret, described by its range; a number out of range is refused in a message,
    Escape writes nothing, and Tab writes once and is heard on the cell written, then the next;
  - a window a menu command named with --opens-on-a-control brings up takes the focus on one of
    its controls, not on its frame;
  - the texts named with --far-offsets answer queries at the farthest offsets, and the extents
    of ranges from the lowest to the highest offset, within a reader's wait, as the extents of
    the text they hold.
The reader starts the program itself and watches it: when the program ends while it is read,
every wait ends at once, and the reader says how it ended (its exit status or the signal that
ended it) and shows the end of what the program printed.
Exit status 0 when the program answered everything, is still on the bus at the end and nothing
was found; 1 with one line per finding otherwise; 2 when the bus or the program never came up.

Usage: screen_reader.py --log FILE [--window-time SECONDS] [--press NAME ...] [--open NAME ...]
                        [--field NAME ...] [--count NAME ...] [--reads TEXT ...]
                        -- PROGRAM [ARGUMENT ...]
  --log FILE     where the program's output goes
  --press NAME   a button to press first (the start dialog's "OK"), as a screen reader's user does
  --tick NAME    a check box to tick once the windows are open, before the grids are moved in
  --open NAME    a menu command that opens a window, chosen before the windows are read
  --field NAME   a spin box or text field to put the focus into and press keys in
  --count NAME   a field whose text is read without the focus (its character count and pieces)
  --swatch NAME  a picture without text the toolkit reads as a label (a colour swatch), rightly
                 named by the label before it
  --reads TEXT   what a shown object must be read as, in words separated by single blanks
                 ("Baudrate channel 2 combo box 9600")
  --tables       the program shows tables (lists, grids): at least one must be found and asked
  --grid NAME[@COLUMN]  a table to move in with the keys (Down, Down, Right, Right, Down, Tab,
                 Shift+Tab), from its first shown row in COLUMN (0 when not given)
  --set-value NAME=VALUE=READ  a value an assistive tool sets, and what it must read afterwards
                 (VALUE may be nan; READ "unchanged" for what it read before)
  --far-offsets NAME  a text asked at the farthest offsets
  --write-log FILE  the simulated drive's write log, one line for each register it writes
  --edit-list NAME@MENU  the list editor of the parameter MENU in table NAME played by keyboard
                 against the drive: the focus moved to its set A cell, Enter opens the editor
                 named "MENU <parameter>, set A" with the focus in it, Down Down write nothing,
                 Enter writes the one register once, and the focus is back on the cell, heard
                 with the new text; Enter, Up and Escape then write nothing and the cell keeps it,
                 and so do Enter, a typed letter and Escape
  --edit-number NAME@MENU  the number editor of the parameter MENU in table NAME played by
                 keyboard against the drive, from where the last play left the table: F2 opens it
                 with its focus before any text or caret event of it, described by its range;
                 a number out of range is refused in a message whose text the reader reads, and
                 nothing is written; Escape after a typed number writes nothing; Tab writes the
                 typed number once and the reader hears set A's cell with it, then set B's
  --toggle-group NAME@MENU  the group heading MENU ("+1") in table NAME, played from its set A
                 cell (from where the last play left the table): the cell is described by the
                 state its rows show; Enter toggles the group, a new state shown is told as the
                 cell's description ("expanded", "collapsed"), with that text, a state that stays
                 is told not at all, and the cell keeps the focus; Enter again toggles it back
  --opens-on-a-control NAME  with --open NAME: the window the command brings up takes the focus
                 on a control of it, not on its frame
  --print-readings  prints what each shown object is read as
  --slow-answers  waits for each answer of the program as long as for its windows (a program
                 connected to a drive may answer late), not the short wait of a desktop reader
  --only-opened  reads only the windows that --open brings up (each named as its command),
                 not the others showing at the start nor those hidden (a reader of its own reads
                 those), so that the program is read in parts; without --open, it reads no
                 window and plays only the fields, counts, texts and values named
"""

import argparse
import re
import signal
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The text calls by boundary are the ones the toolkit's bridge answers; libatspi calls them old.
warnings.filterwarnings("ignore", category=DeprecationWarning)

INPUT_ROLES = {
    Atspi.Role.PUSH_BUTTON,
    Atspi.Role.CHECK_BOX,
    Atspi.Role.RADIO_BUTTON,
    Atspi.Role.COMBO_BOX,
    Atspi.Role.SPIN_BUTTON,
    Atspi.Role.TEXT,
    Atspi.Role.ENTRY,
    Atspi.Role.PASSWORD_TEXT,
    Atspi.Role.LIST,
    Atspi.Role.LIST_BOX,
    Atspi.Role.SLIDER,
}
# How deep below the application a window lies: a frame, its filler, its workspace, and the
# windows inside that.
WINDOW_DEPTH = 4
# Of an object with many children (a table's cells), the first ones are read.
CHILDREN_READ = 40
KEY_UP = 0xFF52
KEY_LEFT = 0xFF51
KEY_HOME = 0xFF50
KEY_END = 0xFF57
KEY_DOWN = 0xFF54
KEY_RIGHT = 0xFF53
KEY_TAB = 0xFF09
KEY_RETURN = 0xFF0D
KEY_ESCAPE = 0xFF1B
KEY_F2 = 0xFFBF
SHIFT_MASK = 1  # the Shift modifier
CONTROL_MASK = 4  # the Control modifier
ALT_MASK = 8  # the Alt modifier (Mod1)
# The lowest and highest offsets a text query can name.
LOWEST_OFFSET = -2 ** 31
HIGHEST_OFFSET = 2 ** 31 - 1
# The longest the reader waits for something the program brings (a window, a focus event); the
# bound only ends a hang.
ANSWER_TIME = 60


# The positions a table is asked at besides its own cells: the row after the last, -1, and the
# first cell of an empty table.
TABLE_CELLS_OUTSIDE = ((lambda rows, cols: (rows, 0)), (lambda rows, cols: (-1, 0)),
                       (lambda rows, cols: (0, -1)), (lambda rows, cols: (0, cols)),
                       (lambda rows, cols: (rows, cols)), (lambda rows, cols: (0, 0)))
# Words of the roles as the screen reader speaks them.
ROLE_WORDS = {
    Atspi.Role.COMBO_BOX: "combo box",
    Atspi.Role.SPIN_BUTTON: "spin button",
    Atspi.Role.TEXT: "text",
    Atspi.Role.ENTRY: "text",
    Atspi.Role.SLIDER: "slider",
    Atspi.Role.CHECK_BOX: "check box",
    Atspi.Role.RADIO_BUTTON: "radio button",
    Atspi.Role.PUSH_BUTTON: "push button",
    Atspi.Role.LIST: "list",
    Atspi.Role.TABLE: "table",
    Atspi.Role.LABEL: "label",
}


class ProgramEnded(Exception):
    """The program ended while it was read."""


class Program:
    """The program read, started by the reader, its output going to a log file."""

    def __init__(self, command, log):
        self.log = log
        with open(log, "wb") as output:
            self.process = subprocess.Popen(command, stdout=output, stderr=subprocess.STDOUT,
                                            stdin=subprocess.DEVNULL)
        self.pid = self.process.pid

    def ended(self):
        """How the program ended, or None while it runs."""
        status = self.process.poll()
        if status is None:
            return None
        if status < 0:
            try:
                name = signal.Signals(-status).name
            except ValueError:
                name = "an unknown signal"
            return f"ended by signal {-status} ({name})"
        return f"ended with exit status {status}"

    def check(self):
        ended = self.ended()
        if ended is not None:
            raise ProgramEnded(ended)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Reader:
    def __init__(self, program, swatches=()):
        self.program = program
        self.pid = program.pid
        self.swatches = set(swatches)
        self.findings = []
        self.caret_moves = 0
        self.readings = []  # what each shown object is read as
        self.tables = []  # the tables asked, with their sizes
        self.focused = []  # the objects that took the focus, as the events told, in order
        self.events = []  # the events a screen reader takes, as (type, source, detail)
        self.table_places = {}  # where the focus stands in a table a play left
        self.heard = []  # what was spoken at each key in the grids, for the log
        self.tables_named = {}  # the tables of each name the grids are looked for among
        self.connecting = False  # a ticked channel connects: the program may answer late

    # The events a screen reader takes, in order, with their source, first detail and value.
    def event_taken(self, event):
        self.events.append((event.type, event.source, event.detail1, event.any_data))

    # The focus listener: the object a screen reader speaks when the focus moves.
    def focus_moved(self, event):
        if event.detail1 == 1 and event.source is not None:
            self.focused.append(event.source)

    # The caret listener: what a screen reader reads when the caret moves.
    def caret_moved(self, event):
        self.caret_moves += 1
        try:
            if event.source is not None:
                self.read_text(event.source)
        except GLib.Error as error:
            # While a channel connects the program may keep a reply for a moment; the grids
            # are read once it answers again.
            if not self.connecting:
                self.findings.append(f"reading the moved caret failed: {error.message}")

    def pump(self, seconds=0.0):
        """Lets the bus deliver what is pending, for at least `seconds`."""
        end = time.monotonic() + seconds
        context = GLib.MainContext.default()
        while True:
            while context.pending():
                context.iteration(False)
            if time.monotonic() >= end:
                return
            time.sleep(0.02)

    def application(self):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == self.pid:
                    return app
            except GLib.Error:
                continue
        return None

    def wait_for(self, what, find, seconds):
        """Waits until `find` gives something; None when `seconds` pass first. Ends at once with
        ProgramEnded when the program is gone."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.program.check()
            found = find()
            if found is not None:
                return found
            self.pump(0.2)
        self.program.check()
        print(f"screen reader: {what} did not appear within {seconds} s", file=sys.stderr)
        return None

    @staticmethod
    def objects(root, showing_only=False):
        """Every object below `root`, depth first, with its parent; with `showing_only`, not
        what lies in a window or part of one that does not show."""
        stack = [(root, None)]
        while stack:
            node, parent = stack.pop()
            if showing_only and parent is not None and \
                    not node.get_state_set().contains(Atspi.StateType.SHOWING):
                continue
            yield node, parent
            try:
                count = node.get_child_count()
            except GLib.Error:
                continue
            for i in reversed(range(min(count, CHILDREN_READ))):
                child = node.get_child_at_index(i)
                if child is not None:
                    stack.append((child, node))

    def find_named(self, root, name, roles):
        """The object `name` of one of `roles`: sought first where the user sees it, in what
        shows, then in the windows that do not show."""
        for showing_only in (True, False):
            try:
                for node, _ in self.objects(root, showing_only):
                    try:
                        if node.get_name() == name and node.get_role() in roles:
                            return node
                    except GLib.Error:
                        continue
            except GLib.Error:
                continue
        return None

    @staticmethod
    def read_text(node):
        """The text of `node` as a screen reader reads it: whole, by its caret, and piece by
        piece at its start, middle and end. None for an object without text."""
        if "Text" not in node.get_interfaces():
            return None
        count = Atspi.Text.get_character_count(node)
        Atspi.Text.get_caret_offset(node)
        content = Atspi.Text.get_text(node, 0, count)
        for offset in sorted({0, count // 2, count}):
            for boundary in (Atspi.TextBoundaryType.CHAR, Atspi.TextBoundaryType.WORD_START,
                             Atspi.TextBoundaryType.SENTENCE_START,
                             Atspi.TextBoundaryType.LINE_START):
                # The calls the bridge of this toolkit answers (it knows no "string at offset").
                Atspi.Text.get_text_at_offset(node, offset, boundary)
                Atspi.Text.get_text_before_offset(node, offset, boundary)
                Atspi.Text.get_text_after_offset(node, offset, boundary)
        for i in range(Atspi.Text.get_n_selections(node)):
            Atspi.Text.get_selection(node, i)
        return content

    @staticmethod
    def read_value(node):
        if "Value" in node.get_interfaces():
            Atspi.Value.get_current_value(node)
            Atspi.Value.get_minimum_value(node)
            Atspi.Value.get_maximum_value(node)

    def read_table(self, node, what):
        """Every Table query, at the table's own first and last cell and outside it (the row
        after the last, -1, an empty table), as a screen reader that moves through a list asks.
        The program may refuse a position that holds no cell; it must not end."""
        rows = Atspi.Table.get_n_rows(node)
        cols = Atspi.Table.get_n_columns(node)
        Atspi.Table.get_caption(node)
        Atspi.Table.get_summary(node)
        Atspi.Table.get_n_selected_rows(node)
        Atspi.Table.get_n_selected_columns(node)
        Atspi.Table.get_selected_rows(node)
        Atspi.Table.get_selected_columns(node)
        positions = [place(rows, cols) for place in TABLE_CELLS_OUTSIDE]
        if rows and cols:
            positions.append((rows - 1, cols - 1))
        calls = (
            lambda r, c: Atspi.Table.get_accessible_at(node, r, c),
            lambda r, c: Atspi.Table.get_index_at(node, r, c),
            lambda r, c: Atspi.Table.get_row_at_index(node, r * max(cols, 1) + c),
            lambda r, c: Atspi.Table.get_column_at_index(node, r * max(cols, 1) + c),
            lambda r, c: Atspi.Table.get_row_description(node, r),
            lambda r, c: Atspi.Table.get_column_description(node, c),
            lambda r, c: Atspi.Table.get_row_extent_at(node, r, c),
            lambda r, c: Atspi.Table.get_column_extent_at(node, r, c),
            lambda r, c: Atspi.Table.get_row_header(node, r),
            lambda r, c: Atspi.Table.get_column_header(node, c),
            lambda r, c: Atspi.Table.is_row_selected(node, r),
            lambda r, c: Atspi.Table.is_column_selected(node, c),
            lambda r, c: Atspi.Table.is_selected(node, r, c),
            lambda r, c: Atspi.Table.get_row_column_extents_at_index(node, r * max(cols, 1) + c),
        )
        for row, col in positions:
            for call in calls:
                try:
                    call(row, col)
                except GLib.Error:
                    # A refusal is an answer; a program that ended is found below.
                    pass
                self.program.check()
        return f"{what}: {rows} x {cols}"

    def spoken(self, node):
        """What the desktop's screen reader speaks for `node` when the focus comes to it, in words
        separated by single blanks: the label it is labelled by in place of its name (with the
        name too for a spin box or a button, where the name holds a word the label does not),
        the role, then by role: a combo box's value (its text field's text, else the text it
        shows); a text's "read only", its line as far as its text-attribute runs reach, and
        "selected" when all of it is; a spin box's text or value; a slider's value; a tick's or
        choice's state."""
        role = node.get_role()
        name = node.get_name() or ""
        label = " ".join(target.get_name() or "" for target in labels_of(node))
        label_or_name = label or name
        states = node.get_state_set()
        words = []
        if role == Atspi.Role.COMBO_BOX:
            words = [label_or_name, ROLE_WORDS[role], combo_value(node)]
        elif role == Atspi.Role.SPIN_BUTTON:
            words = [label_and_name(label, name), shown_text(node) or value_text(node),
                     ROLE_WORDS[role]]
        elif role in (Atspi.Role.TEXT, Atspi.Role.ENTRY):
            words = [label_or_name,
                     "" if states.contains(Atspi.StateType.EDITABLE) else "read only",
                     ROLE_WORDS[role], text_by_runs(node), all_selected(node)]
        elif role == Atspi.Role.SLIDER:
            words = [label_or_name, ROLE_WORDS[role], value_text(node)]
        elif role == Atspi.Role.CHECK_BOX:
            words = [label_or_name, ROLE_WORDS[role],
                     "checked" if states.contains(Atspi.StateType.CHECKED) else "not checked"]
        elif role == Atspi.Role.RADIO_BUTTON:
            words = [name or label,
                     "selected" if states.contains(Atspi.StateType.CHECKED) else "not selected",
                     ROLE_WORDS[role]]
        elif role == Atspi.Role.PUSH_BUTTON:
            words = [label_and_name(label, name), ROLE_WORDS[role]]
        else:
            words = [label_or_name, ROLE_WORDS.get(role, "")]
        return " ".join(word for word in words if word)

    @staticmethod
    def showing_windows(app):
        """The objects the bus reports as showing down to the depth of a frame's inner windows
        (application, frame, filler, workspace, window)."""
        showing = []
        level = [app]
        for _ in range(WINDOW_DEPTH):
            below = []
            for node in level:
                for i in range(node.get_child_count()):
                    child = node.get_child_at_index(i)
                    if child is not None and \
                            child.get_state_set().contains(Atspi.StateType.SHOWING):
                        below.append(child)
            showing += below
            level = below
        return showing

    def unpassed(self, node, parent, passed, depth=0):
        """Every object below `node`, with its parent, in the windows that show and are not
        `passed`: of those passed, only what lies below them down to the depth of a frame's inner
        windows; of those not showing, nothing."""
        if depth > 0 and not node.get_state_set().contains(Atspi.StateType.SHOWING):
            return
        if not any(node == p for p in passed):
            for below, above in self.objects(node):
                yield below, parent if above is None else above
            return
        if depth >= WINDOW_DEPTH:
            return
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is not None:
                yield from self.unpassed(child, node, passed, depth + 1)

    def read_all(self, app, passed=()):
        """Reads every object of the program, or with windows `passed` (those showing at the
        start, read by a reader of their own) only the windows shown since, and checks what it
        read."""
        texts = {}  # parent path -> the texts its fields hold
        read = []
        nodes = self.unpassed(app, None, [app] + list(passed)) if passed else \
            self.objects(app)
        for node, parent in nodes:
            try:
                name = node.get_name() or ""
                role = node.get_role()
                states = node.get_state_set()
                content = self.read_text(node)
                self.read_value(node)
                relations = node.get_relation_set()
                extents = None
                interfaces = node.get_interfaces()
                if "Component" in interfaces:
                    extents = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
                if "Table" in interfaces:
                    self.tables.append(self.read_table(node, describe(node)))
                showing = states.contains(Atspi.StateType.SHOWING)
                if showing:
                    self.readings.append(self.spoken(node))
            except GLib.Error as error:
                self.program.check()
                self.findings.append(f"a query failed: {error.message}")
                continue
            if role == Atspi.Role.LABEL and showing and name not in self.swatches and \
                    labelled_by_a_label(relations):
                self.findings.append(f'label "{name}" in {describe(parent)}: named by the label '
                                     'before it, not by its own text')
            read.append((node, parent, name, role, states, showing, extents, content))
            if role in (Atspi.Role.TEXT, Atspi.Role.ENTRY, Atspi.Role.SPIN_BUTTON) and content:
                texts.setdefault(id(parent), set()).add(content)
        extents_of = {id(entry[0]): (entry[5], entry[6]) for entry in read}
        for node, parent, name, role, states, showing, extents, content in read:
            what = f'{role.value_nick} "{name}" in {describe(parent)}'
            if "&" in name:
                self.findings.append(f"{what}: the name reads the '&' of a keyboard mnemonic")
            if role not in INPUT_ROLES or not showing:
                continue
            if states.contains(Atspi.StateType.ENABLED) and not name.strip() and \
                    not any((target.get_name() or "").strip() for target in labels_of(node)):
                self.findings.append(f"{what}: an input without a name")
            if name and name in texts.get(id(parent), set()) - {content}:
                self.findings.append(f"{what}: named by what a field beside it holds")
            around = extents_of.get(id(parent))
            if extents and around and around[0] and around[1] and not overlaps(extents, around[1]):
                self.findings.append(f"{what}: reported as showing, but lies outside its parent")
        return len(read)

    def click_to_focus(self, clicked, focused, name):
        """A click into `clicked` (a quarter of its width in, where a field's text starts), as the
        user gives the focus, then the focus asked for `focused`; whether `focused` has it
        within the reader's wait."""
        box = Atspi.Component.get_extents(clicked, Atspi.CoordType.SCREEN)
        Atspi.generate_mouse_event(box.x + box.width // 4, box.y + box.height // 2, "b1c")
        Atspi.Component.grab_focus(focused)
        return self.wait_for(f'the focus in "{name}"',
                             lambda: True if focused.get_state_set().contains(
                                 Atspi.StateType.FOCUSED) else None, ANSWER_TIME) is not None

    def click_into_cell(self, cell, table, name):
        """A click into `cell` of `table` as in click_to_focus, then the wait for the focus event
        that tells of the cell: the grid tells the cell the focus came to after the toolkit has
        told of its own focus, so on a busy machine that event may come after the table reports
        the focus, and a key pressed then would be answered by it. Whether the cell was heard
        within the reader's wait."""
        self.focused.clear()
        if not self.click_to_focus(cell, table, name):
            return False
        return self.wait_for(f'the cell clicked in "{name}"',
                             lambda: True if cell in self.focused else None,
                             ANSWER_TIME) is not None

    def follow_caret(self, app, name):
        """The focus into the field `name`, keys pressed there, the caret read after each."""
        field = self.wait_for(f'the field "{name}"',
                              lambda: self.find_named(app, name, {Atspi.Role.SPIN_BUTTON,
                                                                  Atspi.Role.TEXT,
                                                                  Atspi.Role.ENTRY}), 60)
        if field is None:
            self.findings.append(f'"{name}": not found on the bus')
            return
        # A click into the field, as the user gives it the focus (its window comes to the front).
        self.click_to_focus(field, field, name)
        for key in (KEY_END, KEY_HOME, KEY_UP):
            Atspi.generate_keyboard_event(key, None, Atspi.KeySynthType.PRESSRELEASE |
                                          Atspi.KeySynthType.SYM)
            self.pump(0.3)
            try:
                self.read_text(field)
                self.read_value(field)
            except GLib.Error as error:
                self.findings.append(f'"{name}": reading it after a key failed: {error.message}')

    def act(self, app, name, roles):
        """Presses the button or chooses the menu command `name`, as its user does."""
        target = self.wait_for(f'"{name}"', lambda: self.find_named(app, name, roles), 60)
        if target is None:
            self.findings.append(f'"{name}": not found on the bus')
            return
        try:
            actions = [Atspi.Action.get_action_name(target, i)
                       for i in range(Atspi.Action.get_n_actions(target))]
            Atspi.Action.do_action(target, actions.index("Press") if "Press" in actions else 0)
        except (GLib.Error, ValueError) as error:
            self.findings.append(f'"{name}": pressing it failed: {error}')
        self.pump(1.0)

    def count_characters(self, app, name):
        field = self.find_named(app, name, {Atspi.Role.SPIN_BUTTON, Atspi.Role.TEXT,
                                            Atspi.Role.ENTRY})
        if field is None:
            self.findings.append(f'"{name}": not found on the bus')
            return
        try:
            self.read_text(field)
        except GLib.Error as error:
            self.findings.append(f'"{name}": reading its text failed: {error.message}')

    def press(self, key, shift=False, control=False, alt=False):
        """A key as the user presses it, with Shift, Control or Alt held when asked; a ctrl()
        chord holds Control."""
        if isinstance(key, tuple):
            key, control = key[1], True
        held = (SHIFT_MASK if shift else 0) | (CONTROL_MASK if control else 0) | \
            (ALT_MASK if alt else 0)
        if held:
            Atspi.generate_keyboard_event(held, None, Atspi.KeySynthType.LOCKMODIFIERS)
        Atspi.generate_keyboard_event(key, None, Atspi.KeySynthType.PRESSRELEASE |
                                      Atspi.KeySynthType.SYM)
        if held:
            Atspi.generate_keyboard_event(held, None, Atspi.KeySynthType.UNLOCKMODIFIERS)
        self.pump(0.5)

    def spoken_cell(self, table, cell):
        """A focused cell as the screen reader speaks it: its row's heading, its column's
        heading and its text, with its place in the table."""
        index = cell.get_index_in_parent()
        row = Atspi.Table.get_row_at_index(table, index)
        col = Atspi.Table.get_column_at_index(table, index)
        words = []
        for header in (Atspi.Table.get_row_header(table, row),
                       Atspi.Table.get_column_header(table, col)):
            if header is not None and header.get_name():
                words.append(header.get_name())
        words.append(cell.get_name() or "")
        return (row, col), " ".join(word for word in words if word)

    def shown_table(self, app, name):
        """The shown table `name` with more than two rows, if there is one: the tables of that
        name are found once, then only their rows are counted."""
        if not self.tables_named.get(name):
            self.tables_named[name] = []
            for node, _ in self.objects(app):
                try:
                    if node.get_name() == name and node.get_role() == Atspi.Role.TABLE:
                        self.tables_named[name].append(node)
                except GLib.Error:
                    continue
        for node in self.tables_named[name]:
            try:
                if node.get_state_set().contains(Atspi.StateType.SHOWING) and \
                        Atspi.Table.get_n_rows(node) > 2:
                    return node
            except GLib.Error:
                continue
        return None

    def grid_keys(self, app, request):
        """The focus into the table `name` at a cell of its first shown row (its column given as
        "NAME@COLUMN", 0 when none) and the arrow keys pressed there: after each the reader must
        hear the cell the selection moved to, focused; Tab takes the focus out of the table and
        Shift+Tab brings it back. Each key is waited on until the focus event it brings arrives:
        a program that answers slowly is only slow."""
        name, _, column = request.partition("@")
        column = int(column or 0)
        table = self.wait_for(f'the table "{name}" with rows',
                              lambda: self.shown_table(app, name), ANSWER_TIME)
        if table is None:
            self.findings.append(f'table "{name}": not found on the bus')
            return

        def answers():
            try:
                Atspi.Table.get_n_rows(table)
                return True
            except GLib.Error:
                return None

        self.wait_for(f'the answers of "{name}"', answers, ANSWER_TIME)
        self.pump(1.0)
        start = self.first_shown_cell(table, column)
        if start is None:
            self.findings.append(f'table "{name}": no shown cell in column {column}')
            return
        if not self.click_into_cell(start, table, name):
            self.findings.append(f'table "{name}": did not take the focus on the cell clicked')
            return

        def within(node):
            """Whether `node` is the table or one of its cells (an object that vanished, or
            that another window's focus event named and that answers nothing, is not)."""
            try:
                return node is not None and (node == table or node.get_parent() == table)
            except GLib.Error:
                return False

        def cells_heard():
            cells = [node for node in self.focused if within(node) and node != table]
            return cells or None

        place = self.spoken_cell(table, start)[0]
        for key, step, word in ((KEY_DOWN, (1, 0), "Down"), (KEY_DOWN, (1, 0), "Down"),
                                (KEY_RIGHT, (0, 1), "Right"), (KEY_RIGHT, (0, 1), "Right"),
                                (KEY_DOWN, (1, 0), "Down")):
            self.focused.clear()
            self.press(key)
            cells = self.wait_for(f'the cell heard after {word} in "{name}"', cells_heard,
                                  ANSWER_TIME)
            if not cells:
                # The walk ends here: each later key would wait as long again, and the test
                # would end at its time limit without saying what it waited for.
                self.findings.append(f'table "{name}": {word} moved the focus to no cell a '
                                     f'screen reader hears within {ANSWER_TIME} s; the walk '
                                     'stops there')
                self.heard.append(f"{name}: {word}: (silence)")
                return
            cell = cells[-1]
            at, words = self.spoken_cell(table, cell)
            self.heard.append(f"{name}: {word}: {words} (row {at[0]}, column {at[1]})")
            if not cell.get_state_set().contains(Atspi.StateType.FOCUSED):
                self.findings.append(f'table "{name}": the cell heard after {word} is not '
                                     'focused')
            if place is not None and at != self.next_shown(table, place, step):
                self.findings.append(f'table "{name}": {word} from {place} was heard at {at}, '
                                     'not at the next shown cell')
            place = at
        for shift, word in ((False, "Tab"), (True, "Shift+Tab")):
            self.focused.clear()
            self.press(KEY_TAB, shift)
            self.wait_for(f'the focus after {word} in "{name}"',
                          lambda: True if self.focused else None, ANSWER_TIME)
            inside = table.get_state_set().contains(Atspi.StateType.FOCUSED) or \
                any(within(node) for node in self.focused)
            self.heard.append(f"{name}: {word}: " + "; ".join(
                describe(node) for node in self.focused[-1:]))
            if word == "Tab" and inside:
                self.findings.append(f'table "{name}": Tab left the focus in the table')
            if word == "Shift+Tab" and not inside:
                self.findings.append(f'table "{name}": Shift+Tab from the next control did '
                                     'not bring the focus back')

    def cell_play(self, app, request, write_log):
        """The parameter of "NAME@MENU" played by keyboard from its set A cell (see CellPlay);
        None, with a finding, when its table or row is not found or the focus does not come to
        the cell."""
        name, _, menu = request.partition("@")
        table = self.wait_for(f'the table "{name}" with rows',
                              lambda: self.shown_table(app, name), ANSWER_TIME)
        if table is None or not write_log:
            self.findings.append(f'table "{name}": not found on the bus, or no write log')
            return None
        self.pump(1.0)
        play = CellPlay(self, table, name, menu, write_log)
        return play if play.to_set_a() else None

    def edit_list(self, app, request, write_log):
        """The list editor of one parameter played by keyboard against the drive (see
        --edit-list). Every wait is bounded, and the first that runs out ends the play with a
        finding that names what it waited for."""
        play = self.cell_play(app, request, write_log)
        if play is None:
            return
        before = play.cell[2].get_name() or ""
        editor = play.key_to_editor(KEY_RETURN, "Enter", {Atspi.Role.COMBO_BOX})
        if editor is None:
            return
        if editor.get_name() != play.editor_name:
            play.fail(f'the list editor is named "{editor.get_name()}", not "{play.editor_name}"')
        written = len(play.writes())
        # Each move of the choice is told: the list editor's choice changes, on the bus.
        self.events.clear()
        self.press(KEY_DOWN)
        self.press(KEY_DOWN)
        self.pump(2.0)
        chosen = combo_value(editor)
        told = [event for event in self.events
                if event[0] == "object:selection-changed" and event[1] == editor]
        if len(told) < 2:
            play.fail(f"Down Down in the list were told {len(told)} time(s), not at each move")
        # Each move is heard as the entry it comes to, with its place in the list, once: its text
        # field tells no change that a reader would speak again, bare.
        heard = entries_heard(self.events, editor)
        if [name for name, _ in heard[-1:]] != [chosen] or len(heard) != 2:
            play.fail(f'Down Down in the list were heard as {heard}, not as each entry moved to '
                      f'once, ending on "{chosen}"')
        elif " of " not in heard[-1][1]:
            play.fail(f'the entry moved to is described as "{heard[-1][1]}", not by its place')
        if field_text_told(self.events, editor):
            play.fail(f"Down Down in the list were told again as the changed text "
                      f"{field_text_told(self.events, editor)}")
        if len(play.writes()) != written:
            play.fail(f"Down Down in the list wrote {play.writes()[written:]}")
        if chosen == before:
            play.fail(f'Down Down did not move the choice from "{before}"')
        if not play.back_on_set_a(KEY_RETURN, "Enter", chosen):
            return
        if self.wait_for(f"the drive's write of {play.menu}",
                         lambda: True if len(play.writes()) > written else None,
                         ANSWER_TIME) is None:
            play.fail("Enter in the list wrote nothing to the drive")
            return
        self.pump(2.0)  # the read-back, and any second write
        if len(play.writes()) - written != 1:
            play.fail(f"Enter in the list wrote {play.writes()[written:]}, not one register")
        written = len(play.writes())
        # The list opened with Alt+Down names the entry it stands on; a typed letter is heard as
        # the entry it moves to.
        for keys, word in (((KEY_UP,), "Up"), ((ctrl("a"), ord("k")), "a typed letter"),
                           (("alt", KEY_DOWN), "Alt+Down")):
            editor = play.key_to_editor(KEY_RETURN, "Enter again", {Atspi.Role.COMBO_BOX})
            if editor is None:
                return
            self.events.clear()
            if keys[0] == "alt":
                self.press(keys[1], alt=True)
            else:
                for key in keys:
                    self.press(key)
            self.pump(1.0)
            heard = entries_heard(self.events, editor)
            if not heard or heard[-1][0] != combo_value(editor):
                play.fail(f'{word} in the list was heard as {heard}, not as the entry '
                          f'"{combo_value(editor)}"')
            if field_text_told(self.events, editor):
                play.fail(f"{word} in the list was told again as the changed text "
                          f"{field_text_told(self.events, editor)}")
            if keys[0] == "alt":
                self.press(KEY_ESCAPE)  # the open list closes first
            if not play.back_on_set_a(KEY_ESCAPE, "Escape", chosen):
                return
            self.pump(1.0)
            if len(play.writes()) != written:
                play.fail(f"{word} and Escape in the list wrote {play.writes()[written:]}")
        self.heard.append(f'{play.table_name}: {play.menu}: "{before}" -> "{chosen}" in '
                          f"{len(told)} moves told, written {play.writes()[-1:]}")

    def edit_number(self, app, request, write_log):
        """The number editor of one parameter played by keyboard against the drive (see
        --edit-number)."""
        play = self.cell_play(app, request, write_log)
        if play is None:
            return
        before = play.cell[2].get_name() or ""
        self.events.clear()
        editor = play.key_to_editor(KEY_F2, "F2", {Atspi.Role.TEXT, Atspi.Role.ENTRY})
        if editor is None:
            return
        # The editor's focus comes first: a reader that takes a text or caret event of a field
        # before its focus drops the focus event and never says the field opened.
        early = []
        for kind, source, detail, _ in self.events:
            if source != editor:
                continue
            if kind.startswith("object:state-changed:focused") and detail == 1:
                break
            if kind.startswith("object:text"):
                early.append(kind)
        if early:
            play.fail(f"the number editor told {early} before its focus")
        if editor.get_name() != play.editor_name:
            play.fail(f'the number editor is named "{editor.get_name()}", not '
                      f'"{play.editor_name}"')
        range_said = editor.get_description() or ""
        if " to " not in range_said:
            play.fail(f'the number editor is described as "{range_said}", not by its range')
        written = len(play.writes())
        # A number out of range is refused, and the refusal is said in a message.
        self.type_text(ctrl("a"), "99999")
        self.press(KEY_RETURN)
        alert = self.wait_for("the refusal's message", lambda: shown_message(app), ANSWER_TIME)
        if alert is None:
            play.fail("a number out of range was refused without a word")
            return
        said = alert[1]
        if "is no number from" not in said:
            play.fail(f'the refusal says "{said}"')
        self.pump(1.0)
        if len(play.writes()) != written:
            play.fail(f"a number out of range wrote {play.writes()[written:]}")
        if not play.back_on_set_a(KEY_RETURN, "Enter on the message", before):
            return
        # Escape after a number was typed writes nothing.
        if play.key_to_editor(KEY_F2, "F2 again", {Atspi.Role.TEXT, Atspi.Role.ENTRY}) is None:
            return
        self.type_text(ctrl("a"), "7")
        if not play.back_on_set_a(KEY_ESCAPE, "Escape", before):
            return
        self.pump(1.0)
        if len(play.writes()) != written:
            play.fail(f"a typed number and Escape wrote {play.writes()[written:]}")
        # Tab writes the typed number once, and the reader hears the cell written, then the next.
        if play.key_to_editor(KEY_F2, "F2 again", {Atspi.Role.TEXT, Atspi.Role.ENTRY}) is None:
            return
        self.type_text(ctrl("a"), "12,5")
        self.focused.clear()
        self.press(KEY_TAB)
        cells = self.wait_for(f"the cells heard after Tab in the number of {play.menu}",
                              lambda: play.cells_heard(2), ANSWER_TIME)
        if cells is None:
            play.fail(f"after Tab the reader heard {play.cells_heard(0)}, not the cell written "
                      "and the next one")
        elif [cell[:2] for cell in cells[-2:]] != [(play.row, 4), (play.row, 5)]:
            play.fail(f"after Tab the reader heard the cells {[c[:2] for c in cells]}")
        elif cells[-2][2] != "12,5":
            play.fail(f'after Tab the cell written is heard as "{cells[-2][2]}", not "12,5"')
        if cells:
            self.table_places[play.table_name] = cells[-1][:2]
        if self.wait_for(f"the drive's write of {play.menu}",
                         lambda: True if len(play.writes()) > written else None,
                         ANSWER_TIME) is None:
            play.fail("Tab out of the number wrote nothing to the drive")
            return
        self.pump(2.0)
        if len(play.writes()) - written != 1:
            play.fail(f"Tab out of the number wrote {play.writes()[written:]}, not one register")
        self.heard.append(f'{play.table_name}: {play.menu}: described "{range_said}", refused '
                          f'"{said}", written {play.writes()[-1:]}')

    def toggle_group(self, app, request, write_log):
        """A group heading toggled by Enter twice from its set A cell (see --toggle-group): its
        cell is described by the state the table shows, before and after each Enter; a new state
        is told as the cell's new description, with its text, which a screen reader speaks for the
        cell it stands on (a change told without its text is not heard), and a state that stays is
        not told."""
        play = self.cell_play(app, request, write_log)
        if play is None:
            return
        cell = play.cell[2]
        table = play.table

        def shown_state():
            below = Atspi.Table.get_accessible_at(table, play.row + 1, 4)
            shown = below is not None and \
                below.get_state_set().contains(Atspi.StateType.SHOWING)
            return "expanded" if shown else "collapsed"

        def mark():
            return (Atspi.Table.get_accessible_at(table, play.row, 0).get_name() or "")[:1]

        def description_told():
            return [data for kind, source, _, data in self.events
                    if kind == "object:property-change:accessible-description" and
                    source == cell]

        if cell.get_description() != shown_state():
            play.fail(f'the heading\'s cell is described as "{cell.get_description()}" while the '
                      f"table shows it {shown_state()}")
        told = []
        for word in ("Enter", "Enter again"):
            before = (mark(), shown_state())
            self.events.clear()
            self.press(KEY_RETURN)
            if self.wait_for(f"the toggle of {play.menu} after {word}",
                             lambda: True if mark() != before[0] else None,
                             ANSWER_TIME) is None:
                play.fail(f"{word} on the heading did not toggle it")
                return
            state = shown_state()
            if state != before[1] and self.wait_for(
                    f"the state told after {word} on {play.menu}",
                    lambda: description_told() or None, ANSWER_TIME) is None:
                play.fail(f'{word} on the heading showed it {state} and told no new description')
                return
            self.pump(1.0)
            said = description_told()
            told.append(said)
            if state == before[1] and said:
                play.fail(f"{word} on the heading left it {state} and told {said}")
            elif said and (said[-1] != state or not all(isinstance(data, str) for data in said)):
                play.fail(f'{word} on the heading told the description {said}, not "{state}" '
                          'with its text')
            if cell.get_description() != state:
                play.fail(f"after {word} the heading's cell is described as "
                          f'"{cell.get_description()}", while the table shows it {state}')
            if not cell.get_state_set().contains(Atspi.StateType.FOCUSED):
                play.fail(f"after {word} the heading's cell no longer has the focus")
        self.heard.append(f"{play.table_name}: {play.menu}: Enter, Enter told {told}")

    def opens_on_a_control(self, name):
        """After the menu command `name` brought its window up, the focus came to a control of
        that window, not to its frame (see --opens-on-a-control)."""
        def focus_came():
            return self.focused[-1] if self.focused else None

        focused = self.wait_for(f'the focus after "{name}"', focus_came, ANSWER_TIME)
        if focused is None:
            self.findings.append(f'"{name}": the window it brought up took no focus')
            return
        frames = (Atspi.Role.FRAME, Atspi.Role.INTERNAL_FRAME, Atspi.Role.WINDOW)
        inside = False
        node = focused
        while node is not None:
            if node is not focused and node.get_role() in frames and node.get_name() == name:
                inside = True
                break
            node = node.get_parent()
        if focused.get_role() in frames or not inside:
            self.findings.append(f'"{name}": the focus came to {describe(focused)}, not to a '
                                 'control of its window')
        self.heard.append(f"{name}: opened on {describe(focused)}")

    def type_text(self, *keys):
        """A ctrl() chord, or a text typed one character at a time."""
        for key in keys:
            if isinstance(key, tuple):
                self.press(key)
            else:
                for character in key:
                    self.press(ord(character))

    @staticmethod
    def next_shown(table, place, step):
        """The place of the first shown cell from `place` on by `step`: a move passes over rows
        and columns that are not shown; `place` itself when none is shown that way."""
        rows = Atspi.Table.get_n_rows(table)
        cols = Atspi.Table.get_n_columns(table)
        row, col = place[0] + step[0], place[1] + step[1]
        while 0 <= row < rows and 0 <= col < cols:
            cell = Atspi.Table.get_accessible_at(table, row, col)
            if cell is not None:
                box = Atspi.Component.get_extents(cell, Atspi.CoordType.SCREEN)
                if box.width > 0 and box.height > 0:
                    return (row, col)
            row, col = row + step[0], col + step[1]
        return place

    @staticmethod
    def first_shown_cell(table, column):
        """The cell in `column` of the table's first shown row below its headings."""
        rows = Atspi.Table.get_n_rows(table)
        for row in range(1, rows):
            cell = Atspi.Table.get_accessible_at(table, row, column)
            if cell is None:
                continue
            box = Atspi.Component.get_extents(cell, Atspi.CoordType.SCREEN)
            if box.width > 0 and box.height > 0:
                return cell
        return None

    def set_value(self, app, request):
        """Sets a value as an assistive tool does and reads what the object holds then."""
        name, wanted, expected = request.rsplit("=", 2)
        node = self.find_named(app, name, {Atspi.Role.SPIN_BUTTON, Atspi.Role.SLIDER})
        if node is None or "Value" not in node.get_interfaces():
            self.findings.append(f'"{name}": no value found on the bus')
            return
        before = Atspi.Value.get_current_value(node)
        Atspi.Value.set_current_value(node, float(wanted))
        self.pump(0.5)
        after = Atspi.Value.get_current_value(node)
        target = before if expected == "unchanged" else float(expected)
        if after != target:
            self.findings.append(f'"{name}" set to {wanted} reads {after:g}, not {target:g}')

    def far_offsets(self, app, name):
        """A text asked at the farthest offsets: the program answers each query at once."""
        node = self.find_named(app, name, {Atspi.Role.SPIN_BUTTON, Atspi.Role.TEXT,
                                           Atspi.Role.ENTRY, Atspi.Role.COMBO_BOX})
        if node is not None and node.get_role() == Atspi.Role.COMBO_BOX:
            fields = [node.get_child_at_index(i) for i in range(node.get_child_count())]
            node = next((field for field in fields if field is not None and
                         "Text" in field.get_interfaces()), node)
        if node is None or "Text" not in node.get_interfaces():
            self.findings.append(f'"{name}": no text found on the bus')
            return
        count = Atspi.Text.get_character_count(node)
        screen = Atspi.CoordType.SCREEN
        # The desktop's bridge answers the extents of a range by asking each of its offsets; the
        # widest ranges are answered at once, with the extents of the text they hold.
        def extents(start, end):
            box = Atspi.Text.get_range_extents(node, start, end, screen)
            return (box.x, box.y, box.width, box.height)

        whole = extents(0, count)
        for start, end in ((LOWEST_OFFSET, count), (LOWEST_OFFSET, HIGHEST_OFFSET),
                           (0, HIGHEST_OFFSET)):
            if extents(start, end) != whole:
                self.findings.append(f'"{name}": the extents of {start}..{end} are not those of '
                                     f'its text: {extents(start, end)} for {whole}')
        queries = (
            lambda: Atspi.Text.get_range_extents(node, LOWEST_OFFSET, 0, screen),
            lambda: Atspi.Text.get_range_extents(node, count, HIGHEST_OFFSET, screen),
            lambda: Atspi.Text.get_character_extents(node, LOWEST_OFFSET, screen),
            lambda: Atspi.Text.get_character_extents(node, HIGHEST_OFFSET, screen),
            lambda: Atspi.Text.get_text(node, LOWEST_OFFSET, HIGHEST_OFFSET),
            lambda: Atspi.Text.get_text_at_offset(node, LOWEST_OFFSET,
                                                  Atspi.TextBoundaryType.WORD_START),
            lambda: Atspi.Text.get_text_after_offset(node, HIGHEST_OFFSET,
                                                     Atspi.TextBoundaryType.LINE_START),
            lambda: Atspi.Text.get_attribute_run(node, HIGHEST_OFFSET, False),
            lambda: Atspi.Text.get_offset_at_point(node, LOWEST_OFFSET, LOWEST_OFFSET, screen),
        )
        for query in queries:
            query()
            self.program.check()


class CellPlay:
    """A parameter's set A cell in a table of the program played by keyboard against the
    simulated drive's write log: the focus brought to the cell, editors opened and left by keys,
    and what the reader heard and the drive was written each time."""

    def __init__(self, reader, table, table_name, menu, write_log):
        self.reader = reader
        self.table = table
        self.table_name = table_name
        self.menu = menu
        self.write_log = write_log
        self.row = None
        self.cell = None  # (row, column, cell) where the focus came
        self.editor_name = ""

    def fail(self, what):
        self.reader.findings.append(f'{self.menu} in "{self.table_name}": {what}')

    def writes(self):
        try:
            with open(self.write_log, encoding="utf-8") as log:
                return [line.strip() for line in log if line.strip()]
        except OSError:
            return []

    def place_of(self, node):
        index = node.get_index_in_parent()
        return (Atspi.Table.get_row_at_index(self.table, index),
                Atspi.Table.get_column_at_index(self.table, index))

    def focused_cell(self):
        """The cell of the table that has the focus, with its place, once the focus event for it
        came."""
        for node in reversed(self.reader.focused):
            try:
                if node != self.table and node.get_parent() == self.table and \
                        node.get_state_set().contains(Atspi.StateType.FOCUSED):
                    return self.place_of(node) + (node,)
            except GLib.Error:
                continue
        return None

    def cells_heard(self, count):
        """The cells of the table the focus came to since the reader's focus list was emptied,
        in order, each with its place and its text; None until `count` of them came."""
        cells = []
        for node in self.reader.focused:
            try:
                if node != self.table and node.get_parent() == self.table:
                    cells.append(self.place_of(node) + (node.get_name() or "",))
            except GLib.Error:
                continue
        return cells if len(cells) >= count else None

    def key_to_cell(self, key, word):
        self.reader.focused.clear()
        self.reader.press(key)
        cell = self.reader.wait_for(f"the cell heard after {word} on {self.menu}",
                                    self.focused_cell, ANSWER_TIME)
        if cell is None:
            self.fail(f"{word} brought the focus to no cell a screen reader hears")
        return cell

    def key_to_editor(self, key, word, roles):
        """The editor of one of `roles` that took the focus after `key`; None, with a finding,
        when none did."""
        self.reader.focused.clear()
        self.reader.press(key)

        def editor_focused():
            for node in reversed(self.reader.focused):
                try:
                    if node.get_role() in roles:
                        return node
                except GLib.Error:
                    continue
            return None

        editor = self.reader.wait_for(f"the editor after {word} on {self.menu}", editor_focused,
                                      ANSWER_TIME)
        if editor is None:
            self.fail(f"{word} opened no editor with the focus")
        return editor

    def to_set_a(self):
        """The focus on the parameter's set A cell: a click on its name cell (which opens no
        editor and keeps the focus in the table), then Right Right Right."""
        table = self.table
        for r in range(1, Atspi.Table.get_n_rows(table)):
            cell = Atspi.Table.get_accessible_at(table, r, 0)
            if cell is not None and (cell.get_name() or "").strip() == self.menu:
                self.row = r
                break
        if self.row is None:
            self.reader.findings.append(f'table "{self.table_name}": no row {self.menu}')
            return False
        parameter = (Atspi.Table.get_accessible_at(table, self.row, 1).get_name() or "").strip()
        self.editor_name = f"{self.menu} {parameter}, set A"
        place = self.reader.table_places.get(self.table_name)
        if place is None:
            # A press on a row opens the editor of its set A, which takes the focus for some
            # parameters: the table is entered once, later plays start where the last ended.
            start = Atspi.Table.get_accessible_at(table, self.row, 1)
            if not self.reader.click_into_cell(start, table, self.table_name):
                self.fail("the table did not take the focus on the cell clicked")
                return False
            place = (self.row, 1)
        for axis, target, back, on in ((0, self.row, (KEY_UP, "Up"), (KEY_DOWN, "Down")),
                                       (1, 4, (KEY_LEFT, "Left"), (KEY_RIGHT, "Right"))):
            while place[axis] != target:
                key, word = back if place[axis] > target else on
                self.cell = self.key_to_cell(key, word)
                if self.cell is None:
                    return False
                if self.cell[:2] == place:
                    self.fail(f"{word} from {place} moved nowhere on the way to set A")
                    return False
                place = self.cell[:2]
        if self.cell is None:
            self.cell = place + (Atspi.Table.get_accessible_at(table, *place),)
        return True

    def back_on_set_a(self, key, word, text):
        """After `key` the focus is back on set A's cell, heard with `text`; False when the play
        cannot go on."""
        self.reader.focused.clear()
        self.reader.press(key)
        back = self.reader.wait_for(f"the cell heard after {word} on {self.menu}",
                                    self.focused_cell, ANSWER_TIME)
        if back is None:
            self.fail(f"after {word} the focus came to no cell a screen reader hears")
            return False
        self.reader.table_places[self.table_name] = back[:2]
        if back[:2] != (self.row, 4):
            self.fail(f"after {word} the focus is not back on set A's cell but on {back[:2]}")
        elif back[2].get_name() != text:
            self.fail(f'after {word} the cell is heard as "{back[2].get_name()}", not "{text}"')
        return True


def entries_heard(events, combo):
    """The entries of `combo`'s list that took the focus in `events`, in order, each as its name
    and its description (its place in the list), as a screen reader speaks them."""
    heard = []
    for kind, source, detail, _ in events:
        try:
            if not kind.startswith("object:state-changed:focused") or detail != 1 or \
                    source.get_role() != Atspi.Role.LIST_ITEM:
                continue
            parent = source.get_parent()
            if parent is None or parent.get_parent() != combo:
                continue
            heard.append((source.get_name() or "", source.get_description() or ""))
        except GLib.Error:
            continue
    return heard


def field_text_told(events, combo):
    """The changes of the text of `combo`'s text field told in `events`, each as its kind and the
    text it tells: what a screen reader speaks of a field's changed text."""
    told = []
    for kind, source, _, data in events:
        try:
            if not kind.startswith("object:text-changed") or source.get_parent() != combo:
                continue
            told.append((kind, data))
        except GLib.Error:
            continue
    return told


def ctrl(letter):
    """The chord of Control and a letter, for Reader.press and Reader.type_text."""
    return ("ctrl", ord(letter))


def shown_message(app):
    """A message box the program shows, with the texts of its labels; None while none is up."""
    for window_index in range(app.get_child_count()):
        window = app.get_child_at_index(window_index)
        try:
            if window is None or window.get_role() not in (Atspi.Role.DIALOG, Atspi.Role.ALERT) \
                    or not window.get_state_set().contains(Atspi.StateType.SHOWING):
                continue
            texts = [node.get_name() or "" for node, _ in Reader.objects(window)
                     if node.get_role() == Atspi.Role.LABEL]
        except GLib.Error:
            continue
        said = " ".join(text for text in texts if text)
        if said:
            return (window, said)
    return None


def describe(node):
    try:
        return f'{node.get_role().value_nick} "{node.get_name()}"' if node else "nothing"
    except GLib.Error:
        return "a vanished object"


def labelled_by_a_label(relations):
    for relation in relations:
        if relation.get_relation_type() != Atspi.RelationType.LABELLED_BY:
            continue
        for i in range(relation.get_n_targets()):
            target = relation.get_target(i)
            if target is not None and target.get_role() == Atspi.Role.LABEL:
                return True
    return False


def labels_of(node):
    """The objects `node` is labelled by, as the screen reader takes them (the first
    "labelled by" relation)."""
    for relation in node.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            return [relation.get_target(i) for i in range(relation.get_n_targets())
                    if relation.get_target(i) is not None]
    return []


def label_and_name(label, name):
    """The label, and the name where it holds a word the label does not."""
    if not label:
        return name
    words = lambda text: set(re.sub(r"[\W_]", " ", text).split())
    return label if words(name) <= words(label) else f"{label} {name}"


def shown_text(node):
    if "Text" not in node.get_interfaces():
        return ""
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def value_text(node):
    if "Value" not in node.get_interfaces():
        return ""
    return f"{Atspi.Value.get_current_value(node):.0f}"


def combo_value(node):
    """A combo box's value: the text of its text field (the field's name when it is empty, as the
    screen reader takes it), else the text it shows."""
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None and child.get_role() in (Atspi.Role.TEXT, Atspi.Role.ENTRY) and \
                child.get_state_set().contains(Atspi.StateType.EDITABLE):
            return shown_text(child) or child.get_name() or ""
    return shown_text(node)


def text_by_runs(node):
    """The text as far as its text-attribute runs reach, run after run from its start: what the
    screen reader speaks of a line (it speaks a line run by run)."""
    if "Text" not in node.get_interfaces():
        return ""
    count = Atspi.Text.get_character_count(node)
    first, last, offset = None, 0, 0
    while offset < count:
        run = Atspi.Text.get_attribute_run(node, offset, False)
        start, end = run.start_offset, run.end_offset
        if first is None:
            first = max(start, offset)
        last = end
        offset = max(end, offset + 1)
    if first is None:
        return ""
    return Atspi.Text.get_text(node, min(max(first, 0), count), min(max(last, 0), count))


def all_selected(node):
    if "Text" not in node.get_interfaces() or Atspi.Text.get_n_selections(node) != 1:
        return ""
    selection = Atspi.Text.get_selection(node, 0)
    whole = selection.start_offset == 0 and \
        selection.end_offset == Atspi.Text.get_character_count(node)
    return "selected" if whole else ""


def overlaps(a, b):
    return a.x < b.x + b.width and b.x < a.x + a.width and a.y < b.y + b.height and \
        b.y < a.y + a.height


def read(reader, options):
    """Reads the program as the options say; the findings are left in `reader`."""
    app = reader.wait_for("the program", reader.application, options.window_time)
    if app is None:
        return 2
    # The windows are up once the program has one with a named object in it.
    if reader.wait_for("the program's windows",
                       lambda: True if any(n.get_name() for n, _ in reader.objects(app)) else None,
                       options.window_time) is None:
        return 2
    # The windows of the start as they came up, then with those the buttons and commands open;
    # with --only-opened, the windows the commands bring up alone (another test reads the start).
    objects = 0
    # A window a command brings up is named as the command; it may show, minimised, already.
    passed = [window for window in reader.showing_windows(app)
              if window.get_name() not in options.open] if options.only_opened else []
    if not options.only_opened and (options.press or options.open or options.field or
                                    options.count or options.tick):
        objects += reader.read_all(app)
    for name in options.press:
        reader.act(app, name, {Atspi.Role.PUSH_BUTTON})
    for name in options.field:
        reader.follow_caret(app, name)
    for name in options.count:
        reader.count_characters(app, name)
    for name in options.open:
        reader.focused.clear()
        reader.act(app, name, {Atspi.Role.MENU_ITEM})
        if name in options.opens_on_a_control:
            reader.opens_on_a_control(name)
    reader.pump(0.5)
    reader.connecting = bool(options.tick)
    for name in options.tick:
        reader.act(app, name, {Atspi.Role.CHECK_BOX})
    for request in options.edit_list:
        reader.edit_list(app, request, options.write_log)
    for request in options.edit_number:
        reader.edit_number(app, request, options.write_log)
    for request in options.toggle_group:
        reader.toggle_group(app, request, options.write_log)
    for name in options.grid:
        reader.grid_keys(app, name)
    reader.connecting = False
    for name in options.far_offsets:
        reader.far_offsets(app, name)
    reader.readings.clear()
    objects += reader.read_all(app, passed)
    for expected in options.reads:
        if expected not in reader.readings:
            near = [r for r in reader.readings if r.split(" ")[:1] == expected.split(" ")[:1]]
            reader.findings.append(f'nothing is read as "{expected}"' +
                                   (f' (read: {"; ".join(near[:6])})' if near else ""))
    for request in options.set_value:
        reader.set_value(app, request)
    if options.field and reader.caret_moves == 0:
        reader.findings.append("the caret listener heard no caret move")
    if options.tables and not reader.tables:
        reader.findings.append("no table was found to ask")
    if options.print_readings:
        for reading in reader.readings:
            print(f"reads: {reading}")
    for heard in reader.heard:
        print(f"heard: {heard}")
    if reader.application() is None:
        reader.findings.append("the program is no longer on the bus")
    print(f"screen reader: {objects} objects read, {len(reader.tables)} tables asked, "
          f"{reader.caret_moves} caret moves heard, {len(reader.findings)} findings",
          file=sys.stderr)
    return 1 if reader.findings else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--window-time", type=float, default=120)
    parser.add_argument("--press", action="append", default=[])
    parser.add_argument("--open", action="append", default=[])
    parser.add_argument("--field", action="append", default=[])
    parser.add_argument("--count", action="append", default=[])
    parser.add_argument("--swatch", action="append", default=[])
    parser.add_argument("--reads", action="append", default=[])
    parser.add_argument("--tables", action="store_true")
    parser.add_argument("--tick", action="append", default=[])
    parser.add_argument("--grid", action="append", default=[])
    parser.add_argument("--set-value", action="append", default=[])
    parser.add_argument("--far-offsets", action="append", default=[])
    parser.add_argument("--edit-list", action="append", default=[])
    parser.add_argument("--edit-number", action="append", default=[])
    parser.add_argument("--toggle-group", action="append", default=[])
    parser.add_argument("--opens-on-a-control", action="append", default=[])
    parser.add_argument("--write-log")
    parser.add_argument("--print-readings", action="store_true")
    parser.add_argument("--slow-answers", action="store_true")
    parser.add_argument("--only-opened", action="store_true")
    parser.add_argument("command", nargs="+")
    options = parser.parse_args()

    Atspi.init()
    if options.slow_answers:
        # A program that talks to a drive on its window thread may answer a query late; a
        # reader then waits for it as long as for anything else the program brings.
        Atspi.set_timeout(ANSWER_TIME * 1000, ANSWER_TIME * 1000)
    try:
        program = Program(options.command, options.log)
    except OSError as error:
        print(f"screen reader: the program could not be started: {error}")
        return 2
    reader = Reader(program, options.swatch)
    listener = Atspi.EventListener.new(reader.caret_moved)
    listener.register("object:text-caret-moved")
    focus_listener = Atspi.EventListener.new(reader.focus_moved)
    focus_listener.register("object:state-changed:focused")
    # As a screen reader listens: the bridge sends a combo box's new choice (as a selection
    # change) only to a listener of value changes.
    taken = ("object:state-changed:focused", "object:text-caret-moved", "object:text-changed",
             "object:selection-changed", "object:property-change:accessible-value",
             "object:property-change:accessible-description")
    event_listener = Atspi.EventListener.new(reader.event_taken)
    for kind in taken:
        event_listener.register(kind)
    try:
        status = read(reader, options)
    except (GLib.Error, ProgramEnded) as error:
        # A query the program never answered: it hangs, or it ended.
        ended = program.ended()
        reason = error.message if isinstance(error, GLib.Error) else str(error)
        reader.findings.append(f"the program stopped answering: {ended or reason}")
        status = 1
    for finding in reader.findings:
        print(finding)
    ended = program.ended()
    if ended is not None:
        print(f"the program {ended} while it was read")
        status = 1
    try:
        listener.deregister("object:text-caret-moved")
        focus_listener.deregister("object:state-changed:focused")
        for kind in taken:
            event_listener.deregister(kind)
    except GLib.Error:
        pass
    program.stop()
    return status


if __name__ == "__main__":
    sys.exit(main())
