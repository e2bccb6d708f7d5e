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
Exit status 0 when the program answered everything, is still on the bus at the end and nothing
was found; 1 with one line per finding otherwise; 2 when the bus or the program never came up.

Usage: screen_reader.py --pid PID [--window-time SECONDS] [--press NAME ...] [--open NAME ...]
                        [--field NAME ...] [--count NAME ...]
  --press NAME   a button to press first (the start dialog's "OK"), as a screen reader's user does
  --open NAME    a menu command that opens a window, chosen before the windows are read
  --field NAME   a spin box or text field to put the focus into and press keys in
  --count NAME   a field whose text is read without the focus (its character count and pieces)
  --swatch NAME  a picture without text the toolkit reads as a label (a colour swatch), rightly
                 named by the label before it
"""

import argparse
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
# Of an object with many children (a table's cells), the first ones are read.
CHILDREN_READ = 40
KEY_UP = 0xFF52
KEY_HOME = 0xFF50
KEY_END = 0xFF57


class Reader:
    def __init__(self, pid, swatches=()):
        self.pid = pid
        self.swatches = set(swatches)
        self.findings = []
        self.caret_moves = 0

    # The caret listener: what a screen reader reads when the caret moves.
    def caret_moved(self, event):
        self.caret_moves += 1
        try:
            if event.source is not None:
                self.read_text(event.source)
        except GLib.Error as error:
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
        """Waits until `find` gives something; None when `seconds` pass first."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            found = find()
            if found is not None:
                return found
            self.pump(0.2)
        print(f"screen reader: {what} did not appear within {seconds} s", file=sys.stderr)
        return None

    def objects(self, root):
        """Every object below `root`, depth first, with its parent."""
        stack = [(root, None)]
        while stack:
            node, parent = stack.pop()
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
        for node, _ in self.objects(root):
            try:
                if node.get_name() == name and node.get_role() in roles:
                    return node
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

    def read_all(self, app):
        """Reads every object of the program and checks what it read."""
        texts = {}  # parent path -> the texts its fields hold
        read = []
        for node, parent in self.objects(app):
            try:
                name = node.get_name() or ""
                role = node.get_role()
                states = node.get_state_set()
                content = self.read_text(node)
                self.read_value(node)
                relations = node.get_relation_set()
                extents = None
                if "Component" in node.get_interfaces():
                    extents = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
            except GLib.Error as error:
                self.findings.append(f"a query failed: {error.message}")
                continue
            showing = states.contains(Atspi.StateType.SHOWING)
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
            if states.contains(Atspi.StateType.ENABLED) and not name.strip():
                self.findings.append(f"{what}: an input without a name")
            if name and name in texts.get(id(parent), set()) - {content}:
                self.findings.append(f"{what}: named by what a field beside it holds")
            around = extents_of.get(id(parent))
            if extents and around and around[0] and around[1] and not overlaps(extents, around[1]):
                self.findings.append(f"{what}: reported as showing, but lies outside its parent")
        return len(read)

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
        box = Atspi.Component.get_extents(field, Atspi.CoordType.SCREEN)
        Atspi.generate_mouse_event(box.x + box.width // 4, box.y + box.height // 2, "b1c")
        Atspi.Component.grab_focus(field)
        self.wait_for(f'the focus in "{name}"',
                      lambda: True if field.get_state_set().contains(Atspi.StateType.FOCUSED)
                      else None, 30)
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


def overlaps(a, b):
    return a.x < b.x + b.width and b.x < a.x + a.width and a.y < b.y + b.height and \
        b.y < a.y + a.height


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--window-time", type=float, default=120)
    parser.add_argument("--press", action="append", default=[])
    parser.add_argument("--open", action="append", default=[])
    parser.add_argument("--field", action="append", default=[])
    parser.add_argument("--count", action="append", default=[])
    parser.add_argument("--swatch", action="append", default=[])
    options = parser.parse_args()

    Atspi.init()
    reader = Reader(options.pid, options.swatch)
    listener = Atspi.EventListener.new(reader.caret_moved)
    listener.register("object:text-caret-moved")

    app = reader.wait_for("the program", reader.application, options.window_time)
    if app is None:
        return 2
    # The windows are up once the program has one with a named object in it.
    if reader.wait_for("the program's windows",
                       lambda: True if any(n.get_name() for n, _ in reader.objects(app)) else None,
                       options.window_time) is None:
        return 2
    # The windows of the start as they came up, then with those the buttons and commands open.
    objects = 0
    if options.press or options.open:
        objects += reader.read_all(app)
    for name in options.press:
        reader.act(app, name, {Atspi.Role.PUSH_BUTTON})
    for name in options.field:
        reader.follow_caret(app, name)
    for name in options.count:
        reader.count_characters(app, name)
    for name in options.open:
        reader.act(app, name, {Atspi.Role.MENU_ITEM})
    reader.pump(0.5)
    objects += reader.read_all(app)
    if options.field and reader.caret_moves == 0:
        reader.findings.append("the caret listener heard no caret move")
    if reader.application() is None:
        reader.findings.append("the program is no longer on the bus")
    for finding in reader.findings:
        print(finding)
    print(f"screen reader: {objects} objects read, {reader.caret_moves} caret moves heard, "
          f"{len(reader.findings)} findings", file=sys.stderr)
    listener.deregister("object:text-caret-moved")
    return 1 if reader.findings else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except GLib.Error as error:
        # A query the program never answered (it hangs or ended): what a screen reader meets.
        print(f"the program stopped answering: {error.message}")
        sys.exit(1)
