#!/usr/bin/env python3
"""Writes assets/scenes/RenderDemo.json: the sample table built from render
components (MeshRenderer, Light, Camera, SpriteRenderer, TrailRenderer)."""
import json
import math
import sys

HW, HL, BALL = 2.6, 5.3, 0.135


def euler_towards(d):
    """Euler degrees [x, y, 0] turning +Z towards direction d."""
    x, y, z = d
    n = math.sqrt(x * x + y * y + z * z)
    x, y, z = x / n, y / n, z / n
    return [round(math.degrees(math.asin(-y)), 3), round(math.degrees(math.atan2(x, z)), 3), 0]


def r(v):
    return [round(c, 4) for c in v]


def mesh(shape, **fields):
    c = {"type": "MeshRenderer", "shape": shape}
    c.update(fields)
    return c


CHROME = {"color": [0.92, 0.92, 0.95], "metallic": 1, "roughness": 0.1}
STEEL = {"color": [0.8, 0.8, 0.82], "metallic": 1, "roughness": 0.22}
WOOD = {"color": [0.22, 0.06, 0.03], "roughness": 0.35}
WHITE = {"color": [0.85, 0.85, 0.82], "roughness": 0.25}
RED_RUBBER = {"color": [0.55, 0.04, 0.03], "roughness": 0.6}
BLACK_RUBBER = {"color": [0.03, 0.03, 0.03], "roughness": 0.7}
YELLOW = {"color": [0.9, 0.65, 0.08], "roughness": 0.3}

objects = []
table = {"name": "Table", "rotation": [-6.5, 0, 0], "children": []}
kids = table["children"]


def add(name, position, components, rotation=None, scale=None, children=None, **extra):
    o = {"name": name, "position": r(position)}
    if rotation:
        o["rotation"] = r(rotation)
    if scale:
        o["scale"] = r(scale)
    o["components"] = components
    if children:
        o["children"] = children
    o.update(extra)
    kids.append(o)
    return o


# Playfield in 4 x 8 tiles, each showing its part of the art.
TX, TZ = 4, 8
w, l = 2 * HW / TX, 2 * HL / TZ
for i in range(TX):
    for j in range(TZ):
        add(f"Field_{i}_{j}", [-HW + w * (i + 0.5), 0, -HL + l * (j + 0.5)],
            [mesh("plane", size=r([w, 0, l]), texture="textures/playfield.png", roughness=0.32, reflection=0.6,
                  textureScale=[1 / TX, 1 / TZ], textureOffset=[i / TX, j / TZ], castShadows=False)])

# Cabinet walls, apron, plunger lane.
add("WallLeft", [-HW - 0.12, 0.25, 0], [mesh("box", size=[0.24, 0.7, 2 * HL + 0.24], **WOOD)])
add("WallRight", [HW + 0.12, 0.25, 0], [mesh("box", size=[0.24, 0.7, 2 * HL + 0.24], **WOOD)])
add("WallTop", [0, 0.25, HL + 0.12], [mesh("box", size=[2 * HW + 0.48, 0.7, 0.24], **WOOD)])
add("Apron", [0, 0.12, -HL + 0.25], [mesh("box", size=[2 * HW, 0.24, 0.5], **STEEL)])
add("PlungerLane", [2.15, 0.2, -1.2], [mesh("box", size=[0.08, 0.4, 6.4], **WHITE)])

# The top arc: a plastic wall with a chrome rail on top.
arc = [[-math.cos(math.pi * i / 40) * (HW - 0.08), 0, 2.7 + math.sin(math.pi * i / 40) * 2.55] for i in range(41)]
add("ArcWall", [0, 0.5, 0], [mesh("ramp", path=[r(p) for p in arc], width=0.12, thickness=0.5, wallHeight=0, **WHITE)])
add("ArcRail", [0, 0.56, 0], [mesh("rail", path=[r(p) for p in arc], radius=0.035, segments=10, **CHROME)])

# Flippers, slingshots and inlane guides.
for side, name in ((-1, "Left"), (1, "Right")):
    pivot = [side * 0.98, 0, -4.05]
    yaw = 28 if side < 0 else 180 - 28
    dx, dz = math.cos(math.radians(yaw)), -math.sin(math.radians(yaw))
    centre = [pivot[0] + dx * 0.42, 0.08, pivot[2] + dz * 0.42]
    add(f"Flipper{name}", centre, [mesh("capsule", radius=0.1, height=0.95, **WHITE)],
        rotation=[0, yaw, 90], children=[
            {"name": "Rubber", "components": [mesh("capsule", radius=0.11, height=0.97, **RED_RUBBER)],
             "scale": [1, 1, 0.45]}])
    add(f"FlipperPivot{name}", [pivot[0], 0.19, pivot[2]], [mesh("cylinder", radius=0.04, height=0.38, **CHROME)])
    add(f"Sling{name}", [side * 1.45, 0.16, -2.3], [mesh("wedge", size=[0.5, 0.32, 1.1], **WHITE)],
        rotation=[0, 180 + side * -20, 0])
    add(f"Inlane{name}", [side * 1.75, 0.12, -3.1], [mesh("capsule", radius=0.07, height=0.6, **STEEL)],
        rotation=[90, side * 33, 0])

# Top lane wedges.
for i in range(3):
    add(f"LaneGuide_{i}", [-0.9 + 0.9 * i, 0.12, 4.55], [mesh("wedge", size=[0.7, 0.25, 0.6], **YELLOW)])

# Posts with rubber rings.
posts = [[-1.55, 0, -0.6], [-0.95, 0, -3.05], [1.55, 0, -0.6], [0.95, 0, -3.05], [-1.0, 0, 4.2], [0.0, 0, 4.2],
         [1.0, 0, 4.2], [-2.2, 0, 1.4], [1.9, 0, 1.9], [-0.7, 0, 0.8], [0.7, 0, 0.8]]
for n, p in enumerate(posts):
    add(f"Post_{n}", [p[0], 0.19, p[2]], [mesh("cylinder", radius=0.05, height=0.38, segments=20, **CHROME)],
        children=[{"name": "Rubber", "position": [0, -0.03, 0],
                   "components": [mesh("cylinder", radius=0.095, height=0.07, segments=24, **BLACK_RUBBER)]}])

# Pop bumpers with glowing caps and their own lights.
for n, b in enumerate([[-0.75, 0, 2.6], [0.75, 0, 2.6], [0, 0, 1.75]]):
    add(f"Bumper_{n}", b, [], children=[
        {"name": "Base", "position": [0, 0.04, 0], "components": [mesh("cylinder", radius=0.34, height=0.08, **BLACK_RUBBER)]},
        {"name": "Body", "position": [0, 0.23, 0], "components": [mesh("cylinder", radius=0.25, height=0.3, **WHITE)]},
        {"name": "Cap", "position": [0, 0.41, 0], "components": [
            mesh("cylinder", radius=0.31, height=0.07, color=[0.9, 0.15, 0.1], roughness=0.2,
                 emissionColor=[2.4, 0.35, 0.2])]},
        {"name": "Light", "position": [0, 0.6, 0], "components": [
            {"type": "Light", "lightType": "point", "color": [1, 0.45, 0.3], "intensity": 1.6, "range": 1.6}]}])

# Wire ramp rails and a clear plastic ramp.
ramp = [[-1.7 + 0.9 * math.sin(t * 2.2), 0.05 + 0.9 * math.sin(t * math.pi * 0.5), -0.6 + 4.6 * t]
        for t in (i / 30 for i in range(31))]
left, right = [], []
for i, p in enumerate(ramp):
    a, b = ramp[max(i - 1, 0)], ramp[min(i + 1, len(ramp) - 1)]
    tx, tz = b[0] - a[0], b[2] - a[2]
    n = math.hypot(tx, tz)
    sx, sz = tz / n, -tx / n
    left.append(r([p[0] - sx * 0.17, p[1] + 0.06, p[2] - sz * 0.17]))
    right.append(r([p[0] + sx * 0.17, p[1] + 0.06, p[2] + sz * 0.17]))
add("WireRampLeft", [0, 0, 0], [mesh("rail", path=left, radius=0.022, segments=8, **CHROME)])
add("WireRampRight", [0, 0, 0], [mesh("rail", path=right, radius=0.022, segments=8, **CHROME)])
plastic = [r([1.55 - 0.3 * t, 0.02 + 0.55 * t * t, 0.2 + 3.6 * t]) for t in (i / 24 for i in range(25))]
add("PlasticRamp", [0, 0, 0], [mesh("ramp", path=plastic, width=0.46, thickness=0.03, wallHeight=0.16,
                                    color=[0.2, 0.45, 0.95, 0.55], roughness=0.1, blend="alpha", doubleSided=True,
                                    castShadows=False)])

# Lamp inserts: coloured discs with a halo sprite, about half lit.
palette = [[1, 0.12, 0.08], [1, 0.75, 0.1], [0.15, 1, 0.25], [0.2, 0.45, 1], [1, 0.45, 0.05], [1, 1, 1]]
lamps = [[-0.8 + 0.4 * i, 0, -1.9] for i in range(5)]
lamps += [[-math.cos(math.pi * (0.15 + 0.7 * i / 6)) * 1.25, 0, -0.15 + math.sin(math.pi * (0.15 + 0.7 * i / 6)) * 0.55]
          for i in range(7)]
lamps += [[-0.9 + 0.9 * i, 0, 3.7] for i in range(3)]
lamps += [[-2.05, 0, -1.2 + 0.45 * i] for i in range(4)]
lamps += [[1.75, 0, -2.2 + 0.45 * i] for i in range(4)]
lamps += [[0, 0, -3.3], [-0.5, 0, 0.9], [0.5, 0, 0.9]]
for n, p in enumerate(lamps):
    c = palette[n % 6]
    lit = (n * 7 % 11) < 6
    insert = mesh("cylinder", radius=0.16, height=0.02, segments=32, castShadows=False, roughness=0.15,
                  color=r([c[0] * 0.35, c[1] * 0.35, c[2] * 0.35, 1]),
                  emissionColor=r([x * (5 if lit else 0.02) for x in c]))
    children = [{"name": "Halo", "position": [0, 0.013, 0], "rotation": [90, 0, 0], "active": lit, "components": [
        {"type": "SpriteRenderer", "texture": "textures/lamp_halo.png", "size": [0.75, 0.75], "blend": "additive",
         "color": r([x * 0.9 for x in c] + [1])}]}]
    if lit and n % 2 == 0:
        children.append({"name": "Light", "position": [0, 0.25, 0], "components": [
            {"type": "Light", "lightType": "point", "color": c, "intensity": 1.2, "range": 1.1}]})
    add(f"Lamp_{n}", [p[0], 0.012, p[2]], [insert], children=children, tag="Lamp")

# The ball with its trail.
add("Ball", [0.55, BALL, -1.2], [mesh("sphere", radius=BALL, segments=48, **CHROME),
                                 {"type": "TrailRenderer", "time": 0.35, "startWidth": 0.2, "endWidth": 0.02,
                                  "startColor": [0.6, 0.8, 1.6, 0.8], "endColor": [0.2, 0.3, 1.0, 0]}], tag="Ball")

# Backbox.
add("Backbox", [0, 1.25, HL + 0.42], [mesh("box", size=[3.5, 1.05, 0.2], **BLACK_RUBBER)], rotation=[-20, 0, 0])

# Lights: a key light with shadows and three spot floods.
add("KeyLight", [0, 6, 0], [{"type": "Light", "lightType": "directional", "color": [1, 0.95, 0.88],
                             "intensity": 1.1, "shadows": True, "shadowStrength": 0.85}],
    rotation=euler_towards([0.3, -1, 0.55]))
for n, (pos, aim) in enumerate([([-2.2, 4.2, -3.5], [0.6, 0, 1.5]), ([2.2, 4.2, -3.5], [-0.6, 0, 1.5]),
                                ([0, 4.8, 5.8], [0, 0, 0.5])]):
    add(f"Flood_{n}", pos, [{"type": "Light", "lightType": "spot",
                             "color": [0.7, 0.8, 1] if n == 2 else [1, 0.85, 0.7], "intensity": 1.0, "range": 14,
                             "spotAngle": 75, "shadows": n == 0, "shadowStrength": 0.6}],
        rotation=euler_towards([aim[i] - pos[i] for i in range(3)]))

cam_pos = [0, 5.6, -9.6]
objects.append({"name": "MainCamera", "tag": "MainCamera", "position": cam_pos,
                "rotation": euler_towards([0 - cam_pos[0], 0 - cam_pos[1], 0.4 - cam_pos[2]]),
                "components": [{"type": "Camera", "fieldOfView": 46, "nearClip": 0.5, "farClip": 60,
                                "backgroundColor": [0.01, 0.01, 0.015, 1]}]})
objects.append(table)

scene = {
    "comment": "Render demo: the sample table from render components. Written by tools/render_demo/make_render_demo_scene.py.",
    "settings": {"render": {"ambient": [0.03, 0.035, 0.05], "skyColor": [0.9, 0.85, 0.8],
                            "horizonColor": [0.12, 0.1, 0.09], "groundColor": [0.03, 0.08, 0.12],
                            "exposure": 1, "bloomThreshold": 1, "bloomIntensity": 1, "bloomRadius": 1}},
    "objects": objects,
}
out = sys.argv[1] if len(sys.argv) > 1 else "assets/scenes/RenderDemo.json"
with open(out, "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
