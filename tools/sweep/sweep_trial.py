"""One trial of brantel-sweep: a headless brantel-sim run from a fresh root,
read into a status and measures. It runs where the trial runs (this machine
or a Dask worker), so it needs the standard library alone, and it gets
everything as plain values: the worker may not see the sweep's folder."""

import csv
import hashlib
import json
import math
import os
import re
import subprocess
import tempfile
import threading
import time

# How brantel-sim tells a finished lap and a gate on the console.
LAP = re.compile(r"^lap (\d+): ([0-9.]+) s \(best [0-9.]+ s; sectors (.*)\)$")
GATE = re.compile(r"^gate_(\d+): sector ([0-9.]+) s$")
LAP_START = re.compile(r"^lap (\d+) starts at gate_0$")
LEFT_LINE = re.compile(r"the car has left the line \(.*, ([0-9]+) uu along it\)")
LOADED = re.compile(r"^Loaded plug-in (.*)$")

# A log longer than this is cut in the middle: a trial that prints in a loop
# must not fill the client's memory.
LOG_LIMIT = 4 * 1024 * 1024

# The runs under way in this process, for a sweep stopped by Ctrl-C to end.
RUNNING = set()
RUNNING_LOCK = threading.Lock()


def stop_running():
    with RUNNING_LOCK:
        for proc in RUNNING:
            try:
                os.killpg(proc.pid, 9)
            except OSError:
                pass

# Measures worked out from a script's telemetry, in the table's order.
TELEMETRY_MEASURES = ("top_speed", "final_speed", "time_to_1000", "time_to_2000", "distance", "air_time",
                      "apex_height", "mean_yaw_rate")
TIME_TO = re.compile(r"^time_to_([0-9]+)$")
# What a script reports itself: sim_measure NAME SUBJECT prints this.
MEASURE_LINE = re.compile(r"^\s*sim_measure\s+([A-Za-z0-9_]{1,64})\s")
MEASURED = re.compile(r"^measure ([A-Za-z0-9_]{1,64}): (\S+)$")


def lap_measures(laps, sectors):
    """The measure columns of a track run: every lap's time, their sum and
    the best, and lap 1's sectors."""
    return (["lap_time", "best_lap"] + [f"lap_{k}" for k in range(1, laps + 1)]
            + [f"sector_{k}" for k in range(1, sectors + 1)])


def script_measures(text, extra=()):
    """The measure columns of a script's run: those its sim_measure lines
    name, in their order, then those of its telemetry."""
    named = []
    for line in text.splitlines():
        m = MEASURE_LINE.match(line)
        if m and m.group(1) not in named:
            named.append(m.group(1))
    telemetry = [m for m in TELEMETRY_MEASURES if m not in named]
    return named + telemetry + [m for m in extra if TIME_TO.match(m) and m not in named + telemetry]


def file_digest(path, digest):
    with open(path, "rb") as data:
        for block in iter(lambda: data.read(1 << 20), b""):
            digest.update(block)


def probe(sim, root, track, preset):
    """What a sweep checks where its trials will run, before any runs: the
    variables the build has (with their ranges), the build's identity (its
    program and plug-ins, so that a rebuilt one runs every trial again), the
    track's gates. Errors are returned as text, not raised, to travel back
    from a worker as they are."""
    if not (os.path.isfile(sim) and os.access(sim, os.X_OK)):
        return {"error": f"{sim}: no brantel-sim there (build it, or name one with --sim)"}
    root = root or os.path.join(os.path.dirname(os.path.dirname(os.path.realpath(sim))), "root")
    if not os.path.isdir(root):
        return {"error": f"{root}: no root folder there"}
    result = {"root": root}
    if track is not None:
        obj = os.path.join(root, "tracks", track + ".obj")
        if not os.path.isfile(obj):
            known = sorted(f[:-4] for f in os.listdir(os.path.join(root, "tracks")) if f.endswith(".obj")) \
                if os.path.isdir(os.path.join(root, "tracks")) else []
            return {"error": f"there is no track {track} ({obj}); the root's tracks: {', '.join(known) or 'none'}"}
        with open(obj, encoding="utf-8", errors="replace") as text:
            result["gates"] = sum(1 for line in text if re.match(r"^[og]\s+gate_[0-9]+\s*$", line))
    if preset is not None and preset != "defaults":
        cfg = os.path.join(root, "cfg", "presets", preset + ".cfg")
        if not os.path.isfile(cfg):
            return {"error": f"there is no preset {preset} ({cfg})"}
        with open(cfg, encoding="utf-8", errors="replace") as text:
            result["preset_text"] = text.read()
    args = [sim, "--variables", "--fresh", "--root", root]
    try:
        listed = subprocess.run(args, capture_output=True, text=True, timeout=120, stdin=subprocess.DEVNULL)
    except (OSError, subprocess.TimeoutExpired) as e:
        return {"error": f"{sim} --variables: {e}"}
    if listed.returncode != 0:
        return {"error": f"{sim} --variables failed (exit {listed.returncode}): {listed.stderr.strip()[-2000:]}"}
    try:
        result["variables"] = [json.loads(line) for line in listed.stdout.splitlines() if line.startswith("{")]
    except ValueError as e:
        return {"error": f"{sim} --variables: unreadable output ({e})"}
    digest = hashlib.sha256()
    file_digest(os.path.realpath(sim), digest)
    plugins = os.path.join(root, "plugins")
    for name in sorted(os.listdir(plugins)) if os.path.isdir(plugins) else []:
        if os.path.isfile(os.path.join(plugins, name)):
            digest.update(name.encode())
            file_digest(os.path.join(plugins, name), digest)
    if track is not None:
        file_digest(os.path.join(root, "tracks", track + ".obj"), digest)
    result["build"] = digest.hexdigest()[:16]
    result["version"] = next((m.group(1) for m in map(LOADED.match, listed.stdout.splitlines()) if m), "")
    return result


def trial_script(track, laps, script):
    """The script a trial runs: the user's, or a lap of the track by the
    autopilot as compare.sh --track writes it."""
    if script is not None:
        return None
    return ("# Written by brantel-sweep: %d lap(s) of %s by the autopilot\n"
            "sim_game freeplay\nsim_car spawn\nsim_arena %s\nsim_autopilot on\nsim_tick_until lap %d\n"
            % (laps, track, track, laps))


def read_laps(lines, laps, sectors):
    """Lap measures from the console, and where the car stopped when the
    laps were not all finished."""
    times, first_sectors, gate, lap_under_way, left = {}, None, None, 0, None
    for line in lines:
        if m := LAP.match(line):
            times[int(m.group(1))] = float(m.group(2))
            if first_sectors is None:
                first_sectors = [float(s.split()[0]) for s in m.group(3).split(",")]
        elif m := GATE.match(line):
            gate = int(m.group(1))
        elif m := LAP_START.match(line):
            lap_under_way, gate = int(m.group(1)), 0
        elif m := LEFT_LINE.search(line):
            left = int(m.group(1))
    measures = {}
    if times:
        measures["best_lap"] = min(times.values())
        for k, t in times.items():
            measures[f"lap_{k}"] = t
        for k, s in enumerate(first_sectors[:sectors], 1):
            measures[f"sector_{k}"] = s
    if len(times) >= laps:
        measures["lap_time"] = round(sum(times[k] for k in range(1, laps + 1)), 3)
        return measures, ""
    if lap_under_way == 0:
        where = "before the start line"
    else:
        where = f"in lap {lap_under_way}, " + ("after the start line" if not gate else f"after gate_{gate}")
    if left is not None:
        where = f"left the line {left} uu along it, {where}"
    return measures, where


def read_telemetry(path, wanted):
    """Measures of a recorded run (the columns sim_record writes)."""
    rows = []
    with open(path, newline="", encoding="utf-8") as data:
        for row in csv.DictReader(data):
            if row.get("x", "") != "":
                rows.append(row)
    if not rows:
        return {}

    def col(name):
        return [float(r[name]) for r in rows]

    t, speed, z = col("time"), col("speed"), col("z")
    xs, ys, ground = col("x"), col("y"), col("on_ground")
    out = {"top_speed": max(speed), "final_speed": speed[-1], "apex_height": max(z)}
    out["distance"] = sum(math.dist((xs[i - 1], ys[i - 1], z[i - 1]), (xs[i], ys[i], z[i]))
                          for i in range(1, len(rows)))
    out["air_time"] = sum(t[i] - (t[i - 1] if i > 0 else 0.0) for i in range(len(rows)) if ground[i] == 0.0)
    if "ang_vel_z" in rows[0]:
        out["mean_yaw_rate"] = math.degrees(sum(abs(w) for w in col("ang_vel_z")) / len(rows))
    for name in wanted:
        if m := TIME_TO.match(name):
            target = float(m.group(1))
            out[name] = next((ti for ti, s in zip(t, speed) if s >= target), None)
    return {k: (None if v is None else round(v, 3)) for k, v in out.items() if k in wanted}


def run_trial(job):
    """Runs one trial; job is a plain dict (see brantel-sweep's plan).
    Returns the row's status, measures and the run's output."""
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="brantel-sweep-") as work:
        script = job["script"]
        if script is None:
            script = os.path.join(work, "lap.sim")
            with open(script, "w", encoding="utf-8") as out:
                out.write(trial_script(job["track"], job["laps"], None))
        args = [job["sim"], "--headless", "--fresh", "--root", job["root"], "--script", script]
        for line in job["prelude"]:
            args += ["--console", line]
        record = None
        if job["track"] is None:
            record = os.path.join(work, "run.csv")
            args += ["--record", record]
        status, rc = None, None
        try:
            # A session of its own: Ctrl-C on the sweep is the sweep's to
            # handle, and a hung run is killed whole.
            proc = subprocess.Popen(args, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                    stdin=subprocess.DEVNULL, start_new_session=True)
        except OSError as e:
            return {"status": "crashed", "rc": None, "seconds": 0.0, "measures": {}, "stopped": "",
                    "log": f"brantel-sweep: cannot start {job['sim']}: {e}\n"}
        with RUNNING_LOCK:
            RUNNING.add(proc)
        try:
            output, _ = proc.communicate(timeout=job["timeout"])
            rc = proc.returncode
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, 9)
            output, _ = proc.communicate()
            status = "timeout"
        finally:
            with RUNNING_LOCK:
                RUNNING.discard(proc)
        seconds = round(time.monotonic() - started, 3)
        text = output.decode("utf-8", errors="replace")
        if len(text) > LOG_LIMIT:
            text = text[:LOG_LIMIT // 2] + "\n[... cut ...]\n" + text[-LOG_LIMIT // 2:]
        lines = text.splitlines()
        measures, stopped = {}, ""
        varied = [line.split()[0] for line in job["prelude"]]
        refused = [line for line in lines
                   if any(line.startswith(name + ":") for name in varied) or line.startswith("Unknown command")]
        if status is None:
            if rc < 0 or rc not in (0, 1, 2):
                status = "crashed"
            elif refused:
                status, stopped = "refused", refused[0]
            elif rc == 2:
                status = "error"
                stopped = next((line for line in lines if re.match(r"^\S+:[0-9]+: ", line)), "")
            elif job["track"] is not None:
                measures, stopped = read_laps(lines, job["laps"], job["sectors"])
                status = "ok" if not stopped else "dnf"
            else:
                status = "ok" if rc == 0 else "failed"
                try:
                    measures = read_telemetry(record, job["measures"])
                except (OSError, ValueError, KeyError) as e:
                    status, stopped = "error", f"the recording: {e}"
                for line in lines:
                    m = MEASURED.match(line)
                    if m and m.group(1) in job["measures"]:
                        try:
                            measures[m.group(1)] = float(m.group(2))
                        except ValueError:
                            pass
        if status == "crashed" and rc is not None:
            stopped = f"exit {rc}" if rc >= 0 else f"killed by signal {-rc}"
        elif status == "timeout":
            stopped = f"still running after {job['timeout']:g} s"
    return {"status": status, "rc": rc, "seconds": seconds, "measures": measures, "stopped": stopped, "log": text}
