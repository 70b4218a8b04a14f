#!/usr/bin/env python3
"""Counts the vertices and triangles of mesh files independently of the
program's readers: OBJ, OFF, PLY (text and binary), STL (text and binary),
glTF 2.0 (.gltf with embedded or external buffers, .glb) and COLLADA.

Prints "FILE vertices V triangles T" for each file, or "FILE unreadable".
Polygons of n corners count n - 2 triangles; points and lines count none;
the vertices of STL are its distinct positions, of COLLADA the distinct
positions its corners use (for each use of a geometry), of the other formats
the vertices the file stores (for glTF, of every mesh use)."""

import base64
import json
import os
import re
import struct
import sys
import xml.etree.ElementTree as ET


def obj_counts(data):
    vertices = triangles = 0
    for line in data.decode("latin-1").splitlines():
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        if words[0] == "v":
            vertices += 1
        elif words[0] == "f":
            triangles += max(0, len(words) - 3)
    return vertices, triangles


def off_counts(data):
    lines = [l.split("#", 1)[0].split() for l in data.decode("latin-1").splitlines()]
    words = [w for l in lines if l for w in [l]]
    head = words[0]
    if head[0].endswith("OFF"):
        head = head[1:] or words[1]
        rest = words[1:] if words[0][1:] else words[2:]
    else:
        rest = words[1:]
    v, f = int(head[0]), int(head[1])
    faces = rest[v:v + f]
    return v, sum(max(0, int(face[0]) - 2) for face in faces)


PLY_TYPES = {"char": "b", "int8": "b", "uchar": "B", "uint8": "B", "short": "h", "int16": "h",
             "ushort": "H", "uint16": "H", "int": "i", "int32": "i", "uint": "I", "uint32": "I",
             "float": "f", "float32": "f", "double": "d", "float64": "d"}


def ply_counts(data):
    end = data.index(b"end_header")
    header = data[:end].decode("latin-1").split("\n")
    body = data[end + len("end_header"):]
    body = body[body.index(b"\n") + 1:]
    form = None
    elements = []
    for line in header:
        w = line.split()
        if not w:
            continue
        if w[0] == "format":
            form = w[1]
        elif w[0] == "element":
            elements.append((w[1], int(w[2]), []))
        elif w[0] == "property":
            elements[-1][2].append(w[1:])
    vertices = triangles = 0
    if form == "ascii":
        tokens = body.split()
        at = 0
        for name, count, props in elements:
            for _ in range(count):
                for p in props:
                    if p[0] == "list":
                        n = int(tokens[at]); at += 1
                        if name == "face" and p[-1] in ("vertex_indices", "vertex_index"):
                            triangles += max(0, n - 2)
                        at += n
                    else:
                        at += 1
            if name == "vertex":
                vertices = count
        return vertices, triangles
    order = "<" if form == "binary_little_endian" else ">"
    at = 0
    for name, count, props in elements:
        if name == "vertex":
            vertices = count
        for _ in range(count):
            for p in props:
                if p[0] == "list":
                    (n,) = struct.unpack_from(order + PLY_TYPES[p[1]], body, at)
                    at += struct.calcsize(PLY_TYPES[p[1]]) + n * struct.calcsize(PLY_TYPES[p[2]])
                    if name == "face" and p[-1] in ("vertex_indices", "vertex_index"):
                        triangles += max(0, n - 2)
                else:
                    at += struct.calcsize(PLY_TYPES[p[0]])
    return vertices, triangles


def stl_counts(data):
    if len(data) >= 84:
        (n,) = struct.unpack_from("<I", data, 80)
        if 84 + 50 * n == len(data):
            positions = set()
            for t in range(n):
                for k in range(3):
                    p = struct.unpack_from("<3f", data, 84 + 50 * t + 12 + 12 * k)
                    positions.add(tuple(x + 0.0 for x in p))
            return len(positions), n
    text = data.decode("latin-1")
    corners = re.findall(r"vertex\s+(\S+)\s+(\S+)\s+(\S+)", text)
    positions = {tuple(struct.unpack("<3f", struct.pack("<3f", *map(float, c)))) for c in corners}
    return len({tuple(x + 0.0 for x in p) for p in positions}), len(corners) // 3


def gltf_counts(doc):
    accessors = doc.get("accessors", [])
    meshes = doc.get("meshes", [])
    nodes = doc.get("nodes", [])
    scenes = doc.get("scenes", [])
    if scenes:
        roots = scenes[doc.get("scene", 0)].get("nodes", [])
    else:
        children = {c for n in nodes for c in n.get("children", [])}
        roots = [i for i in range(len(nodes)) if i not in children]
    vertices = triangles = 0
    stack = [(r, ()) for r in roots]
    while stack:
        index, path = stack.pop()
        if index in path:
            raise ValueError("recursive nodes")
        node = nodes[index]
        stack.extend((c, path + (index,)) for c in node.get("children", []))
        if "mesh" not in node:
            continue
        for prim in meshes[node["mesh"]]["primitives"]:
            mode = prim.get("mode", 4)
            count = accessors[prim["indices"]]["count"] if "indices" in prim else \
                accessors[prim["attributes"]["POSITION"]]["count"]
            tris = count // 3 if mode == 4 else max(0, count - 2) if mode in (5, 6) else 0
            if tris:
                triangles += tris
                vertices += accessors[prim["attributes"]["POSITION"]]["count"]
    return vertices, triangles


def glb_counts(data):
    (length,) = struct.unpack_from("<I", data, 12)
    return gltf_counts(json.loads(data[20:20 + length]))


def dae_positions(mesh, ns):
    """The position of each index of a mesh's VERTEX input, as f32 triples."""
    sources = {"#" + src.get("id"): src for src in mesh.findall(ns + "source")}
    vertices = mesh.find(ns + "vertices")
    url = next(i.get("source") for i in vertices.findall(ns + "input")
               if i.get("semantic") == "POSITION")
    numbers = [float(w) for w in sources[url].find(ns + "float_array").text.split()]
    return [struct.unpack("<3f", struct.pack("<3f", *numbers[k:k + 3]))
            for k in range(0, len(numbers) - 2, 3)]


def dae_primitive_counts(prim, kind, ns, positions, used):
    """Triangles of one primitive; adds the positions its corners use."""
    inputs = prim.findall(ns + "input")
    stride = max(int(i.get("offset", "0")) for i in inputs) + 1
    at = next(int(i.get("offset", "0")) for i in inputs if i.get("semantic") == "VERTEX")
    lists = [p.text.split() for p in prim.findall(ns + "p") if p.text]
    if kind == "polylist":
        vcount = prim.find(ns + "vcount")
        sizes = [int(n) for n in vcount.text.split()] if vcount is not None else []
        lists = [[w for l in lists for w in l]]
    triangles = 0
    for words in lists:
        corners = [int(words[k + at]) for k in range(0, len(words) - stride + 1, stride)]
        if kind == "triangles":
            triangles += len(corners) // 3
        elif kind == "polylist":
            triangles += sum(max(0, n - 2) for n in sizes)
        else:
            triangles += max(0, len(corners) - 2)
        used.update(tuple(x + 0.0 for x in positions[c]) for c in corners)
    return triangles


def dae_counts(data):
    root = ET.fromstring(data)
    ns = root.tag[:root.tag.index("}") + 1] if root.tag.startswith("{") else ""
    geometries = {}
    for geometry in root.iter(ns + "geometry"):
        triangles, used = 0, set()
        for mesh in geometry.iter(ns + "mesh"):
            positions = dae_positions(mesh, ns)
            for kind in ("triangles", "polylist", "polygons", "trifans", "tristrips"):
                for prim in mesh.iter(ns + kind):
                    triangles += dae_primitive_counts(prim, kind, ns, positions, used)
        geometries["#" + geometry.get("id", "")] = (len(used) if triangles else 0, triangles)
    for controller in root.iter(ns + "controller"):
        skin = controller.find(ns + "skin")
        if skin is not None and skin.get("source") in geometries:
            geometries["#" + controller.get("id", "")] = geometries[skin.get("source")]
    by_id = {"#" + n.get("id"): n for n in root.iter(ns + "node") if n.get("id")}
    scenes = {"#" + v.get("id"): v for v in root.iter(ns + "visual_scene")}
    chosen = root.find(ns + "scene/" + ns + "instance_visual_scene")
    scene = scenes.get(chosen.get("url")) if chosen is not None else None
    totals = [0, 0]

    def walk(node, path):
        for item in node:
            if item.tag in (ns + "instance_geometry", ns + "instance_controller"):
                v, t = geometries.get(item.get("url"), (0, 0))
                totals[0] += v
                totals[1] += t
            elif item.tag == ns + "instance_node" and item.get("url") in by_id:
                if item.get("url") in path:
                    raise ValueError("recursive nodes")
                walk(by_id[item.get("url")], path + (item.get("url"),))
            elif item.tag == ns + "node":
                walk(item, path)

    if scene is not None:
        walk(scene, ())
    return totals[0], totals[1]


def counts_of(path):
    with open(path, "rb") as f:
        data = f.read()
    ext = os.path.splitext(path)[1].lower()
    if ext == ".obj":
        return obj_counts(data)
    if ext == ".off":
        return off_counts(data)
    if ext == ".ply":
        return ply_counts(data)
    if ext == ".stl":
        return stl_counts(data)
    if ext == ".glb":
        return glb_counts(data)
    if ext == ".gltf":
        return gltf_counts(json.loads(data))
    if ext == ".dae":
        return dae_counts(data)
    raise ValueError("unknown format")


def main():
    for path in sys.argv[1:]:
        try:
            v, t = counts_of(path)
            print(f"{path} vertices {v} triangles {t}")
        except Exception:
            print(f"{path} unreadable")


if __name__ == "__main__":
    main()
