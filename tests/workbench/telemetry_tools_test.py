#!/usr/bin/python3
"""telemetry_tools_test.py BIN ROOT SOURCE: brantel-summary and brantel-plot
on files they must take and files they must refuse, read as sim_replay
reads them; the figures of a run with a gap without a car; the paths panel
drawn as the window draws the field."""

import importlib.machinery
import importlib.util
import math
import os
import re
import subprocess
import sys
import tempfile
import unittest

BIN, ROOT, SOURCE = sys.argv[1:4]
del sys.argv[1:4]
SIM = os.path.join(BIN, "brantel-sim")
SUMMARY = os.path.join(BIN, "brantel-summary")
PLOT = os.path.join(BIN, "brantel-plot")
sys.path.insert(0, BIN)
import telemetry_runs  # noqa: E402
from matplotlib.colors import to_rgb  # noqa: E402

HEADER = ("time,x,y,z,vx,vy,vz,speed,forward_speed,on_ground,throttle,steer,pitch,yaw,roll,boost,jump,handbrake,"
          "gravity,max_speed,car_pitch,car_yaw,car_roll,ang_vel_x,ang_vel_y,ang_vel_z,"
          "boost_amount,wheels,supersonic,roof_x,roof_y,roof_z,quat_w,quat_x,quat_y,quat_z,lap,gate,keys")
COLUMNS = HEADER.split(",")


def row(time, **values):
    """A row as sim_record writes it: a car at rest on the floor unless
    values say otherwise; car=False empties the car's columns."""
    fields = dict(zip(COLUMNS, ["0"] * len(COLUMNS)))
    fields.update(time=f"{time:.6f}", z="17", on_ground="1", gravity="-650", max_speed="2300", boost_amount="33.3",
                  wheels="4", roof_z="1", quat_w="1", lap="", gate="", keys="")
    if not values.pop("car", True):
        for c in telemetry_runs.CAR_COLUMNS:
            fields[c] = ""
    fields.update({k: str(v) for k, v in values.items()})
    return ",".join(fields[c] for c in COLUMNS)


def drive(rows, header=HEADER, end="\n"):
    return (end.join([header] + rows) + end).encode()


class Scratch(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.dir = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def file(self, name, data):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as out:
            out.write(data)
        return path

    def run_tool(self, *args):
        # A tool that waits on a pipe fails the test instead of hanging it.
        return subprocess.run(list(args), capture_output=True, text=True, timeout=60, cwd=self.dir)

    def table(self, *files):
        done = self.run_tool(SUMMARY, *files)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stdout.splitlines()
        return [line.split() for line in lines[1:]]


class FilesTheHostWouldNotRead(Scratch):
    """Every file goes through the host's rules for a whole file: refused
    at once, with the reason, exit 2 and no traceback."""

    def test_each_is_refused_by_both_tools(self):
        fifo = os.path.join(self.dir, "pipe.csv")
        os.mkfifo(fifo)
        big = self.file("big.csv", b"")
        os.truncate(big, telemetry_runs.MAX_FILE_SIZE + 1)
        cases = [
            ("a pipe nobody writes to", fifo, "pipe.csv is not a regular file"),
            ("a device", "/dev/zero", "/dev/zero is not a regular file"),
            ("a folder", self.dir, f"{self.dir} is a folder, not a file"),
            ("a file over the size limit", big, f"big.csv is larger than {telemetry_runs.MAX_FILE_SIZE >> 20} MB"),
            ("no such file", "missing.csv", "missing.csv: no such file"),
            ("an empty name", "", 'no file name given ("")'),
        ]
        for what, path, message in cases:
            for tool, args in (("brantel-summary", [SUMMARY, path]), ("brantel-plot", [PLOT, "out.png", path])):
                with self.subTest(what, tool=tool):
                    done = self.run_tool(*args)
                    self.assertEqual(done.returncode, 2, done.stderr)
                    self.assertIn(f"{tool}: ", done.stderr)
                    self.assertIn(message, done.stderr)
                    self.assertNotIn("Traceback", done.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "out.png")))

    def test_the_size_limit_is_the_hosts(self):
        with open(os.path.join(SOURCE, "sim", "workbench", "DriveFile.h")) as header:
            found = re.search(r"kMaxDriveFileSize = (\d+)u << (\d+);", header.read())
        self.assertIsNotNone(found, "no kMaxDriveFileSize in sim/workbench/DriveFile.h")
        self.assertEqual(telemetry_runs.MAX_FILE_SIZE, int(found.group(1)) << int(found.group(2)))


class WhatAFileMayHold(Scratch):
    """The tools take what sim_replay takes and refuse what it refuses; on
    time, which only they read, they refuse what no recording holds."""

    def replay_accepts(self, path):
        script = self.file("replay.sim", f'sim_game freeplay\nsim_car spawn\nsim_replay "{path}"\n'.encode())
        done = subprocess.run([SIM, "--headless", "--fresh", "--root", ROOT, "--script", script],
                              capture_output=True, text=True, timeout=120, cwd=self.dir)
        self.assertIn(done.returncode, (0, 2), done.stderr)
        return done.returncode == 0

    def test_the_tools_and_the_replay_agree(self):
        good = [row(0.008333), row(0.016667, x=1.5, vx=180, speed=180, forward_speed=180, throttle=1),
                row(0.025, x=3, vx=360, speed=360, forward_speed=360, throttle=1)]
        cases = [
            ("as sim_record writes it", drive(good), True),
            ("a UTF-8 byte-order mark", b"\xef\xbb\xbf" + drive(good), True),
            ("CRLF line ends", drive(good, end="\r\n"), True),
            ("no line end after the last row", drive(good)[:-1], True),
            ("an empty file", b"", False),
            ("a header and no rows", drive([]), False),
            ("a short row", drive(good + ["1,2,3"]), False),
            ("an empty line among the rows", drive([good[0], "", good[1]]), False),
            ("a word for a number", drive(good[:2] + [row(0.025, x="far")]), False),
            ("inf for a location", drive(good[:2] + [row(0.025, x="inf")]), False),
            ("nan for a velocity", drive(good[:2] + [row(0.025, vx="nan")]), False),
            ("a steer beyond full lock", drive(good[:2] + [row(0.025, steer="1.5")]), False),
            ("a button neither 0 nor 1", drive(good[:2] + [row(0.025, boost="yes")]), False),
            ("a number too large for a float", drive(good[:2] + [row(0.025, y="1e39")]), False),
            ("a number with a space after it", drive(good[:2] + [row(0.025, z="17 ")]), False),
            ("on_ground neither 0 nor 1", drive(good[:2] + [row(0.025, on_ground=2)]), False),
            ("one car column empty", drive(good[:2] + [row(0.025, z="")]), False),
            ("an orientation of zeros", drive(good[:2] + [row(0.025, quat_w=0)]), False),
            ("a huge orientation", drive(good[:2] + [row(0.025, quat_w="3e38", quat_x="3e38")]), False),
            ("no orientation, as after angles set by hand",
             drive(good[:2] + [row(0.025, quat_w="", quat_x="", quat_y="", quat_z="")]), True),
            ("a tank over full", drive(good[:2] + [row(0.025, boost_amount=200)]), False),
            ("a tank below empty", drive(good[:2] + [row(0.025, boost_amount=-5)]), False),
            ("a lap that is no number", drive(good[:2] + [row(0.025, lap="abc")]), False),
            ("a gate that is no count", drive(good[:2] + [row(0.025, lap=1, gate="1.5")]), False),
            ("laps and gates on a track", drive(good[:2] + [row(0.025, lap=2, gate=0)]), True),
            ("five wheels", drive(good[:2] + [row(0.025, wheels=5)]), False),
            ("time running back", drive(good[:2] + [row(0.0125)]), False),
            ("time standing still", drive(good[:2] + [row(0.016667)]), False),
        ]
        for what, data, taken in cases:
            with self.subTest(what):
                path = self.file("case.csv", data)
                self.assertEqual(self.replay_accepts(path), taken, "sim_replay")
                done = self.run_tool(SUMMARY, path)
                self.assertEqual(done.returncode, 0 if taken else 2, done.stderr)
                self.assertNotIn("Traceback", done.stderr)
                if not taken:
                    self.assertRegex(done.stderr, r"^brantel-summary: .*case\.csv")

    def test_time_runs_forward(self):
        cases = [
            ("backwards", [row(0.5), row(0.25)], "case.csv:3: time 0.250000 is not later than the row before"),
            ("standing still", [row(0.5), row(0.5)], "case.csv:3: time 0.500000 is not later than the row before"),
            ("infinite", [row(0.5), "inf" + row(0)[len("0.000000"):]], 'case.csv:3: time: "inf" is not a finite'),
            ("missing", [row(0.5), row(0)[len("0.000000"):]], 'case.csv:3: time: "" is not a finite number'),
        ]
        for what, rows, message in cases:
            with self.subTest(what):
                done = self.run_tool(SUMMARY, self.file("case.csv", drive(rows)))
                self.assertEqual(done.returncode, 2)
                self.assertIn(message, done.stderr)

    def test_a_mark_and_crlf_change_no_figure(self):
        rows = [row(0.008333 * (i + 1), x=10 * i, vx=1200, speed=1200 * i / 3, ang_vel_z=0.5) for i in range(4)]
        plain = self.table(self.file("run.csv", drive(rows)))
        marked = self.table(self.file("run.csv", b"\xef\xbb\xbf" + drive(rows, end="\r\n")))
        self.assertEqual(marked, plain)

    def test_a_column_named_twice_is_refused(self):
        done = self.run_tool(SUMMARY, self.file("case.csv", f"{HEADER},x\n{row(0.1)},7\n".encode()))
        self.assertEqual(done.returncode, 2)
        self.assertIn('case.csv:1: the column "x" is named twice in the header', done.stderr)


class Figures(Scratch):
    def test_a_stretch_without_a_car_is_neither_distance_nor_air(self):
        # Ticks half a second apart: 100 uu along x a tick in the air, then
        # the car is gone for two ticks and comes back 5000 uu away, in the
        # air, for one tick and then on the floor.
        rows = [row(0.5, x=0, speed=200, ang_vel_z=1),
                row(1.0, x=100, speed=1000, on_ground=0, ang_vel_z=-1),
                row(1.5, car=False), row(2.0, car=False),
                row(2.5, x=5000, speed=2500, on_ground=0, ang_vel_z=0),
                row(3.0, x=5100, speed=1500, ang_vel_z=0)]
        cells = self.table(self.file("gap.csv", drive(rows)))[0]
        # top speed, to 1000, to 2000, distance, air, mean |yaw rate| in °/s
        self.assertEqual(cells, ["gap", "2500.0", "1.000", "2.500", "200.0", "1.000",
                                 f"{math.degrees(2 / 4):.1f}"])

    def test_a_file_without_spin_has_no_yaw_rate(self):
        plain = "time,x,y,z,speed,on_ground\n0.5,0,0,17,500,1\n1.0,1,0,17,1000,0\n"
        self.assertEqual(self.table(self.file("old.csv", plain.encode()))[0][-1], "-")

    def test_a_replayed_run_counts_from_the_drive(self):
        # The replay starts the car where the drive's first row left it and
        # plays the drive's second row as its first tick.
        # Its first row in the air and its distance from the start count.
        speeds = [0, 0, 400, 800, 1200, 1600]
        ticks = [row(0.008333 * (i + 1), x=5 * i, speed=s, on_ground=int(i > 0)) for i, s in enumerate(speeds)]
        drive_file = self.file("drive.csv", drive(ticks))
        replayed = [row(0.008333 * i, x=5 * i, speed=s) for i, s in enumerate(speeds) if i > 0]
        run_file = self.file("defaults.csv", drive(replayed))
        done = self.run_tool(SUMMARY, "--replay-of", drive_file, run_file)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.splitlines()[1].split()[1:], self.table(drive_file)[0][1:])


LAPS = os.path.join(BIN, "brantel-laps")
MINIMAL_TRACK = os.path.join(SOURCE, "tests", "game", "track", "minimal.obj")
LAP_LINE = "lap 1: 7.000 s (best 7.000 s; sectors 2.000 s, 5.000 s)\n"


class LapsOfATrack(Scratch):
    """brantel-laps on what it cannot use: a message naming the file (and
    the line), exit 2, no traceback, no picture."""

    def laps(self, track, log=LAP_LINE):
        rows = [row(0.008333 * (i + 1), x=-1500 + 10 * i, y=-250, speed=1200, lap=1) for i in range(4)]
        run = self.file("run.csv", drive(rows))
        return self.run_tool(LAPS, "--track", track, "laps.png", run, self.file("run.log", log.encode()))

    def test_a_track_or_log_it_cannot_use_is_refused(self):
        with open(MINIMAL_TRACK) as text:
            minimal = text.read()
        still = minimal.replace("v 1500 -250 0\nv 1500 250 0\nv -1500 250 0", "v -1500 -250 0\nv -1500 -250 0\n"
                                "v -1500 -250 0")
        self.assertNotEqual(still, minimal)
        cases = [
            ("a racing line of no length", self.file("still.obj", still.encode()), LAP_LINE,
             "still.obj: the racing line has no length"),
            ("a vertex beyond a float", self.file("far.obj", minimal.replace("v 2000 -500 0", "v 1e999 -500 0")
                                                   .encode()), LAP_LINE, "far.obj:5: a vertex that is not finite"),
            ("a word for a vertex number", self.file("word.obj", (minimal + "f 1 x 3\n").encode()), LAP_LINE,
             f"word.obj:{minimal.count(chr(10)) + 1}: invalid literal"),
            ("a lap line without sectors", MINIMAL_TRACK, "lap 1: 7.000 s (best 7.000 s; sectors )\n",
             "run.log:1: a lap line whose times are not numbers"),
        ]
        for what, track, log, message in cases:
            with self.subTest(what):
                if os.path.exists(os.path.join(self.dir, "laps.png")):
                    os.unlink(os.path.join(self.dir, "laps.png"))
                done = self.laps(track, log)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertIn(f"brantel-laps: ", done.stderr)
                self.assertIn(message, done.stderr)
                self.assertNotIn("Traceback", done.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "laps.png")))
        done = self.laps(MINIMAL_TRACK)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(os.path.exists(os.path.join(self.dir, "laps.png")))


class AFullDisk(Scratch):
    """A picture that cannot be written whole (a file size limit stands for
    a full disk) is told of, and leaves nothing under its name: neither a
    cut picture nor a temporary file."""

    def limited(self, *args):
        # Past 4 KB a write fails as on a full disk, and does not kill the tool.
        return self.run_tool("bash", "-c", 'trap "" XFSZ; ulimit -f 4; exec "$@"', "limited", *args)

    def test_no_cut_picture_is_left(self):
        rows = [row(0.008333 * (i + 1), x=-1500 + 10 * i, y=-250, speed=12 * i, lap=1) for i in range(50)]
        run = self.file("run.csv", drive(rows))
        log = self.file("run.log", LAP_LINE.encode())
        for tool, args in (("brantel-plot", [PLOT, "plot.png", run]),
                           ("brantel-laps", [LAPS, "--track", MINIMAL_TRACK, "plot.png", run, log])):
            with self.subTest(tool):
                done = self.limited(*args)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertIn(f"{tool}: cannot write plot.png: File too large", done.stderr)
                self.assertEqual(sorted(os.listdir(self.dir)), ["run.csv", "run.log"])


class AWriteThatFailsMidway(Scratch):
    """A disk that fills while the picture is written (the write fails
    after part of it is out): the picture that was there is kept, and
    nothing else is left beside it."""

    def test_the_picture_before_is_kept(self):
        import errno
        import matplotlib.figure
        from unittest import mock

        def half_then_full(figure, target, **options):
            out = open(target, "wb") if isinstance(target, str) else target
            out.write(b"\x89PNG\r\n\x1a\n half")
            out.flush()
            if isinstance(target, str):
                out.close()
            raise OSError(errno.ENOSPC, "No space left on device")

        plot = load_plot()
        picture = self.file("plot.png", b"the picture before")
        run = self.file("run.csv", drive([row(0.008333 * (i + 1), x=10 * i, speed=100) for i in range(5)]))
        with mock.patch.object(matplotlib.figure.Figure, "savefig", half_then_full), \
                mock.patch.object(sys, "argv", ["brantel-plot", picture, run]):
            self.assertEqual(plot.main(), 2)
        with open(picture, "rb") as kept:
            self.assertEqual(kept.read(), b"the picture before")
        self.assertEqual(sorted(os.listdir(self.dir)), ["plot.png", "run.csv"])


def load_plot():
    loader = importlib.machinery.SourceFileLoader("brantel_plot", PLOT)
    spec = importlib.util.spec_from_loader("brantel_plot", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


class PathsPanel(unittest.TestCase):
    """Drawn as the window draws the field: x to the right, y down the
    picture, the blue goal at the top, with the walls and corners."""

    @classmethod
    def setUpClass(cls):
        cls.plot = load_plot()
        folder = tempfile.TemporaryDirectory()
        cls.addClassCleanup(folder.cleanup)
        path = os.path.join(folder.name, "run.csv")
        with open(path, "w") as out:
            out.write("time,x,y,z,speed,forward_speed,on_ground\n0.1,0,-4000,17,0,0,1\n0.2,3000,4000,17,0,0,1\n")
        run = telemetry_runs.read_run(path, ["speed", "forward_speed", "z", "x", "y"])
        figure, cls.axis = cls.plot.draw([run], True, None, "recording")
        figure.canvas.draw()

    def on_picture(self, x, y):
        """Where a point of the field lands in the picture, y down from its top."""
        px, py = self.axis.transData.transform((x, y))
        return px, self.axis.figure.bbox.height - py

    def test_x_points_right_and_y_down(self):
        left, right = self.on_picture(-4096, 0), self.on_picture(4096, 0)
        top, bottom = self.on_picture(0, -5120), self.on_picture(0, 5120)
        self.assertLess(left[0], right[0])
        self.assertLess(top[1], bottom[1])
        self.assertAlmostEqual(right[0] - left[0], (bottom[1] - top[1]) * 4096 / 5120, delta=2)

    def test_the_blue_goal_is_at_the_top_and_the_orange_at_the_bottom(self):
        goals = {patch.get_facecolor()[:3]: patch for patch in self.axis.patches
                 if isinstance(patch, self.plot.Rectangle)}
        blue = goals[to_rgb(self.plot.BLUE_GOAL)]
        orange = goals[to_rgb(self.plot.ORANGE_GOAL)]
        self.assertAlmostEqual(blue.get_x(), -892.755, places=3)
        self.assertAlmostEqual(blue.get_width(), 2 * 892.755, places=3)
        self.assertLess(self.on_picture(0, blue.get_y())[1], self.on_picture(0, 0)[1])
        self.assertGreater(self.on_picture(0, orange.get_y())[1], self.on_picture(0, 0)[1])

    def test_the_outline_has_the_walls_and_the_corners(self):
        outline = next(p for p in self.axis.patches if isinstance(p, self.plot.Polygon)).get_path()
        inside = [(0, 0), (4090, 0), (0, 5110), (-2900, -5110), (-4090, 3900), (2000, 5000)]
        outside = [(4100, 0), (0, -5130), (4000, 5000), (-3500, -4600), (4096 - 10, -(8064 - 4096) - 20)]
        for point in inside:
            self.assertTrue(outline.contains_point(point), point)
        for point in outside:
            self.assertFalse(outline.contains_point(point), point)


def load_tool(name, path):
    loader = importlib.machinery.SourceFileLoader(name, path)
    spec = importlib.util.spec_from_loader(name, loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


class PathsOnATrack(Scratch):
    """Runs on a track are drawn on it, or at least not on the field."""

    TRACK = ("o road\nv 0 0 0\nv 9000 0 0\nv 9000 600 0\nv 0 600 0\nf 1 2 3\nf 1 3 4\n"
             "o line\nv 0 300 0\nv 9000 300 0\nl 5 6\n")

    def on_track_file(self, lap):
        rows = [row(0.1, x=100, y=300, lap=lap), row(0.2, x=200, y=300, z=17.02, lap=lap)]
        return self.file("run.csv", drive(rows))

    def panels(self, track_file, lap):
        plot = load_plot()
        run = telemetry_runs.read_run(self.on_track_file(lap), ["speed", "forward_speed", "z", "x", "y"],
                                      optional=["lap"])
        track = plot.read_track(track_file) if track_file else None
        figure, above = plot.draw([run], True, None, "recording", track)
        return plot, figure, above

    def test_the_track_named_is_drawn_and_not_the_field(self):
        track = self.file("road.obj", self.TRACK.encode())
        plot, _, above = self.panels(track, 1)
        self.assertFalse([p for p in above.patches if isinstance(p, plot.Polygon)], "the field is drawn")
        surfaces = [c for c in above.collections if isinstance(c, plot.PolyCollection)]
        self.assertEqual(len(surfaces), 1)
        self.assertEqual(len(surfaces[0].get_paths()), 2)
        self.assertIn("racing line", [line.get_label() for line in above.lines])

    def test_a_track_run_without_its_track_is_not_drawn_on_the_field(self):
        plot, _, above = self.panels(None, 1)
        self.assertFalse([p for p in above.patches if isinstance(p, plot.Polygon)])
        # On the standard arena (the lap column empty) the field is drawn.
        plot, _, above = self.panels(None, "")
        self.assertTrue([p for p in above.patches if isinstance(p, plot.Polygon)])

    def test_a_run_on_the_flat_shows_its_acceleration_not_the_suspension(self):
        plot = load_plot()
        rows = [row(i / 120, speed=10 * i, forward_speed=10 * i, z=17 + 0.02 * (i % 2)) for i in range(1, 30)]
        run = telemetry_runs.read_run(self.file("flat.csv", drive(rows)), ["speed", "forward_speed", "z"])
        figure, _ = plot.draw([run], False, None, "recording")
        third = figure.axes[2]
        self.assertIn("acceleration", third.get_ylabel())
        values = third.lines[0].get_ydata()
        # 10 uu/s a tick at 120 ticks a second.
        self.assertAlmostEqual(values[10], 1200.0, delta=1.0)
        rows = [row(i / 120, z=17 + 20 * i) for i in range(1, 30)]
        run = telemetry_runs.read_run(self.file("climb.csv", drive(rows)), ["speed", "forward_speed", "z"])
        figure, _ = plot.draw([run], False, None, "recording")
        self.assertEqual(figure.axes[2].get_ylabel(), "height (uu)")


class LapsTable(Scratch):
    """brantel-laps' table: a run that did not finish says where it stopped,
    the others are timed, several laps give a total and a best lap."""

    def test_rows(self):
        laps = load_tool("brantel_laps", os.path.join(BIN, "brantel-laps"))
        finished = self.file("a.log", b"lap 1: 10.500 s (best 10.500 s; sectors 5.000 s, 5.500 s)\n"
                                      b"lap 2: 10.250 s (best 10.250 s; sectors 5.000 s, 5.250 s)\n")
        left = self.file("b.log", b"lap 1: 11.000 s (best 11.000 s; sectors 5.500 s, 5.500 s)\n"
                                  b"sim_autopilot: the car has left the line (more than 800 uu off it for 2 s, "
                                  b"41234 uu along it): the autopilot stops\n")
        told = [laps.laps_of(finished), laps.laps_of(left)]
        self.assertEqual(told[1][1], 41234)
        import contextlib
        import io
        shown = io.StringIO()
        with contextlib.redirect_stdout(shown):
            laps.table(["a", "b"], [t[0] for t in told], [t[1] for t in told], 2, [None, None])
        lines = {line.split("  ")[0].strip(): line for line in shown.getvalue().splitlines()}
        self.assertRegex(lines["lap 1"], r"10\.500 s +11\.000 s +\+0\.500 s$")
        self.assertRegex(lines["lap 2"], r"10\.250 s +did not finish: left the line at 41,234 uu$")
        self.assertRegex(lines["total"], r"20\.750 s +-$")
        self.assertRegex(lines["best lap"], r"10\.250 s +11\.000 s +\+0\.750 s$")


if __name__ == "__main__":
    unittest.main(verbosity=1)
