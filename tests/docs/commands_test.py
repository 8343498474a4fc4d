#!/usr/bin/env python3
"""commands_test.py SOURCE BUILD: every command the README and docs/ tell a
user to type runs, in a scratch copy of the source tree, as written.

What counts as a command:
  - every line of a ```sh block (a trailing `\\` joins the next line; a `#`
    after a space starts a comment);
  - every `$ ` line of a plain ``` block, the lines after it being what it
    prints, to the letter;
  - a whole ```sim block, run as a headless script.

The scratch copy's build/release holds the programs and the root folder of
the suite's debug build, so that no command waits for a release build and
none saves into the build's own root. A comment just before a block marks the
commands of it that cannot run here, each by the start of the command:

    <!-- docs-test
    skip `scripts/test.sh`: the whole suite, which is what runs this
    display `build/release/bin/brantel-sim`
    target `cmake --build --preset release --target paint-dial`
    -->

skip names the command as skipped with its reason; display runs it under a
virtual display (xvfb-run) with a window script that quits after a few
frames; target checks that the build has the target the command builds,
without building it (such targets rewrite committed files). A mark that
matches no command of its block is an error, so that marks do not outlive
their commands; so is a link to a file of the tree that is not there.
"""
import difflib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

TIMEOUT = 300  # seconds a command may take before it counts as hung


@dataclass
class Command:
    file: str
    line: int
    text: str
    kind: str = "shell"  # shell, sim
    shown: list = field(default_factory=list)  # the lines a `$ ` command printed
    mark: str = ""  # skip, display, target
    reason: str = ""


MARK = re.compile(r"^(skip|display|target) `([^`]+)`(?::\s*(.*))?$")


def strip_comment(line):
    quote = None
    for i, c in enumerate(line):
        if quote:
            if c == quote:
                quote = None
        elif c in "'\"":
            quote = c
        elif c == "#" and (i == 0 or line[i - 1].isspace()):
            return line[:i].rstrip()
    return line.rstrip()


def read_marks(lines, fence, where, errors):
    """The marks of the comment that ends just before the fence at index
    `fence` (blank lines between are allowed)."""
    i = fence - 1
    while i >= 0 and not lines[i].strip():
        i -= 1
    if i < 0 or lines[i].strip() != "-->":
        return []
    end = i
    while i >= 0 and not lines[i].startswith("<!-- docs-test"):
        if lines[i].startswith("<!--") and i != end:
            return []
        i -= 1
    if i < 0:
        return []
    marks = []
    for n in range(i + 1, end):
        text = lines[n].strip()
        m = MARK.match(text)
        if not m:
            errors.append(f"{where}:{n + 1}: not a mark (skip|display|target `COMMAND`[: REASON]): {text}")
            continue
        if m.group(1) == "skip" and not m.group(3):
            errors.append(f"{where}:{n + 1}: a skip says why")
        marks.append([m.group(1), m.group(2), m.group(3) or "", n + 1, False])
    return marks


def commands_of(path, name, errors):
    lines = path.read_text(encoding="utf-8").split("\n")
    found = []
    i = 0
    while i < len(lines):
        fence = re.match(r"^```(\S*)\s*$", lines[i])
        if not fence:
            i += 1
            continue
        info = fence.group(1)
        start = i
        i += 1
        body = []
        while i < len(lines) and not lines[i].startswith("```"):
            body.append((i + 1, lines[i]))
            i += 1
        i += 1
        marks = read_marks(lines, start, name, errors)
        block = []
        if info == "sh":
            pending, first = "", 0
            for n, text in body:
                text = strip_comment(text) if not pending else text.rstrip()
                if not pending:
                    first = n
                if text.endswith("\\"):
                    pending += text[:-1] + " "
                    continue
                text = strip_comment(pending + text)
                pending = ""
                if text.strip():
                    block.append(Command(name, first, text.strip()))
        elif info == "sim":
            block.append(Command(name, start + 1, "\n".join(t for _, t in body) + "\n", kind="sim"))
        elif info == "":
            for n, text in body:
                if text.startswith("$ "):
                    block.append(Command(name, n, strip_comment(text[2:]).strip()))
                elif block:
                    block[-1].shown.append(text)
        for mark in marks:
            for c in block:
                if c.kind == "shell" and c.text.startswith(mark[1]):
                    c.mark, c.reason = mark[0], mark[2]
                    mark[4] = True
            if not mark[4]:
                errors.append(f"{name}:{mark[3]}: the mark `{mark[1]}` matches no command of the block after it")
        found += block
    return found


def broken_links(page, name, source):
    """The page's links to files of the tree that are not there: a page or a
    picture moved without its links."""
    found = []
    text = page.read_text(encoding="utf-8")
    for n, line in enumerate(text.split("\n"), 1):
        for m in re.finditer(r"\]\(([^)#\s]+)(#[^)]*)?\)", line):
            target = m.group(1)
            if re.match(r"^[a-z]+:", target):
                continue  # a web address
            linked = (page.parent / target).resolve()
            if not linked.exists():
                found.append(f"{name}:{n}: a link to {target}, which is not there")
            elif m.group(2) and linked.suffix == ".md" and m.group(2)[1:] not in anchors(linked):
                found.append(f"{name}:{n}: a link to {target}{m.group(2)}, a heading that page does not have")
    return found


def anchors(page):
    """The anchors of a page's headings, as a Markdown viewer makes them:
    lower case, spaces as hyphens, other punctuation left out."""
    found = set()
    fenced = False
    for line in page.read_text(encoding="utf-8").split("\n"):
        if line.startswith("```"):
            fenced = not fenced
        m = None if fenced else re.match(r"^#+\s+(.*?)\s*$", line)
        if m:
            found.add(re.sub(r"[^\w\- ]", "", m.group(1).lower()).replace(" ", "-"))
    return found


def scratch_copy(source, build, work):
    """The tracked files of the source tree, as they are now, and the debug
    build standing in for the release one."""
    tree = work / "tree"
    listed = subprocess.run(["git", "-C", str(source), "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            capture_output=True)
    if listed.returncode == 0:
        names = [n for n in listed.stdout.decode().split("\0") if n]
    else:  # not a git checkout: everything but what builds and runs leave
        names = [str(p.relative_to(source)) for p in source.rglob("*")
                 if p.is_file() and p.relative_to(source).parts[0] not in ("build", "out", ".git")]
    for n in names:
        src = source / n
        if not src.is_file():
            continue  # deleted in the working tree
        dst = tree / n
        dst.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(src, dst)
    # The programs are copied, not linked: brantel-sim finds its root beside
    # its own resolved path, and a command that saves into the root (a
    # sweep's best preset, a window's settings) must not reach the root the
    # rest of the suite copies from.
    release = tree / "build" / "release"
    shutil.copytree(build / "bin", release / "bin", symlinks=True)
    shutil.copytree(build / "root", release / "root", symlinks=True)
    (release / "root" / "cfg" / "config.cfg").unlink(missing_ok=True)
    return tree


def run(command, tree, build, env):
    if command.mark == "skip":
        return "skipped", command.reason
    if command.mark == "target":
        m = re.search(r"--target\s+(\S+)", command.text)
        if not m:
            return "failed", "a target mark on a command that names no --target"
        targets = subprocess.run(["cmake", "--build", str(build), "--target", "help"], capture_output=True, text=True)
        names = {line.split(":")[0].strip() for line in targets.stdout.splitlines()}
        if m.group(1) not in names:
            return "failed", f"the build has no target {m.group(1)}"
        return "checked", f"the build has the target {m.group(1)} (not built here)"
    text = command.text
    if command.kind == "sim":
        script = tree / "out" / f"docs-{Path(command.file).stem}-{command.line}.sim"
        script.parent.mkdir(parents=True, exist_ok=True)
        script.write_text(text)
        text = f"build/release/bin/brantel-sim --headless --fresh --script {script}"
    env = dict(env)
    if command.mark == "display":
        if not shutil.which("xvfb-run"):
            return "skipped", "needs a display, and there is no xvfb-run"
        steps = tree / "out" / "docs-quit.steps"
        steps.parent.mkdir(parents=True, exist_ok=True)
        steps.write_text("frames 5\nquit\n")
        env["BRANTEL_WINDOW_SCRIPT"] = str(steps)
        # Under AddressSanitizer the leak check stays off for a window: the X
        # display's GL driver is unloaded at exit before the check, so what it
        # keeps cannot be told from a leak, as in the window's own tests.
        options = env.get("ASAN_OPTIONS", "")
        env["ASAN_OPTIONS"] = (options + ":" if options else "") + "detect_leaks=0"
        text = "xvfb-run -a -s '-screen 0 1280x720x24' " + text
    started = time.monotonic()
    # A session of its own, so that a command that hangs is ended with all
    # it started (a virtual display, a window), not only its shell.
    process = subprocess.Popen(["bash", "-c", text], cwd=tree, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True, start_new_session=True)
    try:
        stdout, stderr = process.communicate(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        return "failed", f"still running after {TIMEOUT} s"
    done = subprocess.CompletedProcess(process.args, process.returncode, stdout, stderr)
    took = time.monotonic() - started
    if took > 20:  # a command worth marking as skipped, should it grow
        print(f"slow: {command.file}:{command.line}: {took:.0f} s")
    if done.returncode != 0:
        tail = "\n".join((done.stdout + done.stderr).strip().split("\n")[-8:])
        return "failed", f"exit {done.returncode}\n{tail}"
    if command.shown:
        shown = "\n".join(command.shown).rstrip("\n")
        # The scratch copy stands for the top of the tree the page speaks of.
        printed = done.stdout.replace(str(tree) + "/", "").rstrip("\n")
        if printed != shown:
            diff = difflib.unified_diff(shown.split("\n"), printed.split("\n"), "the page shows", "the command prints",
                                        lineterm="")
            return "failed", "prints other lines than the page shows:\n" + "\n".join(diff)
    return "ran", ""


def main():
    if len(sys.argv) != 3:
        print("usage: commands_test.py SOURCE BUILD", file=sys.stderr)
        return 2
    source, build = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    errors = []
    pages = [source / "README.md"] + sorted((source / "docs").rglob("*.md"))
    commands = []
    for page in pages:
        commands += commands_of(page, str(page.relative_to(source)), errors)
        errors += broken_links(page, str(page.relative_to(source)), source)
    with tempfile.TemporaryDirectory() as scratch:
        work = Path(scratch)
        tree = scratch_copy(source, build, work)
        env = dict(os.environ)
        env["HOME"] = str(work / "home")  # nothing a command saves reaches the user's own files
        (work / "home").mkdir()
        env.pop("BRANTEL_SIM", None)
        env.pop("BRANTEL_WINDOW_SCRIPT", None)
        tally = {}
        for c in commands:
            outcome, why = run(c, tree, build, env)
            tally[outcome] = tally.get(outcome, 0) + 1
            shown = c.text if c.kind == "shell" else "(the script of this block)"
            if outcome == "failed":
                errors.append(f"{c.file}:{c.line}: {shown}: {why}")
            elif outcome != "ran":
                print(f"{outcome}: {c.file}:{c.line}: {shown}: {why}")
    print("docs commands: " + ", ".join(f"{n} {k}" for k, n in sorted(tally.items())))
    for e in errors:
        print("FAILED " + e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
