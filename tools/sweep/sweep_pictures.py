"""The pictures of a sweep: its measure against one varied setting, a heat
map over two, parallel coordinates over more; for an optimisation the best
so far by trial and which settings mattered. Trials that did not finish are
drawn where they were tried, marked, never left out."""

import math
import os

import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.lines import Line2D  # noqa: E402

NOT_OK = "#c0392b"


def value(text):
    try:
        v = float(text)
    except (TypeError, ValueError):
        return None
    return v if math.isfinite(v) else None


def axis_values(rows, name):
    """A setting's values on an axis: numbers where every value is one,
    else their places in the order first tried."""
    numbers = [value(r[name]) for r in rows]
    if all(v is not None for v in numbers):
        return numbers, None
    labels = list(dict.fromkeys(r[name] for r in rows))
    return [labels.index(r[name]) for r in rows], labels


def title(sweep):
    a = sweep.args
    run = f"{a.laps} lap(s) of {a.track}" if a.track else os.path.basename(a.script)
    return f"{run} from {a.preset or 'defaults'}: {len(sweep.results.rows)} trials ({a.kind})"


def one_setting(sweep, rows, path):
    x = sweep.axes[0]
    xs, labels = axis_values(rows, x.name)
    measures = [sweep.primary] if sweep.args.track or sweep.args.goal else sweep.measures
    fig, axes = plt.subplots(len(measures), 1, figsize=(8, 2.2 + 2.3 * len(measures)), squeeze=False, sharex=True)
    for ax, m in zip(axes[:, 0], measures):
        ok = [(xv, value(r[m])) for xv, r in zip(xs, rows) if r["status"] == "ok" and value(r[m]) is not None]
        ok.sort()
        # The line breaks where a trial did not finish, rather than joining
        # the finished ones across it.
        line = sorted((xv, value(r[m]) if r["status"] == "ok" and value(r[m]) is not None else math.nan)
                      for xv, r in zip(xs, rows))
        if ok:
            ax.plot([p[0] for p in line], [p[1] for p in line], "o-", color="#2c6fbb", ms=4, lw=1)
        bad = [(xv, r) for xv, r in zip(xs, rows) if not (r["status"] == "ok" and value(r[m]) is not None)]
        if bad:
            # Along the top edge, where a finished trial's measure would not be.
            top = max((p[1] for p in ok), default=1.0)
            ax.plot([b[0] for b in bad], [top] * len(bad), "x", color=NOT_OK, ms=9, mew=2, clip_on=False)
        ax.set_ylabel(m)
        ax.grid(alpha=0.3)
    ax = axes[-1, 0]
    ax.set_xlabel(x.name)
    if x.log:
        ax.set_xscale("log")
    if labels:
        ax.set_xticks(range(len(labels)), labels)
    fig.legend(handles=legend(rows), loc="upper right", fontsize=8)
    fig.suptitle(title(sweep), fontsize=10)
    fig.tight_layout(rect=(0, 0, 0.85, 1))
    fig.savefig(path, dpi=110)
    plt.close(fig)


def legend(rows):
    handles = [Line2D([], [], marker="o", color="#2c6fbb", lw=0, label="finished")]
    if any(r["status"] != "ok" for r in rows):
        handles.append(Line2D([], [], marker="x", color=NOT_OK, lw=0, mew=2, label="did not finish"))
    return handles


def two_settings(sweep, rows, path):
    """A heat map on a grid; for drawn or optimised trials, which fall
    anywhere, each trial a square coloured by its measure."""
    a, b = sweep.axes[0], sweep.axes[1]
    m = sweep.primary
    fig, ax = plt.subplots(figsize=(8, 6.5))
    xs, xl = axis_values(rows, a.name)
    ys, yl = axis_values(rows, b.name)
    if sweep.args.kind == "grid":
        cols = sorted(set(xs))
        lines = sorted(set(ys))
        grid = [[math.nan] * len(cols) for _ in lines]
        for xv, yv, r in zip(xs, ys, rows):
            v = value(r[m]) if r["status"] == "ok" else None
            grid[lines.index(yv)][cols.index(xv)] = math.nan if v is None else v
        image = ax.imshow(grid, origin="lower", aspect="auto", cmap="viridis_r" if not sweep.args.maximise
                          else "viridis")
        present = [v for line in grid for v in line if not math.isnan(v)]
        middle = (min(present) + max(present)) / 2 if present else 0.0
        for j, yv in enumerate(lines):
            for i, xv in enumerate(cols):
                v = grid[j][i]
                # Dark figures on the light half of the colours, light on the dark.
                light = (v < middle) != bool(sweep.args.maximise)
                ax.text(i, j, "DNF" if math.isnan(v) else f"{v:.3f}", ha="center", va="center", fontsize=8,
                        color=NOT_OK if math.isnan(v) else "black" if light else "white",
                        fontweight="bold" if math.isnan(v) else "normal")
        ax.set_xticks(range(len(cols)), xl if xl else [f"{c:g}" for c in cols], rotation=45)
        ax.set_yticks(range(len(lines)), yl if yl else [f"{c:g}" for c in lines])
    else:
        ok = [(xv, yv, value(r[m])) for xv, yv, r in zip(xs, ys, rows) if r["status"] == "ok" and value(r[m])
              is not None]
        image = ax.scatter([p[0] for p in ok], [p[1] for p in ok], c=[p[2] for p in ok], s=90, marker="s",
                           cmap="viridis_r" if not sweep.args.maximise else "viridis")
        bad = [(xv, yv) for xv, yv, r in zip(xs, ys, rows) if not (r["status"] == "ok" and value(r[m]) is not None)]
        if bad:
            ax.plot([p[0] for p in bad], [p[1] for p in bad], "x", color=NOT_OK, ms=9, mew=2, label="did not finish")
            ax.legend(fontsize=8)
        if a.log:
            ax.set_xscale("log")
        if b.log:
            ax.set_yscale("log")
    bar = fig.colorbar(image, ax=ax, label=m)
    bar.formatter.set_useOffset(False)
    bar.update_ticks()
    ax.set_xlabel(a.name)
    ax.set_ylabel(b.name)
    ax.set_title(title(sweep), fontsize=10)
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)


def parallel(sweep, rows, path):
    """Every trial a line through its settings and its measure, each axis
    scaled to its own range; the best trials drawn last, on top."""
    names = [x.name for x in sweep.axes] + [sweep.primary]
    columns = []
    for name in names[:-1]:
        vs, labels = axis_values(rows, name)
        columns.append((vs, labels))
    measure = [value(r[sweep.primary]) if r["status"] == "ok" else None for r in rows]
    columns.append((measure, None))
    scaled = []
    for vs, _ in columns:
        present = [v for v in vs if v is not None]
        lo, hi = (min(present), max(present)) if present else (0.0, 1.0)
        span = hi - lo or 1.0
        scaled.append([None if v is None else (v - lo) / span for v in vs])
    fig, ax = plt.subplots(figsize=(max(7, 2.2 * len(names)), 5.5))
    present = [v for v in measure if v is not None]
    lo, hi = (min(present), max(present)) if present else (0.0, 1.0)
    cmap = plt.get_cmap("viridis_r" if not sweep.args.maximise else "viridis")
    order = sorted(range(len(rows)), key=lambda i: (measure[i] is not None, -(measure[i] or 0)
                                                    if not sweep.args.maximise else (measure[i] or 0)))
    for i in order:
        ys = [s[i] for s in scaled]
        if measure[i] is None:
            ax.plot(range(len(names) - 1), ys[:-1], color=NOT_OK, lw=1, ls="--", alpha=0.6)
            ax.plot([len(names) - 1], [1.05], "x", color=NOT_OK, ms=8, mew=2, clip_on=False)
        else:
            ax.plot(range(len(names)), ys, color=cmap((measure[i] - lo) / ((hi - lo) or 1.0)), lw=1.3, alpha=0.8)
    for k, (vs, labels) in enumerate(columns):
        ax.axvline(k, color="black", lw=0.8)
        present_k = [v for v in vs if v is not None]
        if present_k:
            low, high = min(present_k), max(present_k)
            ax.text(k, -0.06, labels[int(low)] if labels else f"{low:.4g}", ha="center", va="top", fontsize=8)
            ax.text(k, 1.06, labels[int(high)] if labels else f"{high:.4g}", ha="center", va="bottom", fontsize=8)
    ax.set_xticks(range(len(names)), names, rotation=15, fontsize=8)
    ax.set_yticks([])
    ax.set_ylim(-0.15, 1.15)
    ax.set_title(title(sweep) + ("; dashed: did not finish" if None in measure else ""), fontsize=10)
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)


def optimisation(sweep, rows, study, path):
    """The optimiser's trials in order with the best so far, and how much
    each setting mattered to the measure (Optuna's fANOVA)."""
    import optuna
    m = sweep.primary
    lowest = not sweep.args.maximise
    fig, (left, right) = plt.subplots(1, 2, figsize=(12, 4.8), gridspec_kw={"width_ratios": [3, 2]})
    points = [(int(r["trial"]), value(r[m])) for r in rows if r["status"] == "ok" and value(r[m]) is not None]
    best, so_far = None, []
    for t, v in points:
        best = v if best is None or (v < best if lowest else v > best) else best
        so_far.append((t, best))
    left.plot([p[0] for p in points], [p[1] for p in points], "o", color="#7f8c8d", ms=4, label="trial")
    if so_far:
        left.step([p[0] for p in so_far], [p[1] for p in so_far], where="post", color="#2c6fbb", lw=2,
                  label="best so far")
    bad = [int(r["trial"]) for r in rows if not (r["status"] == "ok" and value(r[m]) is not None)]
    if bad:
        top = max((p[1] for p in points), default=1.0) if lowest else min((p[1] for p in points), default=1.0)
        left.plot(bad, [top] * len(bad), "x", color=NOT_OK, ms=8, mew=2, label="did not finish")
    left.set_xlabel("trial")
    left.set_ylabel(m)
    left.grid(alpha=0.3)
    left.legend(fontsize=8)
    left.set_title(title(sweep), fontsize=10)
    names, shares = [], []
    try:
        evaluator = optuna.importance.FanovaImportanceEvaluator(seed=sweep.args.seed)
        importance = optuna.importance.get_param_importances(study, evaluator=evaluator)
        names, shares = list(importance), list(importance.values())
    except (ValueError, RuntimeError, ImportError) as e:
        right.text(0.5, 0.5, f"no importances: {e}", ha="center", va="center", wrap=True, fontsize=8)
    if names:
        right.barh(names[::-1], shares[::-1], color="#2c6fbb")
        right.set_xlim(0, 1)
        right.set_xlabel(f"share of {m}'s variance (fANOVA)")
        right.tick_params(axis="y", labelsize=8)
    right.set_title("which settings mattered", fontsize=10)
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)
    return dict(zip(names, shares))


def draw(sweep, rows, study):
    """Draws what fits the sweep into its folder; returns the files."""
    if not rows:
        return []
    out = []
    path = os.path.join(sweep.out, "sweep.png")
    if len(sweep.axes) == 1:
        one_setting(sweep, rows, path)
    elif len(sweep.axes) == 2:
        two_settings(sweep, rows, path)
    else:
        parallel(sweep, rows, path)
    out.append(path)
    if study is not None:
        path = os.path.join(sweep.out, "optimisation.png")
        sweep.importance = optimisation(sweep, rows, study, path)
        out.append(path)
    return out
