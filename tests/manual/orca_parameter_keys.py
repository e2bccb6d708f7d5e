#!/usr/bin/python3
"""Pultrix, connected to the simulated drive, brought over AT-SPI to the set A cell of 1.02 in its
parameter window; then the keys of the play below pressed by xdotool while orca listens. Each step
prints "TIME - STEP name" before its keys and "TIME - WRITES [...]" (the drive's writes it brought)
after them, TIME as orca's debug log writes it, so the two logs sort into one.

    orca_parameter_keys.py ATSPI_DIR WRITE_LOG PROGRAM_LOG [STEPS_FILE] -- PROGRAM [ARGUMENT ...]

A STEPS_FILE plays its own steps in place of the ones below: one a line, the step's name, a "|",
and xdotool's key names separated by blanks ("type:TEXT" types TEXT); "#" starts a comment.
"""
import datetime
import subprocess
import sys

sys.path.insert(0, sys.argv[1])
import screen_reader as sr  # noqa: E402
from screen_reader import Atspi  # noqa: E402

# Each step: its name and xdotool's key names ("type:TEXT" types TEXT).
STEPS = [
    ("F2 on 1.02 set A", ["F2"]),
    ("Down", ["Down"]),
    ("Down", ["Down"]),
    ("Escape", ["Escape"]),
    ("F2", ["F2"]),
    ("Down", ["Down"]),
    ("Enter", ["Return"]),
    ("Up to 1.01 set A", ["Up"]),
    ("F2 on 1.01 set A", ["F2"]),
    ("Ctrl+A, 600, Enter", ["ctrl+a", "type:600", "Return"]),
    ("Enter on the message", ["Return"]),
    ("F2", ["F2"]),
    ("Ctrl+A, 12,5, Tab", ["ctrl+a", "type:12,5", "Tab"]),
]


def steps_from(path):
    steps = []
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            line = line.split("#", 1)[0].strip()
            if line:
                name, _, keys = line.partition("|")
                steps.append((name.strip(), keys.split()))
    return steps


def now():
    return datetime.datetime.now().strftime("%H:%M:%S.%f")


def main():
    write_log, program_log = sys.argv[2], sys.argv[3]
    separator = sys.argv.index("--")
    steps = steps_from(sys.argv[4]) if separator > 4 else STEPS
    Atspi.init()
    Atspi.set_timeout(sr.ANSWER_TIME * 1000, sr.ANSWER_TIME * 1000)
    program = sr.Program(sys.argv[separator + 1:], program_log)
    reader = sr.Reader(program)
    focus = Atspi.EventListener.new(reader.focus_moved)
    focus.register("object:state-changed:focused")
    try:
        app = reader.wait_for("the program", reader.application, 120)
        if app is None:
            print("the program did not come on the bus")
            return 1
        reader.act(app, "Parameters", {Atspi.Role.MENU_ITEM})
        reader.connecting = True
        for name in ("Activate channel 1", "On Line Editing"):
            reader.act(app, name, {Atspi.Role.CHECK_BOX})
        table = reader.wait_for("the parameter table",
                                lambda: reader.shown_table(app, "Parameters"), sr.ANSWER_TIME)
        play = sr.CellPlay(reader, table, "Parameters", "1.02", write_log) if table else None
        if play is None or not play.to_set_a():
            print("the focus did not come to 1.02 set A:", reader.findings)
            return 1
        # Orca reads the windows that came up and the connection's events first: the keys wait
        # until it has caught up, so that what it says belongs to the step that brought it.
        reader.pump(20.0)
        for name, keys in steps:
            before = len(play.writes())
            print(f"{now()} - STEP {name}", flush=True)
            for key in keys:
                if key.startswith("type:"):
                    subprocess.run(["xdotool", "type", "--delay", "120", key[5:]], check=True)
                else:
                    subprocess.run(["xdotool", "key", key], check=True)
                reader.pump(0.4)
            reader.pump(4.0)
            print(f"{now()} - WRITES {play.writes()[before:]}", flush=True)
        return 0
    finally:
        program.stop()


if __name__ == "__main__":
    sys.exit(main())
