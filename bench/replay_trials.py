#!/usr/bin/env python3
"""Damage trials of the simulator's replay forms.

A recorded replay (by default the window-recorded golden run with the mouse in the options) is
damaged at random (bytes changed, spans cut, bytes and lines inserted, the file cut short, a
hand-over number moved) and played with `--replay --summary --json` and with `--replay
--settings-out --trace`. A trial fails when the simulator hangs (20 s), dies of a signal, gives
another status than 0, 121 or 125, prints a summary that is not one JSON line, says something
other than one line for 125, changes the folder's settings file, or leaves a file in the folder.

    bench/replay_trials.py [BUILD_DIR] [TRIALS] [SEED]   (default: build, 500, 1)
"""
import hashlib
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
trials = int(sys.argv[2]) if len(sys.argv) > 2 else 500
random.seed(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sim = os.path.join(build, "src/programs/sim/pelzak-sim")
original = open(os.path.join(source, "tests/golden/runs/window_options_by_mouse.pzr"), "rb").read()
settings = b"[Dzwiek]\r\nTak\r\n[Poziom]\r\n5\r\n[Odliczanie]\r\n3\r\n[Najlepszy]\r\nAla\r\n7\r\n"
inserts = [b"\r", b"\n", b" ", b"-", b"9", b"#", b"idle:1 ", b"time 5 10:00:00.00\n"]


def damaged(replay):
    b = bytearray(replay)
    for _ in range(random.randint(1, 4)):
        at = random.randrange(len(b)) if b else 0
        kind = random.random()
        if kind < 0.25 and b:
            b[at] = random.randrange(256)
        elif kind < 0.45 and b:
            del b[at:at + random.randint(1, 40)]
        elif kind < 0.65:
            b[at:at] = random.choice(inserts)
        elif kind < 0.75:
            del b[at:]
        else:
            lines = bytes(b).split(b"\n")
            row = random.randrange(len(lines))
            words = lines[row].split(b" ")
            if words[0].isdigit():
                words[0] = str(max(0, int(words[0]) + random.randint(-3, 3))).encode()
                lines[row] = b" ".join(words)
            b = bytearray(b"\n".join(lines))
    return bytes(b)


def check(mode, folder, status, out, err):
    if status < 0:
        return "signal %d" % -status
    if status not in (0, 121, 125):
        return "status %d" % status
    if mode == "summary" and status in (0, 121):
        try:
            summary = json.loads(out)
        except ValueError as e:
            return "summary not JSON: %s" % e
        if out.count(b"\n") != 1 or (status == 121 and summary.get("ended") is not False):
            return "summary not one line, or a departure that says it ended"
    if status == 125 and (out or err.count(b"\n") != 1):
        return "125 without its one line"
    if hashlib.sha256(open(os.path.join(folder, "pelzak.ini"), "rb").read()).digest() != kept:
        return "the folder's settings file changed"
    extra = set(os.listdir(folder)) - {"EGAVGA.BGI", "pelzak.ini", "run.pzr"}
    if extra:
        return "left in the folder: %s" % sorted(extra)
    return None


folder = tempfile.mkdtemp(prefix="pelzak-replay-trials-")
outputs = tempfile.mkdtemp(prefix="pelzak-replay-outputs-")
shutil.copy(os.path.join(build, "EGAVGA.BGI"), folder)
open(os.path.join(folder, "pelzak.ini"), "wb").write(settings)
kept = hashlib.sha256(settings).digest()
failures, statuses = [], {}
try:
    for trial in range(trials):
        open(os.path.join(folder, "run.pzr"), "wb").write(damaged(original))
        for mode in ("summary", "play"):
            extra = (["--summary", "--json"] if mode == "summary" else
                     ["--settings-out", os.path.join(outputs, "o.ini"),
                      "--trace", os.path.join(outputs, "t.txt")])
            try:
                p = subprocess.run([sim, "--replay", "run.pzr"] + extra, cwd=folder,
                                   capture_output=True, timeout=20)
            except subprocess.TimeoutExpired:
                failures.append((trial, mode, "hang"))
                continue
            statuses[(mode, p.returncode)] = statuses.get((mode, p.returncode), 0) + 1
            fault = check(mode, folder, p.returncode, p.stdout, p.stderr)
            if fault:
                failures.append((trial, mode, fault))
finally:
    shutil.rmtree(folder)
    shutil.rmtree(outputs)
print("trials %d (x2 forms), failures %d" % (trials, len(failures)))
print("statuses:", ", ".join("%s %d: %d" % (m, s, n) for (m, s), n in sorted(statuses.items())))
for failure in failures[:10]:
    print("failure:", failure)
sys.exit(1 if failures else 0)
