#!/usr/bin/env python3
"""The statistics layer against numpy, on the data files beside this one.

    check_statistics.py PROBE

Runs the statistics probe and reckons every figure again with numpy by
its textbook route: the density of each written grid node by a plain
vectorised count around the node's direction, which comes from the
node's position through the projections' trigonometric forms; the
orientation tensor's eigenvalues and eigenvectors by numpy.linalg.eigh;
Fisher's figures from the resultant of the lines as axes.
"""

import json
import math
import pathlib
import subprocess
import sys

import numpy as np

HERE = pathlib.Path(__file__).resolve().parent
PROBE = sys.argv[1]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def rows(path):
    out = []
    for line in (HERE / path).read_text().splitlines():
        if line and not line.startswith("#"):
            a, b = line.split()
            out.append((float(a), float(b)))
    return out


def unit(trend, plunge):
    t, p = np.radians(trend), np.radians(plunge)
    return np.array([np.cos(p) * np.sin(t), np.cos(p) * np.cos(t), np.sin(p)])


def data(kind, path):
    if kind == "planes":
        return np.array([unit(dd + 180.0, 90.0 - dip) for dd, dip in rows(path)])
    return np.array([unit(t, p) for t, p in rows(path)])


def trend_plunge(v):
    if v[2] < 0:
        v = -v
    return math.degrees(math.atan2(v[0], v[1])) % 360.0, math.degrees(math.atan2(v[2], math.hypot(v[0], v[1])))


def axial_angle(a, b):
    return math.degrees(math.acos(min(1.0, abs(float(np.dot(unit(*a), unit(*b)))))))


def probe(*args):
    return subprocess.run([PROBE, *args], check=True, capture_output=True, text=True).stdout


# The density grid.
for method in ("schmidt", "kamb"):
    for projection in ("equal-angle", "equal-area"):
        for kind, path in (("lines", "lineations.txt"), ("planes", "bedding.txt")):
            what = f"{method} {projection} {kind}"
            v = data(kind, path)
            n = len(v)
            size, cx, cy, radius, scale = 31, 340.0, 260.0, 8.0, 117.66
            text = probe("density", method, projection, str(size), str(cx), str(cy), str(radius), str(scale),
                         kind, str(HERE / path))
            lines = text.splitlines()
            check(lines[0] == "x,y,trend,plunge,density", f"{what}: header {lines[0]!r}")
            if method == "schmidt":
                cos_phi, per_count = 1 - 0.01, 100.0 / n
            else:
                a = 9.0 / (n + 9.0)
                cos_phi, per_count = 1 - a, 1.0 / math.sqrt(n * a * (1 - a))
            expected_nodes = {(i, j) for i in range(size) for j in range(size)
                              if (2 * i - size + 1) ** 2 + (2 * j - size + 1) ** 2 <= (size - 1) ** 2}
            seen = set()
            for line in lines[1:]:
                x, y, trend, plunge, density = map(float, line.split(","))
                u, w = (x - cx) / (radius * scale), (y - cy) / (radius * scale)
                node = (round((u + 1) * (size - 1) / 2), round((w + 1) * (size - 1) / 2))
                seen.add(node)
                check(abs(u - (2 * node[0] / (size - 1) - 1)) < 1e-12 and abs(w - (2 * node[1] / (size - 1) - 1)) < 1e-12,
                      f"{what}: ({x}, {y}) is no node")
                rho = math.hypot(u, w)
                from_vertical = 2 * math.atan(rho) if projection == "equal-angle" else 2 * math.asin(min(1.0, rho / math.sqrt(2)))
                exp_plunge = 90.0 - math.degrees(from_vertical)
                check(abs(plunge - exp_plunge) < 0.01, f"{what}: plunge {plunge} at ({u}, {w}), not {exp_plunge}")
                if rho > 1e-9 and exp_plunge < 89.99:
                    exp_trend = math.degrees(math.atan2(u, -w)) % 360.0
                    diff = abs((trend - exp_trend + 180.0) % 360.0 - 180.0)
                    # A horizontal axis may be named by either end.
                    if abs(exp_plunge) < 1e-9:
                        diff = min(diff, abs(diff - 180.0))
                    check(diff < 0.01, f"{what}: trend {trend} at ({u}, {w}), not {exp_trend}")
                axis = unit(trend, plunge)
                count = int(np.count_nonzero(np.abs(v @ axis) >= cos_phi))
                check(abs(density - count * per_count) <= 1e-9, f"{what}: density {density} at ({u}, {w}), not {count * per_count}")
            check(seen == expected_nodes, f"{what}: {len(seen)} nodes written, {len(expected_nodes)} within the circle")

# The statistics.
sets = [("lines", "lineations", "lineations.txt"), ("planes", "bedding", "bedding.txt"),
        ("lines", "axes", "horizontal_lineations.txt")]
report = json.loads(probe("stats", *[part for s in sets for part in (s[0], s[1], str(HERE / s[2]))]))
for (kind, name, path), got in zip(sets, report["datasets"]):
    v = data(kind, path)
    n = len(v)
    check(got["name"] == name and got["kind"] == kind and got["n"] == n, f"{name}: header {got}")
    values, vectors = np.linalg.eigh(v.T @ v / n)
    order = np.argsort(values)[::-1]
    values, vectors = values[order], vectors[:, order]
    for k in range(3):
        check(abs(got["eigenvalues"][k] - values[k]) < 1e-9, f"{name}: S{k + 1} {got['eigenvalues'][k]}, not {values[k]}")
        check(axial_angle(got["eigenvectors"][k], trend_plunge(vectors[:, k])) < 0.01,
              f"{name}: eigenvector {k + 1} {got['eigenvectors'][k]}, not {trend_plunge(vectors[:, k])}")
        check(got["eigenvectors"][k][1] >= 0, f"{name}: eigenvector {k + 1} points up")
    k_value = math.log(values[0] / values[1]) / math.log(values[1] / values[2])
    c_value = math.log(values[0] / values[2])
    check(abs(got["K"] - k_value) < 1e-9 * max(1, k_value), f"{name}: K {got['K']}, not {k_value}")
    check(abs(got["C"] - c_value) < 1e-9, f"{name}: C {got['C']}, not {c_value}")
    # Lines, and planes' poles, are axes: the mean is the resultant of the
    # axes each taken by the end on its side.
    mean = unit(*got["mean"])
    sides = np.where(v @ mean < 0, -1.0, 1.0)
    resultant = (v * sides[:, None]).sum(axis=0)
    r = float(np.linalg.norm(resultant))
    check(axial_angle(got["mean"], trend_plunge(resultant)) < 0.01, f"{name}: mean {got['mean']}")
    check(abs(got["R"] - r) < 1e-9, f"{name}: R {got['R']}, not {r}")
    kappa = (n - 1) / (n - r)
    check(abs(got["kappa"] - kappa) < 1e-9 * kappa, f"{name}: kappa {got['kappa']}, not {kappa}")
    cosine = 1 - (n - r) / r * ((1 / 0.05) ** (1 / (n - 1)) - 1)
    alpha = math.degrees(math.acos(cosine)) if -1 <= cosine <= 1 else None
    check((alpha is None and got["alpha95"] is None)
          or (alpha is not None and got["alpha95"] is not None and abs(got["alpha95"] - alpha) < 1e-9),
          f"{name}: alpha95 {got['alpha95']}, not {alpha}")
    if kind == "lines":
        # Clustered, no single line's turning can lengthen the resultant,
        # and the mean lies near the principal axis S1.
        check(all(np.linalg.norm(resultant - 2 * sides[i] * v[i]) <= r + 1e-9 for i in range(n)),
              f"{name}: turning one line lengthens the resultant")
        check(axial_angle(got["mean"], trend_plunge(vectors[:, 0])) < 10, f"{name}: mean {got['mean']} far from S1")
        check(alpha is not None, f"{name}: no alpha95")
        check(got["fold_axis"] is None, f"{name}: a fold axis for lines")
    else:
        check(axial_angle(got["fold_axis"], trend_plunge(vectors[:, 2])) < 0.01, f"{name}: fold axis {got['fold_axis']}")

for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)
