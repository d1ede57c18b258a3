"""The figure morvo-net draws from measurements, drawn by plain matplotlib
(no stereonet package) for the benchmark's comparison.

    matplotlib_figure.py lines|planes CSV OUTPUT [collection|plot]

Lines are drawn by one scatter. Planes are drawn by one LineCollection
(the default) or by one plot whose polylines are kept apart by gaps: the
first is the faster to PNG, the second to SVG, so the benchmark takes the
faster of the two for each format.

Reads trend/plunge (lines) or dip direction/dip (planes) rows, projects
them onto an equal-angle net of the screen picture's size (680 x 680
pixels, radius 300), then times only the drawing and the writing of OUTPUT
(its format from the extension) and prints that time in seconds.
"""
import sys
import time

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.collections import LineCollection  # noqa: E402
import numpy as np  # noqa: E402

RADIUS = 300.0
CENTRE = 340.0


def project(east, north, down):
    k = RADIUS / (1.0 + down)
    return CENTRE + east * k, CENTRE - north * k


def line_vectors(trend, plunge):
    t, p = np.radians(trend), np.radians(plunge)
    return np.cos(p) * np.sin(t), np.cos(p) * np.cos(t), np.sin(p)


def great_circles(dip_direction, dip):
    """The planes' polylines, as an array of (plane, vertex, x or y)."""
    d, a = np.radians(dip_direction), np.radians(dip)
    strike = np.stack([np.sin(d - np.pi / 2), np.cos(d - np.pi / 2), np.zeros_like(d)], axis=1)
    down = np.stack([np.cos(a) * np.sin(d), np.cos(a) * np.cos(d), np.sin(a)], axis=1)
    s = np.linspace(0, np.pi, 181)
    v = np.cos(s)[None, :, None] * strike[:, None, :] + np.sin(s)[None, :, None] * down[:, None, :]
    x, y = project(v[..., 0], v[..., 1], np.maximum(v[..., 2], 0))
    return np.stack([x, y], axis=2)


def main():
    kind, source, output = sys.argv[1:4]
    form = sys.argv[4] if len(sys.argv) > 4 else "collection"
    rows = np.loadtxt(source, delimiter=",", skiprows=1, ndmin=2)
    if kind == "lines":
        x, y = project(*line_vectors(rows[:, 0], rows[:, 1]))
    else:
        polylines = great_circles(rows[:, 0], rows[:, 1])
        if form == "plot":
            gap = np.full((len(polylines), 1), np.nan)
            x = np.hstack([polylines[..., 0], gap]).ravel()
            y = np.hstack([polylines[..., 1], gap]).ravel()

    start = time.perf_counter()
    fig = plt.figure(figsize=(680 / 96, 680 / 96), dpi=96)
    ax = fig.add_axes([0, 0, 1, 1])
    ax.set_xlim(0, 680)
    ax.set_ylim(680, 0)
    ax.axis("off")
    if kind == "lines":
        ax.scatter(x, y, s=36, marker="o", c="black")
    else:
        if form == "collection":
            ax.add_collection(LineCollection(polylines, colors="black", linewidths=1))
        else:
            ax.plot(x, y, color="black", linewidth=1)
    fig.savefig(output, dpi=96)
    plt.close(fig)
    print(f"{time.perf_counter() - start:.6f}")


if __name__ == "__main__":
    main()
