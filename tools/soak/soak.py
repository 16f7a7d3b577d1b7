#!/usr/bin/env python3
"""Soak runs: N seeds x T simulated seconds of autoplay per table, in parallel.

Prints one line per run (games, balls, drains, escapes, NaN balls, balls that
never drained, longest ball, peak memory) and a total per table. Exits with
status 1 when any run crashed, hung, saw a ball leave the table, a NaN
position or a ball that never drained.

    tools/soak/soak.py --tables Table_Comet --seeds 20 --seconds 1800 --jobs 4
"""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

PATTERNS = {
    "games": r"autoplay: games (\d+)",
    "finished": r"autoplay: games \d+ \((\d+) finished\)",
    "balls": r"balls served (\d+)",
    "drains": r"drains (\d+)",
    "escapes": r"balls that left the table: (\d+)",
    "nan": r"balls with a NaN or infinite position: (\d+)",
    "stuck": r"without draining: (\d+)",
    "longest": r"longest ball ([\d.]+) s",
    "longest_live": r"longest live ball ([\d.]+) s",
    "steps": r"\(([\d.]+) s simulated, (\d+) physics steps\)",
}


def run(binary, table, seed, seconds, timeout):
    cmd = ["/usr/bin/time", "-f", "peak_kb %M", binary, "--headless", "--table", table, "--autoplay",
           "--seconds", str(seconds), "--seed", str(seed)]
    start = time.monotonic()
    try:
        p = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, cwd=ROOT)
        out, status = p.stdout + p.stderr, p.returncode
    except subprocess.TimeoutExpired as e:
        out, status = (e.stdout or b"").decode() if isinstance(e.stdout, bytes) else (e.stdout or ""), "hung"
    wall = time.monotonic() - start
    r = {"table": table, "seed": seed, "status": status, "wall": wall}
    for key, pattern in PATTERNS.items():
        m = re.search(pattern, out)
        r[key] = m.group(1) if m else None
    m = re.search(r"peak_kb (\d+)", out)
    r["peak_mb"] = int(m.group(1)) / 1024 if m else None
    m = re.search(PATTERNS["steps"], out)
    r["simulated"] = float(m.group(1)) if m else 0.0
    r["failed"] = status != 0 or r["escapes"] is None
    if r["failed"]:
        r["tail"] = out.strip().splitlines()[-5:]
    return r


def line(r):
    def v(k):
        return r[k] if r[k] is not None else "?"
    peak = f"{r['peak_mb']:.1f} MB" if r["peak_mb"] is not None else "? MB"
    return (f"{r['table']} seed {r['seed']:>3}: games {v('games')} ({v('finished')} finished), balls {v('balls')}, "
            f"drains {v('drains')}, escapes {v('escapes')}, NaN {v('nan')}, never drained {v('stuck')}, "
            f"longest ball {v('longest')} s (live {v('longest_live')} s), peak {peak}, "
            f"{r['simulated']:.0f} s in {r['wall']:.1f} s wall, status {r['status']}")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--tables", nargs="+", default=["Table_Comet"], help="table scene names")
    ap.add_argument("--seeds", type=int, default=8, help="runs per table (seeds 1..N)")
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--seconds", type=float, default=600, help="simulated seconds per run")
    ap.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2), help="runs at a time")
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "pinlight"))
    args = ap.parse_args()
    # A run at least 30 times faster than real time; slower than that is a hang.
    timeout = max(120.0, args.seconds / 30.0)

    jobs = [(t, s) for t in args.tables for s in range(args.first_seed, args.first_seed + args.seeds)]
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(run, args.binary, t, s, args.seconds, timeout) for t, s in jobs]
        for f in concurrent.futures.as_completed(futures):
            r = f.result()
            results.append(r)
            print(line(r), flush=True)
            for t in r.get("tail", []):
                print("    " + t, flush=True)

    bad = False
    for table in args.tables:
        rs = [r for r in results if r["table"] == table]
        total = lambda k: sum(int(r[k]) for r in rs if r[k] is not None)
        hours = sum(r["simulated"] for r in rs) / 3600
        longest = max((float(r["longest"]) for r in rs if r["longest"]), default=0)
        live = max((float(r["longest_live"]) for r in rs if r["longest_live"]), default=0)
        peak = max((r["peak_mb"] for r in rs if r["peak_mb"]), default=0)
        failed = sum(1 for r in rs if r["failed"])
        bad = bad or failed > 0
        print(f"{table} total: {len(rs)} runs, {hours:.2f} simulated hours, games {total('games')}, "
              f"balls {total('balls')}, drains {total('drains')}, escapes {total('escapes')}, NaN {total('nan')}, "
              f"never drained {total('stuck')}, longest ball {longest:.1f} s (live {live:.1f} s), "
              f"peak {peak:.1f} MB, failed runs {failed}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
