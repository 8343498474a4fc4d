"""A track's OBJ file as the telemetry tools draw it: the surface seen from
above and the racing line."""

import math

# Objects of a track file that are no surface.
NAMED = ("spawn", "line")


def read_track(path):
    """The surface's triangles seen from above and the racing line, from the
    track's OBJ file (which brantel-sim has read already; an element naming
    no vertex is skipped here). Raises ValueError as "LINE: why" for what
    cannot be drawn: a number that is not one, a vertex beyond a float."""
    vertices, triangles, line = [], [], []
    name = ""
    with open(path, encoding="utf-8", errors="replace") as text:
        for number, raw in enumerate(text, start=1):
            words = raw.split("#", 1)[0].split()
            if not words:
                continue
            try:
                if words[0] in ("o", "g"):
                    name = words[1] if len(words) > 1 else ""
                elif words[0] == "v" and len(words) >= 4:
                    vertex = tuple(float(w) for w in words[1:4])
                    if not all(math.isfinite(c) for c in vertex):
                        raise ValueError("a vertex that is not finite")
                    vertices.append(vertex)
                elif words[0] in ("f", "l"):
                    refs = []
                    for word in words[1:]:
                        index = int(word.split("/")[0])
                        refs.append(index - 1 if index > 0 else len(vertices) + index)
                    if any(not 0 <= r < len(vertices) for r in refs):
                        continue
                    if words[0] == "l" and name == "line":
                        points = [vertices[r] for r in refs]
                        line.extend(points if not line else points[1:])
                    elif words[0] == "f" and name not in NAMED and not name.startswith("gate_"):
                        triangles.append([vertices[r][:2] for r in refs])
            except ValueError as error:
                raise ValueError(f"{number}: {error}") from None
    return triangles, line
