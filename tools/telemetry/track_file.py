"""A track's OBJ file as the telemetry tools draw it: the surface seen from
above and the racing line."""

# Objects of a track file that are no surface.
NAMED = ("spawn", "line")


def read_track(path):
    """The surface's triangles seen from above and the racing line, from the
    track's OBJ file (which brantel-sim has read already; an element naming
    no vertex is skipped here)."""
    vertices, triangles, line = [], [], []
    name = ""
    with open(path, encoding="utf-8", errors="replace") as text:
        for raw in text:
            words = raw.split("#", 1)[0].split()
            if not words:
                continue
            if words[0] in ("o", "g"):
                name = words[1] if len(words) > 1 else ""
            elif words[0] == "v" and len(words) >= 4:
                vertices.append(tuple(float(w) for w in words[1:4]))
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
    return triangles, line
