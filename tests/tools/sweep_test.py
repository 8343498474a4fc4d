#!/usr/bin/python3
"""sweep_test.py BIN ROOT SOURCE: brantel-sweep against runs of brantel-sim
made by hand, on a root of its own with a short oval track: a grid's figures
are those of separate runs; an interrupted sweep goes on without running a
finished trial again; an optimisation beats the defaults' lap and is the same
study again, through a Dask scheduler and two workers started here; bad
input is refused before any run, and a trial that crashes or hangs is a row."""

import csv
import json
import math
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

BIN, ROOT, SOURCE = map(os.path.abspath, sys.argv[1:4])
del sys.argv[1:4]
SIM = os.path.join(BIN, "brantel-sim")
SWEEP = os.path.join(BIN, "brantel-sweep")
SUMMARY = os.path.join(BIN, "brantel-summary")
LAP = re.compile(r"^lap 1: ([0-9.]+) s \(best [0-9.]+ s; sectors (.*)\)$", re.M)


def oval():
    """A lap of about 10 s: straights of 3000 uu and half turns of radius
    1000 on a flat road, the start line on one straight, a checkpoint on the
    other."""
    out = ["o road", "v -3500 -2500 0", "v 3500 -2500 0", "v 3500 2500 0", "v -3500 2500 0", "f 1 2 3 4",
           "o spawn", "v -1000 -1000 17", "v -900 -1000 17", "l 5 6", "o gate_0"]
    out += [f"v 0 {y} {z}" for y, z in ((-1500, -50), (0, -50), (0, 300), (-1500, 300))] + ["f 7 8 9 10", "o gate_1"]
    out += [f"v 0 {y} {z}" for y, z in ((1500, -50), (0, -50), (0, 300), (1500, 300))] + ["f 11 12 13 14"]
    line = [(-1500, -1000)]
    for centre, start in ((1500, -90), (-1500, 90)):
        for k in range(13):
            a = math.radians(start + 15 * k)
            line.append((centre + 1000 * math.cos(a), 1000 * math.sin(a)))
    out += ["o line"] + [f"v {x:.1f} {y:.1f} 0" for x, y in line]
    out.append("l " + " ".join(str(15 + i) for i in range(len(line))))
    return "\n".join(out) + "\n"


def lap_script(track):
    return f"sim_game freeplay\nsim_car spawn\nsim_arena {track}\nsim_autopilot on\nsim_tick_until lap 1\n"


def read_table(path):
    with open(path, newline="", encoding="utf-8") as data:
        return list(csv.DictReader(data))


def without(rows, *columns):
    """The rows without the columns a run's machine decides (its time)."""
    return [{k: v for k, v in r.items() if k not in columns} for r in rows]


class Root(unittest.TestCase):
    """A root of the test's own (the build's, without saved values), with
    the oval in its tracks."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="sweep-test-")
        cls.dir = cls.scratch.name
        cls.root = os.path.join(cls.dir, "root")
        shutil.copytree(ROOT, cls.root)
        for saved in ("config.cfg",):
            path = os.path.join(cls.root, "cfg", saved)
            if os.path.exists(path):
                os.remove(path)
        with open(os.path.join(cls.root, "tracks", "oval.obj"), "w", encoding="utf-8") as out:
            out.write(oval())

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def sweep(self, *args, out, sim=None, check=True):
        command = [SWEEP, *args, "--root", self.root, "--out", out, "--jobs", "1"]
        if sim is not None:
            command += ["--sim", sim]
        done = subprocess.run(command, capture_output=True, text=True, timeout=600)
        if check:
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        return done

    def run_sim(self, script, *lines, record=None):
        with tempfile.NamedTemporaryFile("w", suffix=".sim", dir=self.dir, delete=False) as f:
            f.write(script)
        args = [SIM, "--headless", "--fresh", "--root", self.root, "--script", f.name]
        for line in lines:
            args += ["--console", line]
        if record:
            args += ["--record", record]
        return subprocess.run(args, capture_output=True, text=True, timeout=300)

    def wrapper(self, name, body):
        """A stand-in for brantel-sim that logs its calls and may misbehave,
        then runs the real one."""
        path = os.path.join(self.dir, name)
        with open(path, "w", encoding="utf-8") as out:
            out.write(f"#!/usr/bin/env bash\necho \"$*\" >> {path}.calls\n{body}\nexec {SIM} \"$@\"\n")
        os.chmod(path, 0o755)
        return path

    def calls(self, wrapper):
        if not os.path.exists(wrapper + ".calls"):
            return []
        with open(wrapper + ".calls", encoding="utf-8") as f:
            return [line for line in f.read().splitlines() if "--script" in line]


class GridTest(Root):
    def test_a_track_grid_is_its_separate_runs(self):
        out = os.path.join(self.dir, "grid-track")
        self.sweep("--track", "oval", "--vary", "brantel_base_speed_multiplier=1,2",
                   "--vary", "brantel_base_speed_limit=1800:3000:2", out=out)
        rows = read_table(os.path.join(out, "results.csv"))
        self.assertEqual([(r["brantel_base_speed_multiplier"], r["brantel_base_speed_limit"]) for r in rows],
                         [("1", "1800"), ("1", "3000"), ("2", "1800"), ("2", "3000")])
        laps = set()
        for r in rows:
            run = self.run_sim(lap_script("oval"), "brantel_plugin_enabled 1",
                               f"brantel_base_speed_multiplier {r['brantel_base_speed_multiplier']}",
                               f"brantel_base_speed_limit {r['brantel_base_speed_limit']}")
            m = LAP.search(run.stdout)
            self.assertIsNotNone(m, run.stdout + run.stderr)
            self.assertEqual(r["status"], "ok")
            self.assertEqual(float(r["lap_time"]), float(m.group(1)))
            self.assertEqual([float(r["sector_1"]), float(r["sector_2"])],
                             [float(s.split()[0]) for s in m.group(2).split(",")])
            self.assertTrue(os.path.isfile(os.path.join(out, r["log"])))
            laps.add(r["lap_time"])
        # The settings reached the runs: they differ.
        self.assertGreater(len(laps), 1)
        with open(os.path.join(out, "sweep.json"), encoding="utf-8") as f:
            description = json.load(f)
        self.assertEqual(description["run"]["track"], "oval")
        self.assertEqual([v["name"] for v in description["varied"]],
                         ["brantel_base_speed_multiplier", "brantel_base_speed_limit"])
        self.assertTrue(description["build"]["id"])
        self.assertTrue(os.path.isfile(os.path.join(out, "sweep.png")))

    def test_a_script_grid_measures_what_brantel_summary_reads(self):
        script = os.path.join(SOURCE, "scripts", "tuning", "acceleration.sim")
        out = os.path.join(self.dir, "grid-script")
        self.sweep("--script", script, "--vary", "brantel_base_speed_multiplier=1,2",
                   "--vary", "brantel_max_speed=1500,3000", out=out)
        rows = read_table(os.path.join(out, "results.csv"))
        self.assertEqual(len(rows), 4)
        with open(script, encoding="utf-8") as f:
            text = f.read()
        for i, r in enumerate(rows):
            record = os.path.join(self.dir, f"by-hand-{i}.csv")
            run = self.run_sim(text, "brantel_plugin_enabled 1",
                               f"brantel_base_speed_multiplier {r['brantel_base_speed_multiplier']}",
                               f"brantel_max_speed {r['brantel_max_speed']}", record=record)
            self.assertEqual(run.returncode, 0, run.stderr)
            summary = subprocess.run([SUMMARY, record], capture_output=True, text=True, check=True).stdout
            top, to1000, to2000, distance, air, _ = summary.splitlines()[1].split()[1:]
            self.assertEqual(r["status"], "ok")
            self.assertAlmostEqual(float(r["top_speed"]), float(top), delta=0.051)
            self.assertAlmostEqual(float(r["distance"]), float(distance), delta=0.051)
            self.assertEqual(r["air_time"], air)
            self.assertEqual(r["time_to_1000"] or "never", to1000)
            self.assertEqual(r["time_to_2000"] or "never", to2000)
        self.assertNotEqual(rows[0]["top_speed"], rows[3]["top_speed"])

    def test_a_scripts_own_measures_are_columns(self):
        script = os.path.join(self.dir, "one_second.sim")
        with open(script, "w", encoding="utf-8") as f:
            f.write("sim_game freeplay\nsim_car spawn\nsim_input throttle 1\nsim_tick 120\n"
                    "sim_measure one_second speed\nsim_tick 60\nsim_measure farther location.x\n")
        out = os.path.join(self.dir, "named")
        self.sweep("--script", script, "--vary", "brantel_base_speed_multiplier=1,1.5", out=out)
        rows = read_table(os.path.join(out, "results.csv"))
        with open(os.path.join(out, "results.csv"), encoding="utf-8") as f:
            self.assertTrue(f.readline().startswith("trial,brantel_base_speed_multiplier,one_second,farther,top_speed"))
        with open(script, encoding="utf-8") as f:
            text = f.read()
        for r in rows:
            run = self.run_sim(text, "brantel_plugin_enabled 1",
                               f"brantel_base_speed_multiplier {r['brantel_base_speed_multiplier']}")
            said = dict(re.findall(r"^measure (\w+): (\S+)$", run.stdout, re.M))
            self.assertEqual(set(said), {"one_second", "farther"})
            for name, value in said.items():
                self.assertAlmostEqual(float(r[name]), float(value), delta=0.0005)
        self.assertLess(float(rows[0]["one_second"]), float(rows[1]["one_second"]))

    def test_a_random_search_is_seeded(self):
        tables = []
        for name, seed in (("random-a", "7"), ("random-b", "7"), ("random-c", "8")):
            out = os.path.join(self.dir, name)
            self.sweep("--track", "oval", "--vary", "brantel_base_speed_multiplier=1:2:3",
                       "--vary", "brantel_max_speed=1500:3000:4:log", "--search", "random", "3", "--seed", seed,
                       out=out)
            rows = read_table(os.path.join(out, "results.csv"))
            tables.append([(r["brantel_base_speed_multiplier"], r["brantel_max_speed"], r["lap_time"]) for r in rows])
            for r in rows:
                self.assertTrue(1 <= float(r["brantel_base_speed_multiplier"]) <= 2)
                self.assertTrue(1500 <= float(r["brantel_max_speed"]) <= 3000)
        self.assertEqual(len(tables[0]), 3)
        self.assertEqual(tables[0], tables[1])
        self.assertNotEqual(tables[0], tables[2])


class ResumeTest(Root):
    def test_an_interrupted_sweep_goes_on_without_running_a_finished_trial_again(self):
        sim = self.wrapper("counting-sim", "")
        out = os.path.join(self.dir, "resumed")
        args = [SWEEP, "--track", "oval", "--vary", "brantel_base_speed_multiplier=1:2:6", "--root", self.root,
                "--sim", sim, "--jobs", "1", "--out", out]
        sweep = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        results = os.path.join(out, "results.csv")
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline:
            if os.path.exists(results) and len(read_table(results)) >= 2:
                break
            time.sleep(0.01)
        sweep.send_signal(signal.SIGINT)
        _, err = sweep.communicate(timeout=60)
        self.assertEqual(sweep.returncode, 130, err)
        self.assertIn("run the same command again", err)
        kept = read_table(results)
        self.assertGreaterEqual(len(kept), 2)
        self.assertLess(len(kept), 6)
        self.assertTrue(all(r["status"] == "ok" for r in kept), kept)
        first = self.calls(sim)

        again = subprocess.run(args, capture_output=True, text=True, timeout=300)
        self.assertEqual(again.returncode, 0, again.stderr)
        rows = read_table(results)
        self.assertEqual(len(rows), 6)
        self.assertEqual(without(rows[:len(kept)], "seconds"), without(kept, "seconds"))
        second = self.calls(sim)[len(first):]
        finished = {f"brantel_base_speed_multiplier {r['brantel_base_speed_multiplier']}" for r in kept}
        for call in second:
            self.assertFalse(any(setting + " " in call + " " for setting in finished), call)
        self.assertEqual(len(second), 6 - len(kept))

        # Once more: everything is kept, nothing runs.
        third = subprocess.run(args, capture_output=True, text=True, timeout=300)
        self.assertEqual(third.returncode, 0, third.stderr)
        self.assertEqual(len(self.calls(sim)), len(first) + len(second))
        self.assertEqual(read_table(results), rows)

        # Another build (here the program changed) runs every trial again and
        # keeps the earlier table.
        with open(sim, "a", encoding="utf-8") as f:
            f.write("# rebuilt\n")
        before = len(self.calls(sim))
        rebuilt = subprocess.run(args, capture_output=True, text=True, timeout=300)
        self.assertEqual(rebuilt.returncode, 0, rebuilt.stderr)
        self.assertEqual(len(self.calls(sim)) - before, 6)
        earlier = [f for f in os.listdir(out) if f.startswith("results-")]
        self.assertEqual(len(earlier), 1)
        self.assertEqual(read_table(os.path.join(out, earlier[0])), rows)
        self.assertEqual(without(read_table(results), "seconds", "key", "log"), without(rows, "seconds", "key", "log"))

    def test_another_sweep_in_the_folder_is_refused(self):
        out = os.path.join(self.dir, "taken")
        self.sweep("--track", "oval", "--vary", "brantel_max_speed=2000", out=out)
        done = self.sweep("--track", "oval", "--vary", "brantel_max_speed=2100", out=out, check=False)
        self.assertEqual(done.returncode, 2)
        self.assertIn("holds another sweep", done.stderr)
        self.assertEqual([r["brantel_max_speed"] for r in read_table(os.path.join(out, "results.csv"))], ["2000"])


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class OptimiseTest(Root):
    ARGS = ["--track", "oval", "--vary", "brantel_base_speed_multiplier=1:3:5",
            "--vary", "brantel_base_speed_limit=1800:4000:5", "--search", "optimise", "10", "--minimise", "lap_time",
            "--batch", "4", "--seed", "3"]

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.local = os.path.join(cls.dir, "local")
        done = subprocess.run([SWEEP, *cls.ARGS, "--root", cls.root, "--out", cls.local, "--jobs", "1",
                               "--best-preset", "oval_best"], capture_output=True, text=True, timeout=600)
        cls.local_done = done

    def test_the_optimisation_beats_the_defaults_lap(self):
        self.assertEqual(self.local_done.returncode, 0, self.local_done.stderr)
        rows = read_table(os.path.join(self.local, "results.csv"))
        self.assertEqual(len(rows), 10)
        defaults = LAP.search(self.run_sim(lap_script("oval")).stdout)
        best = min(float(r["lap_time"]) for r in rows if r["status"] == "ok")
        self.assertLess(best, float(defaults.group(1)))
        self.assertIn("the best by lap_time", self.local_done.stdout)
        self.assertTrue(os.path.isfile(os.path.join(self.local, "optimisation.png")))
        # The best trial as a preset, which gives its lap again when loaded.
        preset = os.path.join(self.root, "cfg", "presets", "oval_best.cfg")
        with open(preset, encoding="utf-8") as f:
            first = f.readline()
        self.assertIn("lap_time", first)
        again = LAP.search(self.run_sim(lap_script("oval"), "preset_load oval_best").stdout)
        self.assertEqual(float(again.group(1)), best)

    def test_a_dask_cluster_gives_the_same_table(self):
        port = free_port()
        processes = []
        # A task whose worker dies is not tried again elsewhere: the sweep
        # must see the loss itself.
        env = dict(os.environ, DASK_DISTRIBUTED__WORKER__DAEMON="False",
                   DASK_DISTRIBUTED__SCHEDULER__ALLOWED_FAILURES="0")
        logs = open(os.path.join(self.dir, "dask.log"), "w", encoding="utf-8")
        try:
            processes.append(subprocess.Popen(["dask-scheduler", "--host", "127.0.0.1", "--port", str(port),
                                               "--no-dashboard"], stdout=logs, stderr=logs, env=env))
            address = f"tcp://127.0.0.1:{port}"
            for _ in range(2):
                processes.append(subprocess.Popen(["dask-worker", address, "--host", "127.0.0.1", "--nthreads", "1",
                                                   "--no-dashboard"], stdout=logs, stderr=logs, env=env,
                                                  cwd=self.dir))
            self.wait_for_workers(address, 2)
            out = os.path.join(self.dir, "cluster")
            done = subprocess.run([SWEEP, *self.ARGS, "--root", self.root, "--out", out, "--scheduler", address,
                                   "--best-preset", "oval_cluster"], capture_output=True, text=True, timeout=600)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            self.assertIn("2 worker(s)", done.stderr)
            local = read_table(os.path.join(self.local, "results.csv"))
            cluster = read_table(os.path.join(out, "results.csv"))
            self.assertEqual(without(cluster, "seconds"), without(local, "seconds"))
            self.lost_worker(address)
        finally:
            for p in reversed(processes):
                p.terminate()
            for p in reversed(processes):
                try:
                    p.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
            logs.close()

    def lost_worker(self, address):
        """A worker that dies under a trial: the sweep keeps what finished,
        says so and stops; run again, it runs that trial alone."""
        flag = os.path.join(self.dir, "killed-once")
        sim = self.wrapper("worker-killing-sim", "\n".join([
            f'if [[ "$*" == *"brantel_max_speed 2100"* && ! -e {flag} ]]; then',
            f'  touch {flag}; kill -9 $PPID; exit 1',
            'fi']))
        out = os.path.join(self.dir, "lost")
        args = [SWEEP, "--track", "oval", "--vary", "brantel_max_speed=2000,2100,2200,2300", "--root", self.root,
                "--sim", sim, "--scheduler", address, "--out", out]
        first = subprocess.run(args, capture_output=True, text=True, timeout=300)
        self.assertEqual(first.returncode, 130, first.stdout + first.stderr)
        self.assertIn("trial 2 was lost", first.stderr)
        # Trials waiting on that worker may be lost with it; none is a row.
        kept = read_table(os.path.join(out, "results.csv"))
        self.assertNotIn("2100", [r["brantel_max_speed"] for r in kept])
        self.assertTrue(kept and all(r["status"] == "ok" for r in kept), kept)
        ran = len(self.calls(sim))
        self.wait_for_workers(address, 2)
        again = subprocess.run(args, capture_output=True, text=True, timeout=300)
        self.assertEqual(again.returncode, 0, again.stdout + again.stderr)
        rows = read_table(os.path.join(out, "results.csv"))
        self.assertEqual([r["status"] for r in rows], ["ok"] * 4)
        self.assertEqual(without([r for r in rows if r["key"] in {k["key"] for k in kept}], "seconds"),
                         without(kept, "seconds"))
        rerun = self.calls(sim)[ran:]
        self.assertEqual(len(rerun), 4 - len(kept))
        self.assertTrue(any("brantel_max_speed 2100" in c for c in rerun), rerun)
        for r in kept:
            self.assertFalse(any(f"brantel_max_speed {r['brantel_max_speed']} " in c + " " for c in rerun), rerun)

    def wait_for_workers(self, address, count):
        probe = ("import sys\nfrom distributed import Client\nc = Client(sys.argv[1], timeout='30s')\n"
                 "c.wait_for_workers(int(sys.argv[2]), timeout=60)\nc.close()\n")
        subprocess.run(["/usr/bin/python3", "-c", probe, address, str(count)], check=True, timeout=120,
                       capture_output=True)


class RefusedTest(Root):
    def test_bad_input_is_refused_before_any_run(self):
        sim = self.wrapper("refusing-sim", "")
        cases = [
            (["--track", "oval", "--vary", "brantel_top_speed=1,2"],
             ["there is no setting brantel_top_speed", "brantel_max_speed", "sv_soccar_gravity"]),
            (["--track", "oval", "--vary", "brantel_max_speed=0:3000:4"],
             ["0 is outside brantel_max_speed's range, 1 or more"]),
            (["--track", "oval", "--vary", "brantel_speedgui_scale=1,6"],
             ["6 is outside brantel_speedgui_scale's range, 0.2 to 5"]),
            (["--track", "oval", "--vary", "brantel_base_speed_multiplier=0.1:2:3"], None),
            (["--track", "oval", "--vary", "brantel_max_speed=3000:1000:3"], ["LO is above HI"]),
            (["--track", "oval", "--vary", "brantel_max_speed=1:2:3:lin"], ["LO:HI:COUNT:log"]),
            (["--track", "oval", "--vary", "brantel_max_speed=0.5:2:3:log"], ["outside brantel_max_speed's range"]),
            (["--track", "oval", "--vary", "brantel_max_speed=2000;quit"], ["each value is a number or a word"]),
            (["--track", "oval", "--vary", "brantel_max_speed=fast"], ["fast is not a number"]),
            (["--track", "nowhere", "--vary", "brantel_max_speed=2000"],
             ["there is no track nowhere", "banked", "oval"]),
            (["--track", "oval", "--preset", "nosuch", "--vary", "brantel_max_speed=2000"], ["there is no preset nosuch"]),
            (["--track", "oval", "--vary", "brantel_max_speed=2000", "--search", "optimise", "4"], ["--minimise"]),
            (["--track", "oval", "--vary", "brantel_max_speed=2000:3000:2", "--search", "optimise", "4",
              "--minimise", "top_speed"], ["no such measure", "lap_time"]),
        ]
        for i, (args, said) in enumerate(cases):
            with self.subTest(args=args):
                out = os.path.join(self.dir, f"refused-{i}")
                before = len(self.calls(sim))
                done = self.sweep(*args, out=out, sim=sim, check=False)
                if said is None:
                    # A float setting's bound as the host stores it: 0.1 is in.
                    self.assertEqual(done.returncode, 0, done.stderr)
                    continue
                self.assertEqual(done.returncode, 2, done.stdout + done.stderr)
                for words in said:
                    self.assertIn(words, done.stderr)
                self.assertFalse(os.path.exists(os.path.join(out, "results.csv")))
                self.assertEqual(len(self.calls(sim)), before, "a trial ran")

    def test_a_trial_that_crashes_hangs_or_is_refused_is_a_row(self):
        sim = self.wrapper("failing-sim", "\n".join([
            'case "$*" in',
            '  *"brantel_max_speed 2100"*) kill -SEGV $$ ;;',
            '  *"brantel_max_speed 2200"*) sleep 120 ;;',
            'esac']))
        out = os.path.join(self.dir, "failing")
        done = self.sweep("--track", "oval", "--vary", "brantel_max_speed=2000,2100,2200",
                          "--vary", "sv_soccar_boostmodifier=1,5000", "--timeout", "8", out=out, sim=sim)
        rows = {(r["brantel_max_speed"], r["sv_soccar_boostmodifier"]): r
                for r in read_table(os.path.join(out, "results.csv"))}
        self.assertEqual(rows[("2000", "1")]["status"], "ok")
        self.assertEqual(rows[("2000", "5000")]["status"], "refused")
        self.assertIn("sv_soccar_boostmodifier", rows[("2000", "5000")]["stopped"])
        self.assertEqual(rows[("2100", "1")]["status"], "crashed")
        self.assertEqual(rows[("2200", "1")]["status"], "timeout")
        for r in rows.values():
            self.assertTrue(os.path.isfile(os.path.join(out, r["log"])), r)
        self.assertIn("crashed", done.stdout)
        self.assertIn(rows[("2100", "1")]["log"], done.stdout)

    def test_a_lap_not_finished_says_where_the_car_stopped(self):
        out = os.path.join(self.dir, "dnf")
        # The test's smallest track with its road cut short after gate_1,
        # before the racing line's far corners: the car leaves the line there.
        with open(os.path.join(SOURCE, "tests", "game", "track", "minimal.obj")) as text:
            cut = text.read().replace("v 2000 -500 0", "v 1200 -500 0").replace("v 2000 500 0", "v 1200 500 0")
        with open(os.path.join(self.root, "tracks", "minimal.obj"), "w") as track:
            track.write(cut)
        self.sweep("--track", "minimal", "--vary", "brantel_max_speed=2000,3000", out=out)
        for r in read_table(os.path.join(out, "results.csv")):
            self.assertEqual(r["status"], "dnf")
            self.assertEqual(r["lap_time"], "")
            self.assertRegex(r["stopped"], r"^left the line [0-9]+ uu along it, in lap 1, after gate_1$")


if __name__ == "__main__":
    unittest.main()
