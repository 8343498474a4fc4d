"""Reading the per-tick telemetry files that brantel-sim writes (sim_record,
--record, the window's F5 drives) for the plotting and summary tools.

A file is taken as sim_replay takes it, so that the tools and the replay
agree on what a telemetry file may hold: a regular file no larger than the
host reads whole, opened without waiting on a pipe; lines ending in LF or
CRLF, a UTF-8 byte-order mark allowed before the header; each column named
once; fields split at every comma, each row as wide as the header; every
column sim_record writes checked by its kind whether a tool draws it or not
(numbers as a 32-bit float reads them, finite; the driver's axes within
-1 … 1; flags 0 or 1; max_speed also "inf"; the tank within 0 … 100; wheels
0 to 4; lap and gate whole numbers or empty; the orientation of length 1 or
empty); time running forward. The keys
column and columns of other names are not read. A tick without a local car
leaves the car's columns empty: such a row is kept, with its time, and its
car values are NaN, so that a plot breaks its lines there and no figure
spans the gap."""

import math
import os
import re
import stat
import struct
import tempfile

# The largest telemetry file the host replays (kMaxDriveFileSize in
# sim/workbench/DriveFile.h); a test keeps the two equal.
MAX_FILE_SIZE = 256 << 20

# The columns sim_record writes, by how a field of each is read.
NUMBER, AXIS, FLAG, LIMIT, ON_TRACK = "number", "axis", "flag", "limit", "on track"
TANK, WHEELS, QUAT = "tank", "wheels", "quaternion"
KINDS = {
    "time": NUMBER, "x": NUMBER, "y": NUMBER, "z": NUMBER, "vx": NUMBER, "vy": NUMBER, "vz": NUMBER,
    "speed": NUMBER, "forward_speed": NUMBER, "on_ground": FLAG,
    "throttle": AXIS, "steer": AXIS, "pitch": AXIS, "yaw": AXIS, "roll": AXIS,
    "boost": FLAG, "jump": FLAG, "handbrake": FLAG, "gravity": NUMBER, "max_speed": LIMIT,
    "car_pitch": NUMBER, "car_yaw": NUMBER, "car_roll": NUMBER,
    "ang_vel_x": NUMBER, "ang_vel_y": NUMBER, "ang_vel_z": NUMBER,
    "boost_amount": TANK, "wheels": WHEELS, "supersonic": FLAG,
    "roof_x": NUMBER, "roof_y": NUMBER, "roof_z": NUMBER,
    # Empty while the car's angles were set from outside; else of length 1.
    "quat_w": QUAT, "quat_x": QUAT, "quat_y": QUAT, "quat_z": QUAT,
    # Empty on the standard arena.
    "lap": ON_TRACK, "gate": ON_TRACK,
}
QUAT_COLUMNS = ("quat_w", "quat_x", "quat_y", "quat_z")
# How far from 1 a recorded orientation's length may be (kUnitQuatSlack in
# sim/workbench/DriveFile.cpp).
UNIT_QUAT_SLACK = 1e-3
_COUNT = re.compile(r"[0-9]{1,9}")
# The columns a tick without a car leaves empty (every one but time,
# gravity, max_speed, the laps and keys).
CAR_COLUMNS = frozenset(KINDS) - {"time", "gravity", "max_speed", "lap", "gate"}

_DECIMAL = re.compile(r"[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?")
_HEX = re.compile(r"[+-]?0[xX](?:[0-9a-fA-F]+\.?[0-9a-fA-F]*|\.[0-9a-fA-F]+)(?:[pP][+-]?[0-9]+)?")
_FLOAT = struct.Struct("<f")


class RunError(Exception):
    """A telemetry file that cannot be used; the message names the file."""


class Run:
    """One recorded run: its name (the file name without .csv) and its
    columns as lists of floats, one value a row (a tick); car[i] tells
    whether row i had a car, its car columns NaN when not."""

    def __init__(self, path, columns, car):
        self.path = path
        self.name = os.path.splitext(os.path.basename(path))[0]
        self.columns = columns
        self.car = car

    def __getitem__(self, name):
        return self.columns[name]

    def __len__(self):
        return len(self.car)

    def has(self, name):
        return name in self.columns

    def start_from(self, drive):
        """Makes this run, recorded while replaying drive, read as the drive
        does: the replay puts the car where the drive's first row left it
        and plays the rest one row a tick, so this run's first row is the
        drive's second. The drive's first row is put before this run's rows
        and every time counted from the drive's start."""
        if not drive.car[0]:
            raise RunError(f"{drive.path}: its first row has no car, so no replay starts from it")
        offset = drive["time"][0]
        # A column the drive lacks has no first value: the run goes without it.
        self.columns = {name: [drive[name][0]] + ([t + offset for t in values] if name == "time" else values)
                        for name, values in self.columns.items() if drive.has(name)}
        self.car = [True] + self.car


def file_text(path):
    """The file's text, read under the host's rules for a whole file."""
    if path == "":
        raise RunError('no file name given ("")')
    try:
        # Not blocking: a pipe nobody writes to is refused, not waited on.
        fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_NOCTTY | os.O_CLOEXEC)
    except FileNotFoundError:
        raise RunError(f"{path}: no such file") from None
    except OSError as error:
        raise RunError(f"{path}: cannot open it ({error.strerror})") from None
    try:
        about = os.fstat(fd)
        if stat.S_ISDIR(about.st_mode):
            raise RunError(f"{path} is a folder, not a file")
        if not stat.S_ISREG(about.st_mode):
            raise RunError(f"{path} is not a regular file")
        if about.st_size > MAX_FILE_SIZE:
            raise RunError(f"{path} is larger than {MAX_FILE_SIZE >> 20} MB")
        # What the file grew by since it was measured is left unread.
        parts, left = [], about.st_size
        while left > 0:
            part = os.read(fd, left)
            if not part:
                break
            parts.append(part)
            left -= len(part)
    except OSError as error:
        raise RunError(f"{path}: cannot read it ({error.strerror})") from None
    finally:
        os.close(fd)
    data = b"".join(parts)
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    # Bytes that are not UTF-8 can only be in fields nobody reads as numbers;
    # they are kept as they are rather than refused.
    return data.decode("utf-8", errors="surrogateescape")


def lines_of(text):
    """The file's lines as sim_replay reads them: split at LF, one CR at the
    end of a line dropped, no line after a last LF."""
    lines = text.split("\n")
    if lines[-1] == "":
        lines.pop()
    return [line[:-1] if line.endswith("\r") else line for line in lines]


def number(text, column):
    """A field as a 32-bit float reads it: the whole field (white space
    before it allowed), decimal or hexadecimal, finite once rounded."""
    body = text.lstrip(" \t\n\v\f\r")
    value = None
    try:
        if _DECIMAL.fullmatch(body):
            value = float(body)
        elif _HEX.fullmatch(body):
            value = float.fromhex(body)
        if value is not None:
            value = _FLOAT.unpack(_FLOAT.pack(value))[0]
    except OverflowError:
        value = None
    if value is None or not math.isfinite(value):
        raise ValueError(f'{column}: "{text}" is not a finite number')
    return value


def value_of(text, column):
    """A field of a column sim_record writes, checked as sim_replay checks it."""
    kind = KINDS[column]
    if kind == FLAG:
        if text not in ("0", "1"):
            raise ValueError(f'{column}: "{text}" must be 0 or 1')
        return float(text)
    if kind == LIMIT and text == "inf":
        return math.inf
    if kind in (ON_TRACK, QUAT) and text == "":
        return math.nan
    if kind == ON_TRACK:
        if not _COUNT.fullmatch(text):
            raise ValueError(f'{column}: "{text}" is not a count (a whole number from 0), nor empty as off a track')
        return float(text)
    if kind == WHEELS:
        if text not in ("0", "1", "2", "3", "4"):
            raise ValueError(f'{column}: "{text}" is not a count of wheels, 0 to 4')
        return float(text)
    value = number(text, column)
    if kind == AXIS and not -1.0 <= value <= 1.0:
        raise ValueError(f"{column}: {text} is outside -1 … 1")
    if kind == TANK and not 0.0 <= value <= 100.0:
        raise ValueError(f"{column}: {text} is outside the tank's 0 … 100")
    return value


def read_run(path, needed, optional=()):
    """Reads path, keeping the columns named in needed (and time) and those
    of optional that its header has."""
    lines = lines_of(file_text(path))
    if not lines or lines[0] == "":
        raise RunError(f"{path}:1: no header line, not a telemetry file")
    header = lines[0].split(",")
    seen = set()
    for name in header:
        if name in seen:
            raise RunError(f'{path}:1: the column "{name}" is named twice in the header')
        seen.add(name)
    needed = ["time"] + [c for c in needed if c != "time"]
    missing = [c for c in needed if c not in seen]
    if missing:
        raise RunError(f"{path}: no column {', '.join(missing)} in its header "
                       f"(brantel-sim's sim_record writes them)")
    kept = needed + [c for c in optional if c in seen and c not in needed]
    known = [(i, c) for i, c in enumerate(header) if c in KINDS]
    car_at = [i for i, c in known if c in CAR_COLUMNS]
    columns = {c: [] for c in kept}
    car = []
    for line, text in enumerate(lines[1:], start=2):
        row = text.split(",")
        if len(row) != len(header):
            raise RunError(f"{path}:{line}: {len(row)} fields, the header has {len(header)}")
        # A tick without a car empties every car column; a row with only
        # some of them empty is not one sim_record writes.
        without_car = bool(car_at) and all(row[i] == "" for i in car_at)
        values = {}
        try:
            for i, c in known:
                if without_car and c in CAR_COLUMNS:
                    values[c] = math.nan
                else:
                    values[c] = value_of(row[i], c)
            quat = [values[c] for c in QUAT_COLUMNS if c in values and not math.isnan(values[c])]
            if quat and not abs(math.sqrt(sum(q * q for q in quat)) - 1.0) <= UNIT_QUAT_SLACK:
                raise ValueError(f"quat_w … quat_z: the orientation's length is "
                                 f"{math.sqrt(sum(q * q for q in quat)):g}, not 1: no rotation")
        except ValueError as error:
            raise RunError(f"{path}:{line}: {error}") from None
        for c in kept:
            columns[c].append(values[c])
        times = columns["time"]
        if len(times) > 1 and times[-1] <= times[-2]:
            raise RunError(f"{path}:{line}: time {row[header.index('time')]} is not later than the row before "
                           f"(a recording's time runs forward, one row a tick)")
        car.append(not without_car)
    if not any(car):
        raise RunError(f"{path}: no ticks with a car in it")
    return Run(path, columns, car)


def save_figure(figure, path, **options):
    """Saves a matplotlib figure to path by way of a temporary file beside
    it, renamed over it once whole: a disk that fills up or a run that is
    stopped leaves nothing under path, or what was there before. Raises
    OSError as savefig does."""
    folder = os.path.dirname(os.path.abspath(path))
    fd, temporary = tempfile.mkstemp(prefix="." + os.path.basename(path) + ".", suffix=".partial", dir=folder)
    try:
        # As open() would make it: mkstemp's file is for its owner alone.
        mask = os.umask(0)
        os.umask(mask)
        os.fchmod(fd, 0o666 & ~mask)
        with os.fdopen(fd, "wb") as out:
            # The format from path's name, as savefig takes it from a name.
            extension = os.path.splitext(path)[1][1:].lower() or "png"
            figure.savefig(out, format=extension, **options)
            out.flush()
            os.fsync(out.fileno())
        os.replace(temporary, path)
    except BaseException:
        try:
            os.unlink(temporary)
        except OSError:
            pass
        raise


def names_for(runs):
    """Legend names: the file names, made unique when two runs share one."""
    names = [r.name for r in runs]
    return [n if names.count(n) == 1 else f"{n} ({r.path})" for n, r in zip(names, runs)]
