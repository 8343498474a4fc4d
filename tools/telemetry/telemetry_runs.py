"""Reading the per-tick telemetry files that brantel-sim writes (sim_record,
--record, the window's F5 drives) for the plotting and summary tools."""

import csv
import math
import os


class RunError(Exception):
    """A telemetry file that cannot be used; the message names the file."""


class Run:
    """One recorded run: its name (the file name without .csv) and its
    columns as lists of floats, one value a tick with a car."""

    def __init__(self, path, columns):
        self.path = path
        self.name = os.path.splitext(os.path.basename(path))[0]
        self.columns = columns

    def __getitem__(self, name):
        return self.columns[name]

    def __len__(self):
        return len(self.columns["time"])


def read_run(path, needed):
    """Reads path, keeping the columns named in needed (and time). Rows of
    ticks without a car (empty car columns) are left out."""
    needed = ["time"] + [c for c in needed if c != "time"]
    try:
        handle = open(path, newline="", encoding="utf-8")
    except FileNotFoundError:
        raise RunError(f"{path}: no such file") from None
    except OSError as error:
        raise RunError(f"{path}: cannot read it ({error.strerror})") from None
    with handle:
        reader = csv.reader(handle)
        try:
            header = next(reader)
        except StopIteration:
            raise RunError(f"{path}: empty, not a telemetry file") from None
        except (csv.Error, UnicodeDecodeError) as error:
            raise RunError(f"{path}:1: not a telemetry file ({error})") from None
        missing = [c for c in needed if c not in header]
        if missing:
            raise RunError(f"{path}: no column {', '.join(missing)} in its header "
                           f"(brantel-sim's sim_record writes them)")
        where = {c: header.index(c) for c in needed}
        columns = {c: [] for c in needed}
        try:
            for line, row in enumerate(reader, start=2):
                if len(row) != len(header):
                    raise RunError(f"{path}:{line}: {len(row)} fields, the header has {len(header)}")
                if any(row[where[c]] == "" for c in needed if c != "time"):
                    continue  # a tick without a car
                for c in needed:
                    try:
                        value = float(row[where[c]])
                    except ValueError:
                        raise RunError(f"{path}:{line}: {c} \"{row[where[c]]}\" is not a number") from None
                    if math.isnan(value):
                        raise RunError(f"{path}:{line}: {c} is not a number")
                    columns[c].append(value)
        except (csv.Error, UnicodeDecodeError) as error:
            raise RunError(f"{path}: not a telemetry file ({error})") from None
    if not columns["time"]:
        raise RunError(f"{path}: no ticks with a car in it")
    return Run(path, columns)


def names_for(runs):
    """Legend names: the file names, made unique when two runs share one."""
    names = [r.name for r in runs]
    return [n if names.count(n) == 1 else f"{n} ({r.path})" for n, r in zip(names, runs)]
