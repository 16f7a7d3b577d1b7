#!/usr/bin/env python3
"""Writes assets/scenes/Table_Nebula.json, the second table.

The table is laid out here in the table frame (1 unit = 10 cm, x to the
right, z up the playfield, y out of it, origin at the playfield centre) and
written as scene data: walls, rails, posts and guides from two end points,
the ramp's floor and walls as one triangle mesh that matches its drawn
strip, lamps on the inserts that tools/textures/nebula_art.cpp paints under
them (it reads their places from the scene file this script writes).

The lower playfield (flippers, slingshots, inlanes and outlanes) is Comet's,
whose numbers are tuned and explained in docs/tables.md; everything above
it is Nebula's own. Run from the repository root:

    python3 tools/tables/make_nebula_scene.py

then regenerate the playfield art (tools/textures/README.md).
"""
import json
import math
import os

# ---------------------------------------------------------------- dimensions
HW, HL = 2.8, 5.5            # half width and half length of the playfield
BALL = 0.135                 # ball radius
INCLINE = 6.5                # degrees, the playfield rises towards its far end
LANE_X = 2.605               # plunger lane centre
LANE_WALL_X = 2.38           # lane wall centre (0.06 thick)
CX = -0.225                  # centre of the play area left of the lane
FZ = -4.3                    # flipper pivots
ARCH_Z, ARCH_R = 2.7, 2.8    # the arch closing the top: centre z and radius
WALL_H = 0.3                 # height of guides, rails and rubbers
OUTER_H = 0.6                # height of the colliders of the cabinet's inner walls and the arch
SEEN_H = 0.3                 # the height they are drawn at (the part above is a clear guard under the glass)
GLASS_Y = 0.72               # centre of the glass (5 mm thick)

# Comet's lower playfield is placed by shifting its coordinates.
DX, DZ = CX - (-0.21), FZ - (-4.1)


def comet(x, z):
    return (x + DX, z + DZ)


def r4(v):
    return [round(float(c), 4) for c in v]


def rnd(v, n=4):
    return round(float(v), n)


# ---------------------------------------------------------------- materials
WOOD = {"texture": "textures/wood.png", "color": [0.78, 0.52, 0.33, 1], "roughness": 0.45, "textureScale": [1, 4]}
STEEL = {"texture": "textures/metal.png", "color": [0.95, 0.95, 0.97, 1], "metallic": 1, "roughness": 0.18}
RUBBER = {"color": [0.93, 0.93, 0.9, 1], "roughness": 0.7, "reflection": 0.2}
BLACK_RUBBER = {"color": [0.06, 0.06, 0.07, 1], "roughness": 0.75, "reflection": 0.2}


def mesh(shape, **fields):
    c = {"type": "MeshRenderer", "shape": shape}
    c.update(fields)
    return c


# ---------------------------------------------------------------- templates
WOOD_RAIL = {"texture": "textures/wood_rail.png", "color": [0.78, 0.52, 0.33, 1], "roughness": 0.45}


def hit_sound(clip):
    return [{"type": "AudioSource"}, {"type": "CollisionSound", "a_hit": clip, "volumMax": 0.35}]


TEMPLATES = {
    "Wall": {
        "name": "Wall",
        "components": [
            {"type": "BoxCollider", "size": [1, 1, 1], "friction": 0.1, "restitution": 0.45},
            mesh("box", size=[1, 1, 1], **WOOD_RAIL),
        ],
    },
    "Rail": {
        "name": "Rail",
        "components": [
            {"type": "BoxCollider", "size": [1, 1, 1], "friction": 0.05, "restitution": 0.3},
            mesh("box", size=[1, 1, 1], **STEEL),
        ] + hit_sound("sounds/rail_hit.wav"),
    },
    "Rubber": {
        "name": "Rubber",
        "components": [
            {"type": "BoxCollider", "size": [1, 1, 1], "friction": 0.4, "restitution": 0.75},
            mesh("box", size=[1, 1, 1], **RUBBER),
        ] + hit_sound("sounds/rubber_hit.wav"),
    },
    "Post": {
        "name": "Post",
        "components": [
            {"type": "CylinderCollider", "radius": 0.5, "height": 1, "direction": 1, "friction": 0.3, "restitution": 0.6},
            mesh("cylinder", radius=0.5, height=1, segments=20, **STEEL),
        ] + hit_sound("sounds/rail_hit.wav"),
    },
    # A pop bumper: its cap is a lamp with a light that a hit flashes, its
    # ring a toy that pulls down on a hit.
    "Bumper": {
        "name": "Bumper",
        "components": [
            {"type": "CylinderCollider", "radius": 0.27, "height": 0.3, "center": [0, 0.15, 0], "direction": 1,
             "friction": 0.2, "restitution": 0.5},
            {"type": "AudioSource"},
            {"type": "Bumper_js", "bumperForce": 12, "Points": 1000, "Sfx_Hit": "sounds/bumper_hit.wav",
             "obj_Led": "./Cap", "Toy": "./Ring", "AnimNum": 0},
        ],
        "children": [
            {"name": "Skirt", "position": [0, 0.035, 0],
             "components": [mesh("cylinder", radius=0.37, height=0.02, segments=40, color=[0.85, 0.9, 1.0, 1], roughness=0.25,
                                 reflection=0.5)]},
            {"name": "Body", "position": [0, 0.16, 0],
             "components": [mesh("cylinder", radius=0.2, height=0.24, segments=32, color=[0.92, 0.9, 0.85, 1], roughness=0.35)]},
            {"name": "Ring", "tag": "AnimatedObject",
             "components": [{"type": "Animator", "controller": "anim/comet_bumper.controller.json"}, {"type": "Toys"}],
             "children": [{"name": "Figure", "position": [0, 0.24, 0],
                           "components": [mesh("cylinder", radius=0.255, height=0.035, segments=40, **STEEL)]}]},
            {"name": "Cap", "position": [0, 0.3, 0],
             "components": [mesh("cylinder", radius=0.29, height=0.06, segments=40, color=[0.42, 0.1, 0.75, 1], roughness=0.12,
                                 reflection=0.7),
                            {"type": "ChangeSpriteRenderer", "Emission_On": [1.3, 0.45, 2.6, 1], "Emission_Off_": [0, 0, 0, 1],
                             "obj_Light": "./Light"},
                            {"type": "LedSwitchOff", "Timer": 0.15}]},
            {"name": "Cap_Star", "position": [0, 0.333, 0], "rotation": [90, 0, 0],
             "components": [{"type": "SpriteRenderer", "texture": "textures/bumper_cap.png", "size": [0.54, 0.54], "sortingOrder": 3}]},
            {"name": "Light", "position": [0, 0.55, 0],
             "components": [{"type": "Light", "lightType": "point", "color": [0.75, 0.45, 1.0], "intensity": 2.2, "range": 1.5}]},
        ],
    },
    # Lamps: an insert over the painted socket, dark plastic when off, lit by
    # its own material's emission (glowing through the bloom).
    "Lamp": {
        "name": "Lamp", "tag": "Lamp",
        "components": [mesh("plane", size=[0.3, 0, 0.3], texture="textures/insert_round_on.png", blend="alpha", roughness=0.25,
                            reflection=0.4, castShadows=False),
                       {"type": "ChangeSpriteRenderer"}],
    },
    "Arrow_Lamp": {
        "name": "Arrow_Lamp", "tag": "Lamp",
        "components": [mesh("plane", size=[0.42, 0, 0.42], texture="textures/insert_arrow_on.png", blend="alpha", roughness=0.25,
                            reflection=0.4, castShadows=False),
                       {"type": "ChangeSpriteRenderer"}],
    },
    # Targets: the object itself moves between local y 0.11 (up) and -0.25 (down).
    "Drop_Target": {
        "name": "Drop_Target",
        "components": [{"type": "BoxCollider", "size": [0.28, 0.22, 0.05], "friction": 0.2, "restitution": 0.4},
                       mesh("box", size=[0.28, 0.22, 0.05], color=[1.0, 0.55, 0.1, 1], roughness=0.35),
                       {"type": "AudioSource"},
                       {"type": "Target", "MinMagnitude": 2, "Points": 2500, "Sfx_Hit": "sounds/target_hit.wav",
                        "Sfx_ActivateDesactivate": "sounds/target_drop.wav"}],
        "children": [{"name": "Face", "position": [0, 0.02, -0.027], "rotation": [0, 180, 0],
                      "components": [{"type": "SpriteRenderer", "texture": "textures/insert_round_on.png", "size": [0.13, 0.13],
                                      "color": [0.1, 0.05, 0.2, 1]}]}],
    },
    "Standup_Target": {
        "name": "Standup_Target",
        "components": [{"type": "BoxCollider", "size": [0.28, 0.22, 0.05], "friction": 0.2, "restitution": 0.4},
                       mesh("box", size=[0.28, 0.22, 0.05], color=[0.95, 0.15, 0.55, 1], roughness=0.35),
                       {"type": "AudioSource"},
                       {"type": "Target", "MinMagnitude": 2, "Points": 5000, "b_Drop_Target": False,
                        "Sfx_Hit": "sounds/target_hit.wav"}],
        "children": [{"name": "Face", "position": [0, 0.02, -0.027], "rotation": [0, 180, 0],
                      "components": [{"type": "SpriteRenderer", "texture": "textures/insert_round_on.png", "size": [0.13, 0.13],
                                      "color": [0.2, 0.05, 0.12, 1]}]}],
    },
    "Rollover": {
        "name": "Rollover",
        "components": [{"type": "BoxCollider", "isTrigger": True, "size": [0.26, 0.12, 0.08], "center": [0, 0.06, 0]},
                       {"type": "AudioSource"},
                       {"type": "Rollovers", "Sfx_Hit": "sounds/rollover.wav"}],
        "children": [{"name": "Wire", "position": [0, 0.012, 0], "rotation": [90, 0, 90],
                      "components": [mesh("cylinder", radius=0.008, height=0.2, segments=8, **STEEL)]}],
    },
    "Ball": {
        "name": "Ball",
        "tag": "Ball",
        "layer": 14,
        "components": [
            {"type": "RigidBody", "mass": 0.08, "drag": 0.0, "angularDrag": 0.2, "continuous": True},
            {"type": "SphereCollider", "radius": BALL, "friction": 0.25, "restitution": 0.35},
            {"type": "AudioSource", "clip": "sounds/ball_roll.wav", "loop": True, "volume": 0.6},
            {"type": "Ball", "maxSpeed": 60, "Speed_To_Activate_Trail": 12, "min_Mag_roll_audio": 1.5, "Shake_Force": 3},
            mesh("sphere", radius=BALL, segments=48, color=[0.95, 0.95, 0.97, 1], metallic=1, roughness=0.07),
            {"type": "TrailRenderer", "time": 0.25, "startWidth": 0.2, "endWidth": 0.02,
             "startColor": [1.2, 0.6, 1.6, 0.7], "endColor": [0.3, 0.2, 1.0, 0], "emitting": False},
        ],
    },
}

# ---------------------------------------------------------------- the tree
table_children = []


def add(parent, obj):
    parent.append(obj)
    return obj


def group(name, parent=None):
    g = {"name": name, "children": []}
    (table_children if parent is None else parent["children"]).append(g)
    return g


def segment(name, a, b, template="Wall", height=WALL_H, thick=0.05, parent=None, extend=0.0):
    """A box from point a to point b (x, z) standing on the playfield."""
    ax, az = a
    bx, bz = b
    dx, dz = bx - ax, bz - az
    length = math.hypot(dx, dz) + extend
    yaw = math.degrees(math.atan2(dx, dz))
    o = {"template": template, "name": name, "position": r4([(ax + bx) / 2, height / 2, (az + bz) / 2]),
         "rotation": [0, rnd(yaw), 0], "scale": r4([thick, height, length])}
    (table_children if parent is None else parent["children"]).append(o)
    return o


def post(name, p, radius=0.05, height=WALL_H, parent=None, template="Post"):
    o = {"template": template, "name": name, "position": r4([p[0], height / 2, p[1]]),
         "scale": r4([2 * radius, height, 2 * radius])}
    (table_children if parent is None else parent["children"]).append(o)
    return o


def polyline(prefix, pts, parent, template="Wall", height=WALL_H, thick=0.05):
    for i in range(len(pts) - 1):
        segment(f"{prefix}_{i}", pts[i], pts[i + 1], template, height, thick, parent, extend=thick)


def arc_points(cx, cz, radius, a0, a1, n):
    return [(cx + radius * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cz + radius * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


# ---------------------------------------------------------------- playfield
playfield = group("Playfield")
playfield["components"] = [{"type": "BoxCollider", "size": [2 * HW, 0.1, 2 * HL], "center": [0, -0.05, 0],
                            "friction": 0.25, "restitution": 0.2}]
TX, TZ = 4, 8
tile_w, tile_l = 2 * HW / TX, 2 * HL / TZ
for i in range(TX):
    for j in range(TZ):
        playfield["children"].append({
            "name": f"Art_{i}_{j}", "position": r4([-HW + tile_w * (i + 0.5), 0, -HL + tile_l * (j + 0.5)]),
            "components": [mesh("plane", size=r4([tile_w, 0, tile_l]), texture="textures/nebula_playfield.png",
                                roughness=0.3, reflection=0.55, textureScale=r4([1 / TX, 1 / TZ]),
                                textureOffset=r4([i / TX, j / TZ]), castShadows=False)]})
# The cabinet: side boards (wood planks), back and front boards (one long
# board each); the front board stops at the plunger lane, where a low board
# leaves the rod and knob in sight. Their tops are 0.5 above the playfield,
# as on Comet: taller boards cost the software renderer a quarter of a frame.
WOOD_BOARD = {"texture": "textures/wood_rail.png", "color": [0.75, 0.5, 0.32, 1], "roughness": 0.45}
for name, pos, size, look in (("Cabinet_Left", [-HW - 0.2, 0.15, 0], [0.34, 0.7, 2 * HL + 0.4], dict(WOOD, textureScale=[1, 4])),
                              ("Cabinet_Right", [HW + 0.2, 0.15, 0], [0.34, 0.7, 2 * HL + 0.4], dict(WOOD, textureScale=[1, 4])),
                              ("Cabinet_Top", [0, 0.15, HL + 0.2], [2 * HW + 0.74, 0.7, 0.34], dict(WOOD_BOARD, textureScale=[3, 1])),
                              ("Cabinet_Front", [(-HW - 0.37 + LANE_WALL_X) / 2, 0.11, -HL - 0.2], [LANE_WALL_X + HW + 0.37, 0.62, 0.34],
                               dict(WOOD_BOARD, textureScale=[3, 1])),
                              ("Cabinet_Front_Lane", [(LANE_WALL_X + HW + 0.37) / 2, -0.09, -HL - 0.2],
                               [HW + 0.37 - LANE_WALL_X, 0.22, 0.34], dict(WOOD_BOARD, textureScale=[0.5, 1]))):
    playfield["children"].append({"name": name, "position": r4(pos), "components": [mesh("box", size=r4(size), **look)]})
playfield["children"].append({"name": "Apron", "position": r4([CX, 0.03, -HL + 0.3]),
                              "components": [mesh("box", size=[5.1, 0.06, 0.6], color=[0.05, 0.02, 0.09, 1], roughness=0.35)],
                              "children": [{"name": "Apron_Cards", "position": [0, 0.031, 0],
                                            "components": [mesh("plane", size=[5.1, 0, 0.6], texture="textures/nebula_apron.png",
                                                                roughness=0.4, reflection=0.3, castShadows=False)]}]})

table_children.append({"name": "Glass", "comment": "keeps a jumping ball on the table; high enough for the ramp",
                       "components": [{"type": "BoxCollider", "size": [2 * HW + 0.4, 0.05, 2 * HL + 0.4],
                                       "center": [0, GLASS_Y, 0], "friction": 0.05, "restitution": 0.3}]})

# ---------------------------------------------------------------- walls
walls = group("Walls")
LEFT_IN, RIGHT_IN = comet(-2.6, 0)[0], comet(2.15, 0)[0]     # inner faces of the lower side walls
def guarded(name, a, b, thick):
    """A wall drawn SEEN_H high with a clear guard above it up to OUTER_H:
    drawing the walls half as high costs the software renderer a fifth less."""
    segment(name, a, b, height=SEEN_H, thick=thick, parent=walls)
    g = segment(name + "_Guard", a, b, height=OUTER_H - SEEN_H, thick=thick, parent=walls)
    g.pop("template")
    g["position"][1] = rnd(SEEN_H + (OUTER_H - SEEN_H) / 2)
    g["components"] = [{"type": "BoxCollider", "size": [1, 1, 1], "friction": 0.1, "restitution": 0.45}]


guarded("Wall_Left", (-HW - 0.03, -HL), (-HW - 0.03, ARCH_Z), 0.06)
guarded("Wall_Right", (HW + 0.03, -HL), (HW + 0.03, ARCH_Z), 0.06)
guarded("Wall_Bottom", (-HW, -HL - 0.03), (HW, -HL - 0.03), 0.06)
LANE_TOP = 2.4
guarded("Lane_Wall", (LANE_WALL_X, -HL), (LANE_WALL_X, LANE_TOP), 0.06)
post("Post_Lane_Top", (LANE_WALL_X, LANE_TOP), 0.035, OUTER_H, walls)

# The lower side walls stand in from the cabinet walls so that the lower
# playfield has Comet's width; their upper ends run on the line of Comet's
# orbit deflectors up to the cabinet walls.
dl0, dl1 = comet(-2.611, -0.927), comet(-2.109, -1.973)     # Comet's left deflector
slope_l = (dl1[0] - dl0[0]) / (dl1[1] - dl0[1])
top_l = (-HW, dl0[1] + (-HW - dl0[0]) / slope_l)
segment("Lower_Left_Top", top_l, (LEFT_IN - 0.03, dl0[1]), parent=walls, thick=0.06, extend=0.06)
# A wooden block fills each side between the lower wall and the cabinet wall.
segment("Lower_Left", ((LEFT_IN - HW) / 2, dl0[1]), ((LEFT_IN - HW) / 2, -HL), parent=walls, thick=HW + LEFT_IN)
segment("Deflector_Left", dl0, dl1, parent=walls)
post("Post_Deflector_Left", comet(-2.12, -1.95), parent=walls)
dr0, dr1 = comet(2.160, -0.977), comet(1.810, -1.773)
slope_r = (dr1[0] - dr0[0]) / (dr1[1] - dr0[1])
top_r = (LANE_WALL_X - 0.03, dr0[1] + (LANE_WALL_X - 0.03 - dr0[0]) / slope_r)
segment("Lower_Right_Top", top_r, (RIGHT_IN + 0.03, dr0[1]), parent=walls, thick=0.06, extend=0.06)
segment("Lower_Right", ((RIGHT_IN + LANE_WALL_X - 0.03) / 2, dr0[1]), ((RIGHT_IN + LANE_WALL_X - 0.03) / 2, -HL), parent=walls,
        thick=LANE_WALL_X - 0.03 - RIGHT_IN)
segment("Deflector_Right", dr0, dr1, parent=walls)
post("Post_Deflector_Right", comet(1.82, -1.75), parent=walls)

# Apron walls: the outlanes and the gap between the flippers lead to the drain.
segment("Apron_Left", comet(-2.62, -4.54), comet(-1.38, -5.26), parent=walls)
segment("Apron_Right", comet(2.175, -4.54), comet(0.955, -5.26), parent=walls)

# The arch: a wall mesh with a steel rail on top.
arch = arc_points(0, ARCH_Z, ARCH_R, 0, 180, 48)
arch_v = []
for x, z in arch:
    arch_v += [r4([x, 0, z]), r4([x, OUTER_H, z])]
arch_t = []
for i in range(len(arch) - 1):
    a, b, c, d = 2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 3
    arch_t += [a, c, b, b, c, d]
outer = arc_points(0, ARCH_Z, ARCH_R + 0.03, 0, 180, 48)
walls["children"].append({
    "name": "Arch",
    "components": [{"type": "MeshCollider", "vertices": arch_v, "triangles": arch_t, "friction": 0.1, "restitution": 0.3}],
    "children": [{"name": "Arch_Wall", "position": [0, SEEN_H, 0],
                  "components": [mesh("ramp", path=[r4([x, 0, z]) for x, z in outer], width=0.06, thickness=SEEN_H,
                                      wallHeight=0, **WOOD)]},
                 {"name": "Arch_Rail", "position": [0, SEEN_H + 0.02, 0],
                  "components": [mesh("rail", path=[r4([x, 0, z]) for x, z in outer], radius=0.03, segments=10, **STEEL)]}]})

# ---------------------------------------------------------------- lower playfield (Comet's)
# Comet's objects by centre, turn and length, moved to Nebula's play area.
COMET_LOWER = [
    # name, template, x, z, yaw, thickness, length
    ("Divider_Left", "Rail", -2.21, -2.915, 180.0, 0.04, 0.87),
    ("Guide_Left", "Rail", -1.61, -3.6485, 117.9609, 0.04, 1.3986),
    ("Sling_Left_Back", "Wall", -1.83, -2.775, 180.0, 0.05, 0.6),
    ("Sling_Left_Bottom", "Wall", -1.545, -3.2, 117.7585, 0.05, 0.6941),
    ("Divider_Right", "Rail", 1.79, -2.915, 180.0, 0.04, 0.87),
    ("Guide_Right", "Rail", 1.19, -3.6485, -117.9609, 0.04, 1.3986),
    ("Sling_Right_Back", "Wall", 1.41, -2.775, 180.0, 0.05, 0.6),
    ("Sling_Right_Bottom", "Wall", 1.125, -3.2, -117.7585, 0.05, 0.6941),
]
COMET_POSTS = [
    ("Post_Divider_Left", -2.21, -2.5, 0.06), ("Post_Sling_Left_Top", -1.83, -2.5, 0.05),
    ("Post_Sling_Left_Left", -1.83, -3.05, 0.05), ("Post_Sling_Left_Right", -1.26, -3.35, 0.05),
    ("Post_Divider_Right", 1.79, -2.5, 0.06), ("Post_Sling_Right_Top", 1.41, -2.5, 0.05),
    ("Post_Sling_Right_Left", 1.41, -3.05, 0.05), ("Post_Sling_Right_Right", 0.84, -3.35, 0.05),
]
lower = group("Lower")
for name, template, x, z, yaw, thick, length in COMET_LOWER:
    px, pz = comet(x, z)
    lower["children"].append({"template": template, "name": name, "position": r4([px, WALL_H / 2, pz]),
                              "rotation": [0, yaw, 0], "scale": r4([thick, WALL_H, length])})
for name, x, z, radius in COMET_POSTS:
    post(name, comet(x, z), radius, parent=lower)
# The slingshots: the rubber face turned so that its forward axis is its
# outward normal (the kick's direction); the plastic over it is its lamp, a
# burst of sparks its toy.
for side, x in ((-1, -1.545), (1, 1.125)):
    S = "Left" if side < 0 else "Right"
    sx, sz = comet(x, -2.925)
    yaw = 56.1547 if side < 0 else -56.1547
    lower["children"] += [
        {"template": "Rubber", "name": f"Sling_{S}_Face", "position": r4([sx, WALL_H / 2, sz]), "rotation": [0, yaw, 0],
         "scale": [1.0734, WALL_H, 0.05],
         "components": [{"type": "Slingshot", "Points": 100, "Slingshot_force": 1.6, "ForceMinimum": 2.5, "relativeVelocityMax": 18,
                         "Sfx_Hit": "sounds/slingshot_hit.wav", "obj_Led": f"Sling_{S}_Plastic", "obj_Toy": f"Sling_{S}_Sparks",
                         "animNumber": 0}]},
        {"name": f"Sling_{S}_Plastic", "position": r4([sx, 0.308, sz]),
         "components": [mesh("plane", size=[0.67, 0, 0.95], texture="textures/nebula_sling_plastic.png", blend="alpha", roughness=0.2,
                             reflection=0.5, castShadows=False, textureScale=[1, 1] if side < 0 else [-1, 1],
                             textureOffset=[0, 0] if side < 0 else [1, 0]),
                        {"type": "ChangeSpriteRenderer", "Emission_On": [1.1, 0.5, 1.8, 1], "Emission_Off_": [0, 0, 0, 1]},
                        {"type": "LedSwitchOff", "Timer": 0.12}]},
        {"name": f"Sling_{S}_Sparks", "tag": "AnimatedObject", "position": r4([sx, 0.2, sz]), "rotation": [0, yaw, 0],
         "components": [{"type": "ParticleSystem", "playOnAwake": False, "emitting": False, "looping": True, "duration": 1, "rate": 160,
                         "lifetime": 0.35, "startSpeed": 3, "direction": [0, 0.5, 1], "spreadAngle": 40, "startSize": 0.06,
                         "endSize": 0.01, "startColor": [1.8, 0.9, 3.0, 1], "endColor": [0.6, 0.3, 1.5, 0], "gravity": [0, -10, 0],
                         "maxParticles": 60},
                        {"type": "Toys", "Mode_Animator": False, "Mode_Particle": True, "ParticleTime": 0.1}]},
    ]

# ---------------------------------------------------------------- flippers
FLIPPER_HULL = []
for y in (0.02, 0.22):
    for i in range(12):
        a = math.radians(90 + 180 * i / 11)
        FLIPPER_HULL.append(r4([0.12 * math.cos(a), y, 0.12 * math.sin(a)]))
    for i in range(12):
        a = math.radians(-90 + 180 * i / 11)
        FLIPPER_HULL.append(r4([0.65 + 0.055 * math.cos(a), y, 0.055 * math.sin(a)]))

flippers = group("Flippers")
for side in (-1, 1):
    S = "Left" if side < 0 else "Right"
    px = comet(-1.01, 0)[0] if side < 0 else comet(0.59, 0)[0]
    bat = [
        {"name": "Bat", "position": [0.325, 0.12, 0], "rotation": [0, 0, 90],
         "components": [mesh("capsule", radius=0.085, height=0.82, color=[0.95, 0.93, 0.86, 1], roughness=0.4)]},
        {"name": "Base", "position": [0, 0.12, 0],
         "components": [mesh("cylinder", radius=0.12, height=0.2, segments=24, color=[0.95, 0.93, 0.86, 1], roughness=0.4)]},
        {"name": "Rubber", "position": [0.325, 0.12, 0], "rotation": [0, 0, 90], "scale": [0.4, 1, 1.1],
         "components": [mesh("capsule", radius=0.092, height=0.75, color=[0.45, 0.12, 0.85, 1], roughness=0.8, reflection=0.2)]},
        {"name": "Pivot", "position": [0, 0.25, 0],
         "components": [mesh("cylinder", radius=0.035, height=0.06, **STEEL)]},
    ]
    flippers["children"].append({
        "name": f"Flipper_{S}", "tag": "Flipper", "layer": 9, "position": r4([px, 0, FZ]),
        "rotation": [0, 28.0 if side < 0 else 152.0, 0],
        "components": [
            {"type": "RigidBody", "mass": 0.5, "useGravity": False},
            {"type": "MeshCollider", "vertices": FLIPPER_HULL, "convex": True, "friction": 0.5, "restitution": 0.25},
            {"type": "HingeJoint", "axis": [0, 1, 0], "useMotor": False,
             "motor": {"targetVelocity": -2800 if side < 0 else 2800, "force": 700},
             "useSpring": True, "spring": {"spring": 2, "damper": 0.05, "targetPosition": 0},
             "useLimits": True, "limits": {"min": -58.0, "max": 0} if side < 0 else {"min": 0, "max": 58.0}},
            {"type": "AudioSource"},
            {"type": "Flippers", "b_Flipper_Left": side < 0, "b_Flipper_Right": side > 0, "Sfx_Flipper": "sounds/flipper_up.wav"},
        ],
        "children": bat})

# ---------------------------------------------------------------- plunger lane
lane = group("Plunger_Lane")
STOP_Z = comet(0, -4.7)[1]
lane["children"] += [
    {"name": "Plunger_Stop", "position": r4([LANE_X, 0.15, STOP_Z]),
     "components": [{"type": "BoxCollider", "size": [0.39, 0.3, 0.1], "friction": 0.3, "restitution": 0.0},
                    {"type": "Plunger_Ball_Detector", "obj_Spring": "Plunger"},
                    mesh("box", size=[0.39, 0.3, 0.1], color=[0.08, 0.08, 0.09, 1], roughness=0.6)]},
    {"name": "Plunger_Base", "position": r4([LANE_X, 0, STOP_Z - 0.07]),
     "children": [
         {"name": "Mobile_Collider", "position": [0, 0.15, -0.9], "components": [{"type": "BoxCollider", "size": [0.9, 0.7, 1.0]}]},
         {"name": "Plunger", "tag": "Plunger",
          "components": [{"type": "BoxCollider", "size": [0.12, 0.12, 0.4], "center": [0, 0.1, -0.22]},
                         {"type": "AudioSource"},
                         {"type": "Spring_Launcher", "_Spring_Force": 9, "Sfx_Pull": "sounds/plunger_pull.wav",
                          "Sfx_Kick": "sounds/plunger_kick.wav", "_BoxCollider": "Plunger", "Mobile_Collider_zl": "Mobile_Collider"}],
          "children": [
              {"name": "Rod", "position": [0, 0.13, -0.35], "rotation": [90, 0, 0],
               "components": [mesh("cylinder", radius=0.035, height=0.7, **STEEL)]},
              {"name": "Tip", "position": [0, 0.13, 0.02], "rotation": [90, 0, 0],
               "components": [mesh("cylinder", radius=0.09, height=0.06, color=[0.1, 0.1, 0.1, 1], roughness=0.8)]},
              {"name": "Knob", "position": [0, 0.13, -0.78],
               "components": [mesh("sphere", radius=0.11, color=[0.45, 0.12, 0.85, 1], roughness=0.3)]}]}]},
    {"name": "Lane_Door", "position": r4([LANE_X, 0, LANE_TOP + 0.15]), "rotation": [0, -37.6, 0],
     "components": [{"type": "BoxCollider", "size": [0.5, 2.6, 0.04], "friction": 0.1, "restitution": 0.2},
                    {"type": "Door_Spring_Launcher", "obj_Door": "Lane_Door", "b_Exit": True}],
     "children": [{"name": "Gate", "position": [0, 0.12, 0], "components": [mesh("box", size=[0.49, 0.24, 0.03], **STEEL)]}]},
    {"name": "Door_Trigger_Enter", "position": r4([LANE_X, 0.15, LANE_TOP - 0.63]),
     "components": [{"type": "BoxCollider", "isTrigger": True, "size": [0.39, 0.3, 0.3]},
                    {"type": "Door_Spring_Launcher", "obj_Door": "Lane_Door", "b_Exit": False}]},
    {"name": "Plunger_Spawn", "position": r4([LANE_X, 0.145, comet(0, -4.1)[1]])},
]

# ---------------------------------------------------------------- drain
table_children.append({"name": "Drain", "position": r4([CX, 0.3, -HL + 0.2]),
                       "components": [{"type": "BoxCollider", "isTrigger": True, "size": [5.0, 0.6, 0.4]},
                                      {"type": "Pinball_TriggerForBall"}]})

# ---------------------------------------------------------------- upper playfield
# Which families of components main has; the rest of the table is built as
# plain solid parts until they land (physics and art stay the same).
HAVE = {"devices": True, "lamps": True, "missions": True, "holes": True, "cameras": True, "panels": True}

upper = group("Upper")

# Left orbit: a lane along the cabinet wall from the playfield up into the arch.
ORBIT_L_X = -2.33
segment("Orbit_Left_Guide", (ORBIT_L_X, -0.05), (ORBIT_L_X, 2.65), "Rail", thick=0.04, parent=upper)
post("Post_Orbit_Left", (ORBIT_L_X, -0.05), 0.06, parent=upper)
post("Post_Orbit_Left_Top", (ORBIT_L_X, 2.65), 0.04, parent=upper)
ORBIT_L_LANE = (-HW + ORBIT_L_X + 0.02) / 2       # lane centre

# Right orbit: a lane beside the plunger lane wall; the ramp drops its balls into its top.
ORBIT_R_X = 1.87
ORBIT_R_TOP = 0.9
segment("Orbit_Right_Guide", (ORBIT_R_X, 0.25), (ORBIT_R_X, ORBIT_R_TOP), "Rail", thick=0.04, parent=upper)
post("Post_Orbit_Right", (ORBIT_R_X, 0.25), 0.06, parent=upper)
post("Post_Orbit_Right_Top", (ORBIT_R_X, ORBIT_R_TOP), 0.05, parent=upper)
ORBIT_R_LANE = (ORBIT_R_X + 0.02 + LANE_WALL_X - 0.03) / 2

# Top lanes: four lanes under the arch, posts with short guides.
TOP_LANE_Z = 4.3
TOP_POSTS = [CX + 0.6 * (i - 2) for i in range(5)]
TOP_LANES = [(TOP_POSTS[i] + TOP_POSTS[i + 1]) / 2 for i in range(4)]
for i, x in enumerate(TOP_POSTS):
    post(f"Post_TopLane_{i + 1}", (x, TOP_LANE_Z), 0.05, parent=upper)
    segment(f"TopLane_Guide_{i + 1}", (x, TOP_LANE_Z), (x, TOP_LANE_Z + 0.4), "Rail", thick=0.04, parent=upper)

# Pop bumpers in a triangle below the top lanes.
BUMPERS = [("Bumper_1", (CX - 0.65, 3.5)), ("Bumper_2", (CX + 0.65, 3.5)), ("Bumper_3", (CX, 2.75))]

# Drop-target banks: A along the left orbit guide facing the playfield, B
# across the centre facing the flippers, guarding the kickout hole.
BANK_A = [("Target_A1", (-2.21, 0.45)), ("Target_A2", (-2.21, 0.8)), ("Target_A3", (-2.21, 1.15))]
# Bank B is turned 16 degrees so that a ball landing on its back rolls off to the left.
BANK_B_TURN = 16.0
BANK_B = [(f"Target_B{i + 1}", (CX + 0.375 * (i - 1) * math.cos(math.radians(BANK_B_TURN)),
                                1.35 + 0.375 * (i - 1) * math.sin(math.radians(BANK_B_TURN)))) for i in range(3)]
# Stand-up targets facing the flippers on either side of bank B.
STANDUPS = [("Standup_1", (-1.5, 0.35), 158.0), ("Standup_2", (0.6, 2.5), -164.0)]

# Kickout hole in the upper left, with a sliding shutter above it.
HOLE = (-1.62, 2.7)
SHUTTER = (-1.62, 3.25)

# Spinner flap across the left orbit lane; rollovers in the lanes.
SPINNER_Z = 0.75
ROLLOVERS = [(f"Rollover_TopLane_{i + 1}", (x, TOP_LANE_Z + 0.2)) for i, x in enumerate(TOP_LANES)]
# The right orbit's rollover spans the channel beside the lane wall, above the
# short orbit guide: every ball down the right side crosses it (also those
# the ramp drops into the channel).
ORBIT_R_ROLL = (2.09, 2.0)
ROLLOVERS += [("Rollover_Orbit_Left", (ORBIT_L_LANE, 1.6)), ("Rollover_Orbit_Right", ORBIT_R_ROLL)]

# Mechanical switch: a steel post right of the bumpers that balls from the
# ramp and the top lanes knock.
SWITCH = (1.25, 3.7)

# ---------------------------------------------------------------- ramp
# The ramp rises from the centre-right to the top right and turns towards
# the plunger lane wall; its ball flies off the end into the channel beside
# the lane wall, which brings it down the right orbit to the right inlane.
RAMP_W, RAMP_WALL, RAMP_T, RAMP_TOP = 0.46, 0.14, 0.02, 0.36
RAMP_CTRL = [(0.8, 0.0, -0.3), (0.97, 0.05, 0.17), (1.14, 0.15, 0.64), (1.3, 0.25, 1.1), (1.42, 0.33, 1.55),
             (1.52, RAMP_TOP, 2.0), (1.6, RAMP_TOP, 2.45), (1.68, RAMP_TOP, 2.82), (1.8, RAMP_TOP, 3.07), (1.95, RAMP_TOP, 3.2)]


def catmull_rom(ctrl, step):
    """Points along a Catmull-Rom curve through `ctrl`, about `step` apart."""
    pts = [ctrl[0]]
    ext = [ctrl[0]] + list(ctrl) + [ctrl[-1]]
    for i in range(1, len(ext) - 2):
        p0, p1, p2, p3 = ext[i - 1], ext[i], ext[i + 1], ext[i + 2]
        n = max(1, round(math.dist(p1, p2) / step))
        for k in range(1, n + 1):
            t = k / n
            pts.append(tuple(0.5 * (2 * p1[j] + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t * t +
                                    (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t ** 3) for j in range(3)))
    return [tuple(rnd(c) for c in p) for p in pts]


RAMP_PATH = catmull_rom(RAMP_CTRL, 0.2)


def v3sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def v3cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def v3norm(a):
    n = math.sqrt(a[0] ** 2 + a[1] ** 2 + a[2] ** 2)
    return (a[0] / n, a[1] / n, a[2] / n)


def strip_frames(path):
    """Right and up vectors along a path, as the renderer's extrusion makes them."""
    frames = []
    for i in range(len(path)):
        t = v3norm(v3sub(path[min(i + 1, len(path) - 1)], path[max(i - 1, 0)]))
        rgt = v3norm(v3cross((0, 1, 0), t))
        frames.append((rgt, v3cross(t, rgt)))
    return frames


def ramp_collider(path, width):
    """Triangles of the ramp's floor (its walls are boxes, see below)."""
    frames = strip_frames(path)
    w = width / 2
    verts, tris = [], []
    for i, (p, (rgt, up)) in enumerate(zip(path, frames)):
        verts += [r4([p[0] - rgt[0] * w, p[1] - rgt[1] * w, p[2] - rgt[2] * w]),
                  r4([p[0] + rgt[0] * w, p[1] + rgt[1] * w, p[2] + rgt[2] * w])]
        if i:
            a, b, c, d = 2 * i - 2, 2 * i - 1, 2 * i, 2 * i + 1
            tris += [a, c, b, b, c, d]
    return verts, tris


def euler_towards(d):
    """Euler degrees [x, y, 0] that turn +Z towards direction d."""
    x, y, z = v3norm(d)
    return [rnd(math.degrees(math.asin(-y))), rnd(math.degrees(math.atan2(x, z))), 0]


# The ramp is drawn as two strips along its path, opaque violet plastic: the
# floor with its walls above it, and under it a body reaching down to the
# playfield (the walls' boxes below are colliders only). Two draws instead
# of one per wall piece, and no clear plastic, which would cost the software
# renderer its early depth test over the whole ramp ("Measured speed" below).
ramp = {"name": "Ramp", "components": [
    mesh("ramp", path=[r4(p) for p in RAMP_PATH], width=RAMP_W, thickness=RAMP_T, wallHeight=RAMP_WALL,
         color=[0.5, 0.3, 0.9, 1], roughness=0.15, reflection=0.8, metallic=0.3)],
    "children": [{"name": "Ramp_Body", "position": [0, -RAMP_T, 0],
                  "components": [mesh("ramp", path=[r4(p) for p in RAMP_PATH], width=RAMP_W + 2 * RAMP_T, thickness=RAMP_TOP,
                                      wallHeight=0, color=[0.32, 0.16, 0.62, 1], roughness=0.2, reflection=0.6)]}]}
frames = strip_frames(RAMP_PATH)


def ramp_side_point(i, side):
    (x, y, z), (rgt, _) = RAMP_PATH[i], frames[i]
    o = side * (RAMP_W / 2 + RAMP_T / 2)
    return (x + rgt[0] * o, z + rgt[2] * o, y)


for side in (-1, 1):
    pts = [ramp_side_point(i, side) for i in list(range(0, len(RAMP_PATH) - 1, 2)) + [len(RAMP_PATH) - 1]]
    for i in range(len(pts) - 1):
        (ax, az, ay), (bx, bz, by) = pts[i], pts[i + 1]
        hgt = max(ay, by) + RAMP_WALL
        length = math.hypot(bx - ax, bz - az) + 0.01
        past = 0.0
        ux, uz = (bx - ax) / (length - 0.01), (bz - az) / (length - 0.01)
        length += past
        size = r4([RAMP_T, hgt, length])
        ramp["children"].append({"name": f"Wall_{'L' if side < 0 else 'R'}_{i}",
                                 "position": r4([(ax + bx + ux * past) / 2, hgt / 2, (az + bz + uz * past) / 2]),
                                 "rotation": [0, rnd(math.degrees(math.atan2(bx - ax, bz - az))), 0],
                                 "components": [{"type": "BoxCollider", "size": size, "friction": 0.1, "restitution": 0.3}]})
for side in (-1, 1):
    rail_pts = []
    for (x, y, z), (rgt, up) in zip(RAMP_PATH, frames):
        o = side * (RAMP_W / 2 + RAMP_T / 2)
        rail_pts.append(r4([x + rgt[0] * o, y + RAMP_WALL + 0.01, z + rgt[2] * o]))
    ramp["children"].append({"name": f"Ramp_Rail_{'L' if side < 0 else 'R'}",
                             "components": [mesh("rail", path=rail_pts, radius=0.014, segments=8, **STEEL)]})
# The floor is a triangle strip through the path; a box closes the space
# under its end, which points across the table, so that a ball that comes
# down beside the end meets an upright face and rolls on down, and one that
# falls back on the end meets a face, not an open edge.
floor_v, floor_t = ramp_collider(RAMP_PATH, RAMP_W)
ramp["components"].append({"type": "MeshCollider", "vertices": floor_v, "triangles": floor_t, "friction": 0.12, "restitution": 0.2})
end_a, end_b = RAMP_PATH[-2], RAMP_PATH[-1]
end_d = v3norm(v3sub(end_b, end_a))
ramp["children"].append({"name": "Floor_End", "position": r4([end_b[0] - end_d[0] * 0.05, (end_b[1] - 0.005) / 2, end_b[2] - end_d[2] * 0.05]),
                         "rotation": euler_towards((end_d[0], 0, end_d[2])),
                         "components": [{"type": "BoxCollider", "size": r4([RAMP_W + 2 * RAMP_T, end_b[1] - 0.005, 0.1]),
                                         "friction": 0.12, "restitution": 0.3}]})
upper["children"].append(ramp)
# A funnel of two short rails in front of the mouth widens the shot that makes it.
mouth_rgt = frames[0][0]
for side, spread in ((-1, 0.2), (1, 0.2)):
    ex, ez = RAMP_PATH[0][0] + mouth_rgt[0] * side * (RAMP_W / 2 + 0.02), RAMP_PATH[0][2] + mouth_rgt[2] * side * (RAMP_W / 2 + 0.02)
    segment(f"Ramp_Funnel_{'L' if side < 0 else 'R'}", (ex, ez), (ex + mouth_rgt[0] * side * spread - 0.12, ez - 0.42), "Rail",
            thick=0.04, parent=upper)
RAMP_ENTRY = (RAMP_PATH[0][0], RAMP_PATH[0][2])
RAMP_END = (RAMP_PATH[-1][0], RAMP_PATH[-1][2])
RAMP_MADE = min(RAMP_PATH, key=lambda p: abs(p[2] - 2.25))


def yaw_of(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))


RAMP_YAW = yaw_of(RAMP_PATH[0], RAMP_PATH[1])


def add_upper(obj):
    upper["children"].append(obj)
    return obj


for name, p in BUMPERS:
    add_upper({"template": "Bumper", "name": name, "position": r4([p[0], 0, p[1]])})


def target_object(name, p, yaw, template):
    """A target on a base at its place: the target itself stands at local y 0.11 when up."""
    return {"name": name + "_Base", "position": r4([p[0], 0, p[1]]), "rotation": [0, rnd(yaw), 0],
            "children": [{"template": template, "name": name, "position": [0, 0.11, 0]}]}


for name, p in BANK_A:
    add_upper(target_object(name, p, 90.0, "Drop_Target"))
for name, p in BANK_B:
    add_upper(target_object(name, p, 180.0 - BANK_B_TURN, "Drop_Target"))
# A wall behind bank B: a ball that lands on the bank's back rolls off it.
bb = math.radians(BANK_B_TURN)
(b1x, b1z), (b3x, b3z) = BANK_B[0][1], BANK_B[-1][1]
segment("Bank_B_Back", (b1x - 0.2 * math.cos(bb) - 0.06 * math.sin(bb), b1z - 0.2 * math.sin(bb) + 0.06 * math.cos(bb)),
        (b3x + 0.2 * math.cos(bb) - 0.06 * math.sin(bb), b3z + 0.2 * math.sin(bb) + 0.06 * math.cos(bb)), parent=upper)
for name, p, yaw in STANDUPS:
    add_upper(target_object(name, p, yaw, "Standup_Target"))

# The kickout hole: a saucer with its exit point.
add_upper({"name": "Kickout_Hole", "position": r4([HOLE[0], 0, HOLE[1]]),
           "children": [{"name": "Saucer", "position": [0, 0.003, 0], "rotation": [90, 0, 0],
                         "components": [{"type": "SpriteRenderer", "texture": "textures/insert_round_off.png", "size": [0.38, 0.38],
                                         "color": [0.12, 0.1, 0.16, 1]}]}]})
# The shutter slides along its base's x axis (0 … 0.3): the kickout hole
# closes it when it catches a ball, the kickback opens it again.
add_upper({"name": "Hole_Shutter_Base", "position": r4([SHUTTER[0], 0, SHUTTER[1]]), "rotation": [0, 28, 0], "children": [
    {"name": "Hole_Shutter",
     "components": [{"type": "BoxCollider", "size": [0.36, 0.3, 0.06], "center": [0, 0.15, 0], "friction": 0.1, "restitution": 0.4},
                    mesh("box", size=[0.36, 0.3, 0.06], **STEEL)]}]})

# The spinner across the left orbit: the flap hangs above the ball's path on
# a hinge across the lane (its lower edge at 0.31, the ball's top at 0.27),
# the gate below it sets it turning by the ball's speed, and the flap's edge
# crosses the lap counter above the hinge once per turn.
SPIN_AXLE = 0.45
add_upper({"name": "Spinner", "position": r4([ORBIT_L_LANE, 0, SPINNER_Z]), "children": [
    {"name": "Spinner_Bracket", "position": [0, SPIN_AXLE, 0], "rotation": [0, 0, 90],
     "components": [mesh("cylinder", radius=0.012, height=0.47, **STEEL)]},
    {"name": "Spinner_Post_L", "position": r4([-0.235, SPIN_AXLE / 2, 0]),
     "components": [mesh("cylinder", radius=0.015, height=SPIN_AXLE, **STEEL)]},
    {"name": "Spinner_Post_R", "position": r4([0.235, SPIN_AXLE / 2, 0]),
     "components": [mesh("cylinder", radius=0.015, height=SPIN_AXLE, **STEEL)]},
    {"name": "Spinner_Flap", "tag": "spinner", "layer": 10, "position": [0, SPIN_AXLE, 0],
     "components": [{"type": "RigidBody", "mass": 0.02, "useGravity": False},
                    {"type": "BoxCollider", "size": [0.4, 0.14, 0.01], "center": [0, -0.075, 0]},
                    {"type": "HingeJoint", "axis": [1, 0, 0], "useMotor": True, "motor": {"targetVelocity": 0, "force": 0.05},
                     "limits": {"min": -2, "max": 2}},
                    {"type": "AudioSource"},
                    {"type": "Spinner_Rotation", "velocityPerSpeed": 100, "decayPerSecond": 700}],
     "children": [{"name": "Blade", "position": [0, -0.075, 0], "components": [mesh("box", size=[0.4, 0.14, 0.012], **STEEL)]},
                  {"name": "Stripe", "position": [0, -0.075, -0.007],
                   "components": [mesh("box", size=[0.36, 0.05, 0.002], color=[0.45, 0.25, 1.0, 1], roughness=0.4)]}]},
    {"name": "Spinner_Laps", "layer": 10, "position": r4([0, SPIN_AXLE + 0.145, 0]),
     "components": [{"type": "BoxCollider", "isTrigger": True, "size": [0.3, 0.03, 0.05]},
                    {"type": "AudioSource"},
                    {"type": "Spinner_LapCounter", "Points": 200, "Sfx_Rotation": "sounds/spinner_tick.wav"}]},
    {"name": "Spinner_Gate", "position": [0, 0.135, 0], "rotation": [13, 0, 0],
     "components": [{"type": "BoxCollider", "isTrigger": True, "size": [0.44, 0.26, 0.06]},
                    {"type": "Spinner_Trigger", "obj_Spinner": "Spinner_Flap"}]},
]})

post("Switch_Post", SWITCH, 0.06, parent=upper)

# Rollovers: trigger volumes in the lanes, a wire drawn across each.
for name, p in ROLLOVERS:
    add_upper({"template": "Rollover", "name": name, "position": r4([p[0], 0, p[1]]),
               **({"components": [{"type": "BoxCollider", "size": [0.5, 0.12, 0.08]}],
                   "children": [{"name": "Wire", "components": [{"type": "MeshRenderer", "height": 0.42}]}]}
                  if name == "Rollover_Orbit_Right" else {})})
add_upper({"template": "Rollover", "name": "Rollover_Ramp", "position": r4([RAMP_MADE[0], RAMP_MADE[1], RAMP_MADE[2]]),
           "rotation": [0, rnd(yaw_of(RAMP_PATH[RAMP_PATH.index(RAMP_MADE) - 1], RAMP_PATH[RAMP_PATH.index(RAMP_MADE) + 1])), 0],
           "components": [{"type": "BoxCollider", "size": [0.4, 0.12, 0.08]}]})
# The ball's roll sound: entering the ramp past its mouth (and the gate) and
# again before its end, a ball passes a "Ramp_Sound" volume, each of which
# toggles the sound between playing at any speed (on the ramp) and the
# playfield's speed threshold. A ball that rolls back out passes the first twice.
for name, i in (("Ramp_Sound_In", 3), ("Ramp_Sound_Out", len(RAMP_PATH) - 3)):
    add_upper({"name": name, "tag": "Ramp_Sound", "position": r4([RAMP_PATH[i][0], RAMP_PATH[i][1] + 0.15, RAMP_PATH[i][2]]),
               "rotation": [0, rnd(yaw_of(RAMP_PATH[i - 1], RAMP_PATH[i + 1])), 0],
               "components": [{"type": "BoxCollider", "isTrigger": True, "size": [RAMP_W, 0.3, 0.08]}]})

# ---------------------------------------------------------------- toys
# A ringed planet in the top right corner outside the arch: it bounces, spins
# or shakes when a bumper is hit, its ring turns all the time (Rotation).
add_upper({"name": "Planet", "tag": "AnimatedObject", "position": [2.42, 0, 5.02],
           "components": [{"type": "Animator", "controller": "anim/bumper_toy.controller.json"}, {"type": "Toys"}],
           "children": [{"name": "Figure", "children": [
               {"name": "Globe", "position": [0, 0.3, 0],
                "components": [mesh("sphere", radius=0.15, segments=32, color=[0.55, 0.25, 0.85, 1], roughness=0.4,
                                    emissionColor=[0.08, 0.03, 0.15, 1])]},
               {"name": "Ring_Spin", "position": [0, 0.3, 0], "rotation": [-70, 0, 0], "components": [{"type": "Rotation"}],
                "children": [{"name": "Ring_Disc", "rotation": [90, 0, 0],
                              "components": [mesh("cylinder", radius=0.26, height=0.008, segments=40, color=[0.5, 0.85, 1.0, 1],
                                                  roughness=0.3, metallic=0.6)]},
                             {"name": "Moon", "position": [0.26, 0, 0],
                              "components": [mesh("sphere", radius=0.035, color=[0.9, 0.9, 0.85, 1], roughness=0.6)]}]},
               {"name": "Stand", "position": [0, 0.07, 0], "components": [mesh("cylinder", radius=0.02, height=0.14, **STEEL)]}]}]})
# An alien eye in the top left corner: it watches the ball in the lower
# playfield and looks down the table when the ball is up high.
add_upper({"name": "Alien", "position": [-2.42, 0, 5.02],
           "components": [mesh("cylinder", radius=0.17, height=0.1, segments=24, color=[0.2, 0.6, 0.35, 1], roughness=0.5)],
           "children": [
               {"name": "Alien_Eye", "position": [0, 0.26, 0],
                "components": [{"type": "Toy_Skull_Eye_LookAt_Ball", "followBelowZ": 2.0, "target_Fixed": "Alien_Rest"}],
                "children": [
                    {"name": "Eyeball", "components": [mesh("sphere", radius=0.15, segments=32, color=[0.95, 0.95, 0.9, 1], roughness=0.2)]},
                    {"name": "Iris", "position": [0, 0, 0.125], "rotation": [90, 0, 0],
                     "components": [mesh("cylinder", radius=0.075, height=0.06, segments=24, color=[0.3, 0.9, 0.4, 1],
                                         emissionColor=[0.2, 1.2, 0.4, 1])]},
                    {"name": "Pupil", "position": [0, 0, 0.15], "components": [mesh("sphere", radius=0.035, color=[0.02, 0.02, 0.02, 1])]}]},
               {"name": "Alien_Stalk", "position": [0, 0.12, 0], "components": [mesh("cylinder", radius=0.03, height=0.16,
                                                                                     color=[0.2, 0.6, 0.35, 1])]},
               {"name": "Alien_Rest", "position": [1.0, 0.26, -2.0]}]})
# A beacon on the lane wall beside the ramp's end, with its own trigger
# volume in the channel below: a ball off the ramp sets it spinning.
add_upper({"name": "Ramp_Beacon", "tag": "AnimatedObject", "position": r4([2.17, 0.15, 3.25]),
           "components": [{"type": "BoxCollider", "isTrigger": True, "size": [0.3, 0.3, 0.3]},
                          {"type": "AudioSource"},
                          {"type": "Animator", "controller": "anim/bumper_toy.controller.json"},
                          {"type": "Toys", "_trigger": True, "_trigger_animation_number": 1, "sfx": "sounds/lcd_blip.wav"}],
           "children": [{"name": "Figure", "position": r4([LANE_WALL_X - 2.17, OUTER_H - 0.15, 0]), "children": [
               {"name": "Dish", "position": [0, 0.06, 0], "rotation": [-30, 0, 0],
                "components": [mesh("cylinder", radius=0.09, height=0.02, segments=24, color=[0.85, 0.85, 0.9, 1], metallic=0.6,
                                    roughness=0.3)]},
               {"name": "Beacon_Light", "position": [0, 0.13, 0],
                "components": [mesh("sphere", radius=0.03, color=[1, 0.3, 0.8, 1], emissionColor=[3.0, 0.8, 2.4, 1])]}]}]})
# A burst of stars at the kickout hole (the hole's toy when it catches a ball).
add_upper({"name": "Hole_Burst", "tag": "AnimatedObject", "position": r4([HOLE[0], 0.1, HOLE[1]]), "rotation": [-90, 0, 0],
           "components": [{"type": "ParticleSystem", "playOnAwake": False, "emitting": False, "looping": True, "duration": 1, "rate": 220,
                           "lifetime": 0.6, "startSpeed": 2.2, "direction": [0, 0, 1], "spreadAngle": 70, "startSize": 0.07,
                           "endSize": 0.01, "startColor": [3.0, 2.2, 0.6, 1], "endColor": [1.6, 0.3, 1.8, 0], "gravity": [0, -4, 0],
                           "maxParticles": 120},
                          {"type": "Toys", "Mode_Animator": False, "Mode_Particle": True, "ParticleTime": 0.3}]})

# Kickback at the mouth of the left outlane: a kicker flush with the playfield
# under a door plate. Open (the plate sunk), a ball entering the outlane
# touches the kicker and is fired back up and to the right, over the
# slingshot's top post into the playfield; closed, the ball rolls over the
# plate down the outlane to the drain.
KICKBACK = (-2.42, comet(0, -2.3)[1])
add_upper({"name": "Kickback", "position": r4([KICKBACK[0], 0, KICKBACK[1]]),
           "components": [{"type": "BoxCollider", "size": [0.3, 0.01, 0.3], "center": [0, -0.005, 0], "isTrigger": not HAVE["holes"]}],
           "children": [{"name": "Kickback_Face", "position": [0, -0.028, 0],
                         "components": [mesh("box", size=[0.28, 0.01, 0.28], color=[0.45, 0.12, 0.85, 1], roughness=0.3)]}]})
add_upper({"name": "Kickback_Door", "position": r4([KICKBACK[0], 0.001, KICKBACK[1]]),
           "components": [{"type": "BoxCollider", "size": [0.36, 0.002, 0.34]}, {"type": "AudioSource"},
                          mesh("box", size=[0.36, 0.002, 0.34], texture="textures/metal.png", color=[0.45, 0.45, 0.5, 1], metallic=1,
                               roughness=0.35)]})

# Ramp gate: a bar across the foot of the ramp (down while the ramp is open).
add_upper({"name": "Ramp_Gate_Base", "position": r4([RAMP_ENTRY[0], 0, RAMP_ENTRY[1] - 0.12]), "rotation": [0, rnd(RAMP_YAW), 0],
           "children": [{"name": "Ramp_Gate", "position": [0, -0.25, 0],
                         "components": [{"type": "BoxCollider", "size": [RAMP_W + 0.04, 0.3, 0.05], "friction": 0.1, "restitution": 0.3},
                                        {"type": "AudioSource"},
                                        mesh("box", size=[RAMP_W + 0.04, 0.3, 0.05], color=[0.95, 0.2, 0.5, 1], roughness=0.3)]}]})

# Multiball save post between the flippers (down until a multiball starts).
add_upper({"name": "Centre_Post_Base", "position": r4([CX, 0, FZ - 0.45]),
           "children": [{"name": "Centre_Post", "position": [0, -0.25, 0],
                         "components": [{"type": "CylinderCollider", "radius": 0.06, "height": 0.3, "direction": 1, "restitution": 0.6},
                                        {"type": "AudioSource"},
                                        mesh("cylinder", radius=0.06, height=0.3, segments=20, **STEEL)]}]})

# Multiball kicker in the plunger lane: lets balls pass to the plunger, and
# during multiball serving (and just after a saved ball) catches each new
# ball and fires it up the lane.
lane["children"].append({
    "name": "MultiBall_Kicker", "tag": "Hole_Multi", "position": r4([LANE_X, 0.15, -4.5]),
    "components": [{"type": "BoxCollider", "isTrigger": True, "size": [0.39, 0.3, 0.1]},
                   {"type": "AudioSource"},
                   {"type": "MultiBall", "Spawn": "Kick_Spawn", "Slingshot_force": 24, "Time_Part_1": 0.6,
                    "s_Shoot_Ball": "sounds/kickout_hole.wav"}],
    "children": [{"name": "Kick_Spawn", "position": [0, -0.015, 0.2]}]})
for p in lane["children"]:
    if p["name"] == "Plunger_Spawn":
        p["position"] = r4([LANE_X, 0.145, -4.2])

# Nudge-enable zones: touch nudging is on while the ball is in play, off while
# it waits in the plunger lane.
lane["children"].append({"name": "Nudge_Zone_On", "position": r4([LANE_X, 0.15, 0.9]),
                         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [0.39, 0.3, 0.2]},
                                        {"type": "Tilt_TriggerPreventBugTilt", "b_Enable": True}]})
lane["children"].append({"name": "Nudge_Zone_Off", "position": r4([LANE_X, 0.15, -3.9]),
                         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [0.39, 0.3, 0.2]},
                                        {"type": "Tilt_TriggerPreventBugTilt", "b_Enable": False}]})

# ---------------------------------------------------------------- lamps
# Every lamp stands on an insert that the playfield art paints under it:
# a white ring round a dark socket (round) or an arrow outline. The lamp is
# a tinted insert sprite with an additive glow over it.
ROUND, ARROW = "round", "arrow"
C_GREEN, C_CYAN, C_ORANGE, C_MAGENTA = (0.3, 1.0, 0.45), (0.2, 0.85, 1.0), (1.0, 0.55, 0.1), (1.0, 0.3, 0.9)
C_RED, C_YELLOW, C_BLUE, C_WHITE, C_VIOLET = (1.0, 0.2, 0.15), (1.0, 0.85, 0.2), (0.25, 0.5, 1.0), (1.0, 0.95, 0.85), (0.65, 0.35, 1.0)
LAMPS = []       # name, x, z, shape, colour, size, yaw


def lamp(name, x, z, shape, colour, size=0.28, yaw=0.0):
    LAMPS.append((name, x, z, shape, colour, size, yaw))
    return name


LANE_LAMPS = [lamp(f"Lamp_Lane_{c}", x, 4.02, ROUND, C_GREEN, 0.24) for c, x in zip("STAR", TOP_LANES)]
ORBIT_LAMPS = [lamp("Lamp_Orbit_Left", -2.3, -0.45, ARROW, C_MAGENTA, 0.4, -22),
               lamp("Lamp_Orbit_Right", 1.58, -0.35, ARROW, C_MAGENTA, 0.4, 24)]
SPIN_LAMPS = [lamp(f"Lamp_Spin_{i + 1}", -1.78, -1.25 + 0.28 * i, ROUND, C_BLUE, 0.22) for i in range(5)]
BANK_A_LAMPS = [lamp(f"Lamp_Target_A{i + 1}", -1.88, z, ROUND, C_ORANGE, 0.2) for i, (_, (x, z)) in enumerate(BANK_A)]
BANK_B_LAMPS = [lamp(f"Lamp_Target_B{i + 1}", x, z - 0.37, ROUND, C_CYAN, 0.22) for i, (_, (x, z)) in enumerate(BANK_B)]
STANDUP_LAMPS = []
for i, (_, (x, z), yaw) in enumerate(STANDUPS):
    fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    STANDUP_LAMPS.append(lamp(f"Lamp_Standup_{i + 1}", x + fx * 0.33, z + fz * 0.33, ROUND, C_RED, 0.2))
BUMPER_LAMPS = [lamp(f"Lamp_Power_{i + 1}", CX - 0.75 + 0.3 * i, 1.92, ROUND, C_MAGENTA, 0.2) for i in range(6)]
HOLE_LAMP = lamp("Lamp_Hole", HOLE[0] + 0.05, HOLE[1] - 0.42, ARROW, C_YELLOW, 0.32, 160)
RAMP_LAMPS = []
for i, k in enumerate((0.95, 0.68, 0.41)):
    RAMP_LAMPS.append(lamp(f"Lamp_Ramp_{i + 1}", RAMP_ENTRY[0] - math.sin(math.radians(RAMP_YAW)) * k - 0.05,
                           RAMP_ENTRY[1] - math.cos(math.radians(RAMP_YAW)) * k, ARROW, C_VIOLET, 0.3, RAMP_YAW))
JACKPOT_LAMP = lamp("Lamp_Jackpot", CX, 0.4, ROUND, C_YELLOW, 0.4)
SKILL_LAMP = lamp("Lamp_Skillshot", ORBIT_L_LANE, 2.15, ARROW, C_WHITE, 0.3, 180)
KICKBACK_LAMP = lamp("Lamp_Kickback", -2.43, -3.1, ROUND, C_RED, 0.22)
SHOOT_AGAIN = lamp("Lamp_ShootAgain", CX, -3.85, ROUND, C_RED, 0.3)
BALL_SAVER = lamp("Lamp_BallSaver", CX, -3.3, ROUND, C_BLUE, 0.3)
MULT_LAMPS = [lamp(f"Lamp_x{2 * (i + 1)}", CX - 0.9 + 0.45 * i, -2.55, ROUND, C_YELLOW, 0.28) for i in range(5)]
MISSION_COLOURS = [C_GREEN, C_MAGENTA, C_ORANGE, C_CYAN, C_VIOLET, C_WHITE, C_RED]
MISSION_LAMPS = [lamp(f"Lamp_Mission_{i + 1}", CX - 1.2 + 0.4 * i, -1.75, ROUND, MISSION_COLOURS[i], 0.22) for i in range(7)]

# Painted words: text, x, z, height, bold, colour, turn (degrees, positive clockwise seen from above).
LABELS = [
    ("NEBULA", -0.6, -0.55, 0.36, True, (1.0, 0.85, 1.0), 0),
    ("SHOOT AGAIN", CX, -4.12, 0.09, True, C_YELLOW, 0), ("BALL SAVE", CX, -3.57, 0.09, True, C_WHITE, 0),
    ("JACKPOT", CX, 0.13, 0.09, True, C_YELLOW, 0), ("SPIN", -1.78, -1.48, 0.08, True, C_WHITE, 0),
    ("ORBIT", -2.25, -0.8, 0.08, True, C_WHITE, 0), ("ORBIT", 1.5, -0.7, 0.08, True, C_WHITE, 0),
    ("RAMP", 0.38, -1.55, 0.08, True, C_WHITE, 0), ("KICKBACK", -2.43, -3.36, 0.06, True, C_WHITE, 0),
    ("POWER", CX, 1.7, 0.07, True, C_WHITE, 0), ("LOCK", HOLE[0] - 0.3, HOLE[1] - 0.3, 0.07, True, C_WHITE, 0),
    ("SKILL", ORBIT_L_LANE, 2.42, 0.06, True, C_WHITE, 0),
] + [(f"{2 * (i + 1)}X", CX - 0.9 + 0.45 * i, -2.78, 0.08, True, C_WHITE, 0) for i in range(5)] + \
    [(c, x, 4.62, 0.12, True, C_WHITE, 0) for c, x in zip("STAR", TOP_LANES)]


def lamp_object(name, x, z, shape, colour, size, yaw):
    """A lamp on its insert: dark plastic (a fifth of its colour) when off, 3.5 × its colour in emission when lit."""
    return {"template": "Arrow_Lamp" if shape == ARROW else "Lamp", "name": name, "position": r4([x, 0.004, z]),
            "rotation": [0, rnd(yaw), 0],
            "components": [mesh("plane", size=r4([size * (1.05 if shape == ARROW else 1), 0, size * (1.05 if shape == ARROW else 1)]),
                                color=r4([colour[0] * 0.2, colour[1] * 0.2, colour[2] * 0.2, 1])),
                           {"type": "ChangeSpriteRenderer", "Emission_On": r4([colour[0] * 3.5, colour[1] * 3.5, colour[2] * 3.5, 1]),
                            "Emission_Off_": [0, 0, 0, 1], "b_Blinking": name in BLINKING}]}


# Shoot again, ball save and the skillshot lamp blink while lit.
BLINKING = {SHOOT_AGAIN, BALL_SAVER, SKILL_LAMP}
lamps_group = group("Lamps")
for desc in LAMPS:
    lamps_group["children"].append(lamp_object(*desc))

# ---------------------------------------------------------------- lamp patterns
# Every lamp group plays the same numbered patterns, made from its lamps'
# places on the table, one row every four frames (1/15 s).
ROW = 1 / 15
LAMP_AT = {name: (x, z) for name, x, z, *_ in LAMPS}
for name, p in BUMPERS:
    LAMP_AT[f"Table/Upper/{name}/Cap"] = p
LAMP_AT["Sling_Left_Plastic"], LAMP_AT["Sling_Right_Plastic"] = comet(-1.545, -2.925), comet(1.125, -2.925)
CENTRE = (CX, 0.0)


def rows(places, frames, lit):
    """`frames` rows; row k lights lamp j when lit(k, x, z)."""
    return ["".join("1" if lit(k, x, z) else "0" for x, z in places) for k in range(frames)]


def sweep(places, up=True, n=22, width=1.4):
    def lit(k, x, z):
        front = -5.5 + 11 * k / (n - 1)
        return abs((z if up else -z) - front) < width / 2
    return rows(places, n, lit)


def flashes(places, times, on=3, off=3):
    return rows(places, times * (on + off), lambda k, x, z: k % (on + off) < on)


def spiral(places, turns=2, n=36):
    def lit(k, x, z):
        a = math.degrees(math.atan2(z - CENTRE[1], x - CENTRE[0]))
        sweep_a = (k / n * 360 * turns) % 360 - 180
        d = abs((a - sweep_a + 180) % 360 - 180)
        return d < 35
    return rows(places, n, lit)


def rings(places, times=2, n=16):
    def lit(k, x, z):
        r = math.hypot(x - CENTRE[0], z - CENTRE[1])
        return abs(r - 6.0 * (k % n) / (n - 1)) < 0.7
    return rows(places, n * times, lit)


def halves(places, times=3, n=6):
    return rows(places, 2 * n * times, lambda k, x, z: (x < CENTRE[0]) == ((k // n) % 2 == 0))


def sparkle(places, n=24, seed=5):
    return rows(places, n, lambda k, x, z: (hash((round(x, 3), round(z, 3), k, seed)) & 0xff) < 90)


def side(places, left=True, times=3, n=4):
    return rows(places, 2 * n * times, lambda k, x, z: ((x < CENTRE[0]) == left) and (k // n) % 2 == 0)


def dark(places, n=1):
    return rows(places, n, lambda k, x, z: False)


# Pattern numbers (the same in every group); leds_Multi show n plays pattern n.
PATTERNS = [
    ("attract", lambda pl: sweep(pl) + sweep(pl) + spiral(pl) + rings(pl) + halves(pl) + flashes(pl, 3) + dark(pl, 6)),
    ("new ball", lambda pl: sweep(pl) + flashes(pl, 2) + dark(pl)),
    ("ball lost", lambda pl: sweep(pl, up=False) + dark(pl)),
    ("ball saved", lambda pl: flashes(pl, 4) + dark(pl)),
    ("mission part", lambda pl: flashes(pl, 1, 2, 2) + dark(pl)),
    ("mission start", lambda pl: rings(pl) + dark(pl)),
    ("mission complete", lambda pl: sparkle(pl) + flashes(pl, 3) + dark(pl)),
    ("mission failed", lambda pl: sweep(pl, up=False, n=14) + dark(pl)),
    ("kickback", lambda pl: side(pl) + dark(pl)),
    ("jackpot", lambda pl: spiral(pl, 1, 20) + flashes(pl, 2) + dark(pl)),
]
SHOW = {name: i for i, (name, _) in enumerate(PATTERNS)}


def lamp_group(name, lamps, **mode):
    places = [LAMP_AT[n] for n in lamps]
    return {"name": name, "tag": "Leds_Groups", "components": [
        {"type": "Manager_Led_Animation", "timeBetweenTwoLight": round(ROW, 4), "b_Mission": False, **mode,
         "list_Led_Pattern": [{"pattern": make(places)} for _, make in PATTERNS]},
        {"type": "Manager_Grp_Leds", "obj_Led": lamps}]}


def cf(v):
    """A C++ float literal."""
    return f"{float(v):.4f}".rstrip("0").rstrip(".") + ".0f" if float(v) == int(v) else f"{float(v):.4f}".rstrip("0") + "f"


def write_layout(path):
    """The art's view of the table: inserts, parts and words, for nebula_art.cpp."""
    out = ["// Written by tools/tables/make_nebula_scene.py from the Nebula table's layout; do not edit.",
           "// The playfield painter puts an insert under every lamp and paints round the parts.",
           "#pragma once", "", "namespace pl::textures::nebula {", "",
           f"constexpr float kHalfW = {cf(HW)}, kHalfL = {cf(HL)}, kCx = {cf(CX)}, kFlipperZ = {cf(FZ)};",
           f"constexpr float kLaneX = {cf(LANE_X)}, kLaneWallX = {cf(LANE_WALL_X)}, kLaneTop = {cf(LANE_TOP)};",
           f"constexpr float kArchZ = {cf(ARCH_Z)}, kArchR = {cf(ARCH_R)};",
           f"constexpr float kOrbitLeftX = {cf(ORBIT_L_X)}, kOrbitRightX = {cf(ORBIT_R_X)}, kOrbitRightTop = {cf(ORBIT_R_TOP)};",
           f"constexpr float kTopLaneZ = {cf(TOP_LANE_Z)};",
           f"constexpr float kDx = {cf(DX)}, kDz = {cf(DZ)};  // Comet's lower playfield moved by this", "",
           "struct LampSpot {", "  const char* name;", "  float x, z, size, yaw;", "  bool arrow;", "  float r, g, b;", "};",
           "inline constexpr LampSpot kLamps[] = {"]
    for name, x, z, shape, colour, size, yaw in LAMPS:
        out.append(f'    {{"{name}", {cf(x)}, {cf(z)}, {cf(size)}, {cf(yaw)}, {"true" if shape == ARROW else "false"}, '
                   f'{cf(colour[0])}, {cf(colour[1])}, {cf(colour[2])}}},')
    out += ["};", "", "struct Part {", "  const char* name;", "  float x, z;", "};", "inline constexpr Part kParts[] = {"]
    parts = BUMPERS + BANK_A + BANK_B + [(n, p) for n, p, _ in STANDUPS] + [("Kickout_Hole", HOLE), ("Kickback", KICKBACK),
                                                                             ("Ramp_Entry", RAMP_ENTRY), ("Switch_Post", SWITCH)]
    for name, (x, z) in parts:
        out.append(f'    {{"{name}", {cf(x)}, {cf(z)}}},')
    out += ["};", "", "struct Label {", "  const char* text;", "  float x, z, height;", "  bool bold;", "  float r, g, b, turn;", "};",
            "inline constexpr Label kLabels[] = {"]
    for text, x, z, h, bold, c, turn in LABELS:
        out.append(f'    {{"{text}", {cf(x)}, {cf(z)}, {cf(h)}, {"true" if bold else "false"}, {cf(c[0])}, {cf(c[1])}, {cf(c[2])}, '
                   f'{cf(turn)}}},')
    out += ["};", "", "}  // namespace pl::textures::nebula", ""]
    with open(path, "w") as f:
        f.write("\n".join(out))


# ---------------------------------------------------------------- the scene
MANAGER = {
    "name": "Manager_Game",
    "components": [
        {"type": "Manager_Game", "BestScoreName": "Table_Nebula_BestScore", "Life": 3, "ball": "Ball",
         "Txt_Game": ["TILT", "STEADY!", "", "BALL ", "PRESS START", "<size=9>BONUS ", " x ", "", "<size=11>TOTAL",
                      "NEXT STAR", "BALL SAVED", "EXTRA BALL!", "BALL LOST", "GAME OVER", "LAUNCH!", "NEBULA",
                      "<size=11>HIGH SCORE"],
         "a_LoseBall": "sounds/ball_lost.wav", "a_Bonus_Screen": "sounds/bonus.wav", "s_Load_Ball": "sounds/new_ball.wav",
         "s_Warning": "sounds/tilt_warning.wav", "s_Tilt": "sounds/tilt_warning.wav", "a_BallSave": "sounds/extra_ball.wav",
         "obj_Launcher_MultiBall": "MultiBall_Kicker"},
        {"type": "Manager_Input_Setting"},
        {"type": "AudioSource"},
        {"type": "Project_Settings", "init_Gravity": [0, -98.1, 0], "init_BounceTreshold": 0.3, "init_SleepThreshold": 0.01,
         "init_DefaultContactOffset": 0.0025, "init_SolverIterationCount": 7},
    ],
}

CAMERA = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 8.5, -8.9], "rotation": [48, 0, 0],
          "components": [{"type": "Camera", "fieldOfView": 50, "minAspect": 1.15, "nearClip": 0.3, "farClip": 60,
                          "backgroundColor": [0.012, 0.01, 0.025, 1]}]}

LIGHTS = {"name": "Lights", "children": [
    {"name": "KeyLight", "position": [0, 6, 0], "rotation": [58, 28, 0],
     "components": [{"type": "Light", "lightType": "directional", "color": [1, 0.95, 0.9], "intensity": 0.7,
                     "shadows": True, "shadowStrength": 0.8}]},
    {"name": "Flood_Left", "position": [-2.6, 4.5, -3.8], "rotation": [38, 29, 0],
     "components": [{"type": "Light", "lightType": "spot", "color": [1, 0.88, 0.8], "intensity": 0.9, "range": 15,
                     "spotAngle": 75, "shadows": True, "shadowStrength": 0.6}]},
    {"name": "Flood_Right", "position": [2.6, 4.5, -3.8], "rotation": [38, -29, 0],
     "components": [{"type": "Light", "lightType": "spot", "color": [1, 0.88, 0.8], "intensity": 0.9, "range": 15, "spotAngle": 75}]},
    {"name": "Flood_Back", "position": [0, 5.0, 6.4], "rotation": [42, 180, 0],
     "components": [{"type": "Light", "lightType": "spot", "color": [0.75, 0.7, 1], "intensity": 0.8, "range": 15, "spotAngle": 75}]},
]}

LCD = {"name": "LCD", "rotation": [48, 0, 0],
       "components": [{"type": "Canvas", "renderMode": 2, "columns": 128, "rows": 32, "panelSize": [3.2, 0.8],
                       "onColor": [4.0, 1.5, 0.25, 1], "offColor": [0.06, 0.025, 0.01, 1]}, {"type": "RectTransform"}],
       "children": [
           {"name": "txt_Score", "components": [
               {"type": "RectTransform", "anchorMin": [0, 0.42], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
               {"type": "Text", "text": "NEBULA", "fontSize": 15, "alignment": "upperCenter", "font": "fonts/DejaVuSans-Bold.ttf"}]},
           {"name": "txt_Ball", "components": [
               {"type": "RectTransform", "anchorMin": [0.02, 0], "anchorMax": [0.5, 0.42], "sizeDelta": [0, 0]},
               {"type": "Text", "text": "", "fontSize": 7, "alignment": 3}]},
           {"name": "txt_Timer", "components": [
               {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.98, 0.42], "sizeDelta": [0, 0]},
               {"type": "Text", "text": "", "fontSize": 7, "alignment": 5}]},
           {"name": "LCD_Content", "comment": "the missions' LCD animations show here",
            "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}]}

LCD_PLACEMENT = {"name": "LCD_Placement", "components": [
    {"type": "LCD_Screen", "cam": "Main Camera", "lCD_Screen": "LCD", "Screen_Position_X": 0.17,
     "Screen_Position_Y": 0.88, "Screen_Position_Z": 8.5}]}


# ---------------------------------------------------------------- wiring
# The devices, lamps, missions, holes and cameras, added to the parts above
# as their components are in the game (HAVE).
def find_obj(name, objs=None):
    for o in (objs if objs is not None else table_children + [MANAGER, CAMERA, LIGHTS, LCD, LCD_PLACEMENT]):
        if o.get("name") == name:
            return o
        found = find_obj(name, o.get("children", []))
        if found:
            return found
    return None


def comps(name):
    o = find_obj(name)
    if o is None:
        raise KeyError(name)
    return o.setdefault("components", [])


# Device numbers in the hit reports (missions match them).
INDEX = {"Bumper_1": 11, "Bumper_2": 12, "Bumper_3": 13, "Sling_Left_Face": 21, "Sling_Right_Face": 22,
         "Target_A1": 31, "Target_A2": 32, "Target_A3": 33, "Target_B1": 34, "Target_B2": 35, "Target_B3": 36,
         "Standup_1": 37, "Standup_2": 38, "Rollover_TopLane_1": 41, "Rollover_TopLane_2": 42, "Rollover_TopLane_3": 43,
         "Rollover_TopLane_4": 44, "Rollover_Orbit_Left": 45, "Rollover_Orbit_Right": 46, "Rollover_Ramp": 47,
         "Spinner_Laps": 51, "Kickout_Hole": 61, "Kickback": 62, "Switch_Post": 71, "MultiBall_Kicker": 81}

# The missions: (object name, number, title, settings); the devices report to
# the missions that have them in a group.
MISSIONS = []
TOP_LANE_ROLLOVERS = [n for n, _ in ROLLOVERS if "TopLane" in n]
# Every type flag is written: the engine's defaults make both groups target groups.
NO_TYPE = {f"Grp_{g}_{t}": False for g in (1, 2) for t in ("Target", "Rollover", "Bumper", "Spinner", "Hole")}


def mission(name, number, title, **fields):
    MISSIONS.append((name, number, title, {**NO_TYPE, **fields}))


def texts(part1, part2="", start="", word="", fail="<size=13>FAILED"):
    """The 14 text slots of a mission: sizes that fit the LCD's 32 rows under the title."""
    return ["<size=11>COMPLETE", fail, "<size=11>MULTIPLIER X", "<size=11>SUPER BONUS", part1, part2,
            "<size=9>RANDOM BONUS", "<size=11>EXTRA BALL", "<size=11>BALL SAVER", " PTS", "<size=11>KICKBACK OPEN", word,
            "<size=11>JACKPOT", start]


mission("Mission_Star", 1, "<size=9>STAR", Grp_1_Rollover=True, Rollover_Type3_Grp_1=True, SpecificText=True,
        obj_Grp_1=TOP_LANE_ROLLOVERS, obj_Grp_1_Leds=LANE_LAMPS, HowManyTime_Gpr2=0, Multiplier=True, Points=25000,
        b_PauseMissionMode=False, InitMissionWhenBallLost=False, Led_Mission_Complete=MISSION_LAMPS[0],
        Mission_Txt=texts("<size=13>LANES ", word="STAR"))
mission("Mission_Orbit", 2, "<size=9>ORBITS", Grp_1_Rollover=True, Rollover_Order_Grp_1=True, HowManyTime_Gpr1=2,
        obj_Grp_1=["Rollover_Orbit_Left", "Rollover_Orbit_Right"], obj_Grp_1_Leds=ORBIT_LAMPS,
        Grp_2_Spinner=True, obj_Grp_2=["Spinner_Laps"], HowManyTime_Gpr2=40, obj_Grp_2_Leds=SPIN_LAMPS,
        b_Mission_Timer=True, Mission_Time=25, ExtraBall=True, Points=50000, Led_Mission_Complete=MISSION_LAMPS[1],
        Mission_Txt=texts("<size=13>ORBITS ", "<size=13>SPINS ", "<size=11>SPIN IT!", fail="<size=13>TIME UP"))
mission("Mission_Targets", 3, "<size=9>TARGETS", Grp_1_Target=True, Target_No_Order_Grp_1=True,
        obj_Grp_1=[n for n, _ in BANK_A], obj_Grp_1_Leds=BANK_A_LAMPS,
        Grp_2_Target=True, Target_No_Order_Grp_2=False, Target_Order_Grp_2=True, obj_Grp_2=[n for n, _ in BANK_B],
        obj_Grp_2_Leds=BANK_B_LAMPS, b_Mission_Multi_Timer=True, Mission_Time=15, BallSaver=True, BallSaverDuration=20,
        Points=40000, InitMissionWhenBallLost=False, Led_Mission_Complete=MISSION_LAMPS[2],
        Mission_Txt=texts("<size=13>BANK A ", "<size=13>BANK B ", "<size=11>BANK B IN ORDER", fail="<size=13>TIME UP"))
POWER_G2 = dict(Grp_2_Hole=True, obj_Grp_2=["Kickout_Hole"], HowManyTime_Gpr2=1, obj_Grp_2_Leds=[HOLE_LAMP]) if HAVE["holes"] \
    else dict(HowManyTime_Gpr2=0)
mission("Mission_Power", 4, "<size=9>POWER", Grp_1_Bumper=True, obj_Grp_1=[n for n, _ in BUMPERS], HowManyTime_Gpr1=6,
        obj_Grp_1_Leds=BUMPER_LAMPS, **POWER_G2, KickBack=True, obj_Door_Kickback=["Kickback_Door"],
        obj_Led_Kickback=[KICKBACK_LAMP], Points=30000, Led_Mission_Complete=MISSION_LAMPS[3],
        Mission_Txt=texts("<size=13>POPS ", "<size=13>LOCK ", "<size=11>SHOOT THE LOCK"))
mission("Mission_Supernova", 5, "<size=9>SUPERNOVA", Grp_1_Rollover=True, Rollover_No_Order_Grp_1=True,
        obj_Grp_1=["Rollover_Ramp"], HowManyTime_Gpr1=3, obj_Grp_1_Leds=RAMP_LAMPS,
        Grp_2_Rollover=True, Rollover_No_Order_Grp_2=True, obj_Grp_2=["Rollover_Ramp", "Rollover_Orbit_Left", "Rollover_Orbit_Right"],
        HowManyTime_Gpr2=3, multiBall=True, numberOfBall=2, JackpotPoints=75000, Points=100000,
        Led_Mission_InProgress=JACKPOT_LAMP, Led_Mission_Complete=MISSION_LAMPS[4], InitMissionWhenBallLost=False,
        Mission_Txt=texts("<size=13>RAMPS ", "", "<size=11>MULTIBALL!", fail="<size=11>SUPERNOVA OVER"))
mission("Mission_Skillshot", 6, "<size=9>SKILL SHOT", Grp_1_Rollover=True, Rollover_No_Order_Grp_1=True,
        obj_Grp_1=["Rollover_Orbit_Left"], HowManyTime_Gpr1=1, HowManyTime_Gpr2=0, b_SkillShot=True,
        Skillshot_Target_num=INDEX["Rollover_Orbit_Left"], Led_SkillShot=SKILL_LAMP, SkillshotDuration=5,
        Skillshot_Points=500000, Points=5000, Led_Mission_Complete=MISSION_LAMPS[5],
        sfx_Skillshot="sounds/extra_ball.wav", sfx_Skillshot_Fail="sounds/mission_fail.wav",
        LCD_AnimNumComplete=-1, Mission_Txt=[""] * 14)
mission("Mission_Rescue", 7, "<size=9>RESCUE", Grp_1_Target=True, Target_No_Order_Grp_1=True,
        obj_Grp_1=[n for n, _, _ in STANDUPS], obj_Grp_1_Leds=STANDUP_LAMPS, Grp_2_Target=True, Target_Type_Stationary=True,
        obj_Grp_2=[n for n, _, _ in STANDUPS], BeginWithKickBack=True, obj_Door_Kickback=["Kickback_Door"],
        obj_Led_Kickback=[KICKBACK_LAMP], Random_Bonus=True, BallSaverDuration=15, Points=20000,
        InitMissionWhenBallLost=False, Led_Mission_Complete=MISSION_LAMPS[6],
        Mission_Txt=texts("<size=13>STAND-UPS ", "<size=13>AGAIN ", "<size=11>HIT THEM AGAIN"))
# Feedback of every mission: the lamp shows, the planet, the LCD animations and sounds.
FEEDBACK = {"LED_Anim_Num_Part1": -1, "LED_Anim_Num_Part2": SHOW["mission start"], "LED_Anim_Num_Part3": -1,
            "LED_Anim_Num_Complete": SHOW["mission complete"], "LED_Anim_Num_Fail": SHOW["mission failed"],
            "PlayfieldAnimation": "Planet", "PF_AnimNumPart1": -1, "PF_AnimNumPart2": 1, "PF_AnimNumPart3": -1,
            "PF_AnimNumComplete": 2, "PF_AnimNumFail": -1,
            "obj_Anim_On_Led_Display": ["LCD_Nebula_Go", "LCD_Nebula_Done"], "LCD_AnimNumPart1": -1, "LCD_AnimNumPart2": 0,
            "LCD_AnimNumPart3": -1, "LCD_AnimNumComplete": 1, "LCD_AnimNumFail": -1,
            "sfx_Part1": "sounds/mission_step.wav", "sfx_Part2": "sounds/mission_start.wav", "sfx_Part3": "sounds/mission_step.wav",
            "sfx_Complete": "sounds/mission_complete.wav", "sfx_Fail": "sounds/mission_fail.wav",
            "Toys": ["Ramp_Beacon"], "AnimNums": [2]}
EXTRA_FEEDBACK = {"Mission_Supernova": {"LED_Anim_Num_Part1": SHOW["mission part"], "LED_Anim_Num_Part3": SHOW["jackpot"]},
                  "Mission_Orbit": {"LED_Anim_Num_Part1": SHOW["mission part"]}}


def receivers(device):
    if not HAVE["missions"]:
        return []
    return [f"Missions/{name}" for name, _, _, f in MISSIONS if device in f.get("obj_Grp_1", []) + f.get("obj_Grp_2", [])]


def device_fields(name):
    return {"index": INDEX[name], "Parent_Manager": receivers(name)}


def wire_devices():
    def patch(name, kind, **fields):
        for c in comps(name):
            if c["type"] == kind:
                c.update(fields)
                return
        comps(name).append({"type": kind, **fields})

    for i, (name, _) in enumerate(BUMPERS):
        patch(name, "Bumper_js", **device_fields(name), Toys=["Planet"], AnimNums=[i])
    for name, _ in BANK_A + BANK_B:
        patch(name, "Target", **device_fields(name))
    for name, _, _ in STANDUPS:
        patch(name, "Target", **device_fields(name))
    for name, _ in ROLLOVERS + [("Rollover_Ramp", None)]:
        patch(name, "Rollovers", **device_fields(name), Points=3000 if "TopLane" in name else 5000)
    for name in ("Sling_Left_Face", "Sling_Right_Face"):
        patch(name, "Slingshot", **device_fields(name))
    patch("Spinner_Laps", "Spinner_LapCounter", **device_fields("Spinner_Laps"))
    # Gates and posts that the game raises and drops: targets that never report.
    for name in ("Ramp_Gate", "Centre_Post"):
        patch(name, "Target", b_Drop_Target=False, Points=0, MinMagnitude=1000)
    patch("Kickback_Door", "Target", b_Drop_Target=False, Points=0, MinMagnitude=1000, ActivatePosY=0.001, DesactivatePosY=-0.03,
          MoveSpeed=1, Sfx_ActivateDesactivate="sounds/target_hit.wav")


def wire_holes():
    # The kickout hole: a low box the ball rolls onto, its exit point aimed
    # down the table at the right flipper.
    kx, kz = HOLE
    aim = math.degrees(math.atan2(comet(0.59, 0)[0] + 0.2 - kx, FZ - kz))
    find_obj("Kickout_Hole").update({"tag": "Hole"})
    comps("Kickout_Hole").extend([
        {"type": "BoxCollider", "size": [0.3, 0.01, 0.3], "center": [0, -0.005, 0]},
        {"type": "AudioSource"},
        {"type": "Hole", **device_fields("Kickout_Hole"), "Part_1_TimeToRespawn": 1.5, "Explosion_force": 14, "randomForce": 2,
         "Sfx_Load_Ball": "sounds/kickout_hole.wav", "Sfx_Shoot_Ball": "sounds/kickout_hole.wav", "Points": 5000,
         "Toy_Enter": "Hole_Burst", "AnimNunEnter": 0, "MovingObjects": "Hole_Shutter", "bClose": True}])
    find_obj("Kickout_Hole")["children"].append({"name": "Spawn_Hole", "position": [0, BALL + 0.03, 0], "rotation": [0, rnd(aim), 0]})
    # The kickback: its block catches a ball while the door is down and fires
    # it back up the outlane; the door rises half a second later.
    find_obj("Kickback").update({"tag": "Hole"})
    comps("Kickback").extend([
        {"type": "AudioSource"},
        {"type": "Hole", **device_fields("Kickback"), "Mission_Kickback": True, "obj_Target": "Kickback_Door",
         "KickbackLedAnimation": SHOW["kickback"], "obj_Led": KICKBACK_LAMP, "Part_1_TimeToRespawn": 0.3, "Explosion_force": 16,
         "Sfx_Load_Ball": "sounds/kickout_hole.wav", "Sfx_Shoot_Ball": "sounds/plunger_kick.wav", "Points": 1000,
         "MovingObjects": "Hole_Shutter", "b_Open": True}])
    find_obj("Kickback").setdefault("children", []).append({"name": "Spawn_Hole", "position": [0, BALL + 0.01, 0], "rotation": [0, 60, 0]})
    # The sliding shutter is paused with the table's toys.
    find_obj("Hole_Shutter").update({"tag": "AnimatedObject"})
    comps("Hole_Shutter").append({"type": "movingObject", "endPosition": 0.3, "speed_Open": 1, "speed_Close": 1})
    # The ramp's gate: a ball off the ramp raises it across the mouth, one
    # through the left orbit drops it again.
    upper["children"].append({"name": "Gate_Close", "position": r4([1.9, RAMP_TOP + 0.15, 3.12]),
                              "components": [{"type": "BoxCollider", "isTrigger": True, "size": [0.4, 0.3, 0.2]},
                                             {"type": "Gate", "b_Trigger_Open": False, "obj_Gate": "Ramp_Gate"}]})
    upper["children"].append({"name": "Gate_Open", "position": r4([ORBIT_L_LANE, 0.15, 2.3]),
                              "components": [{"type": "BoxCollider", "isTrigger": True, "size": [0.42, 0.3, 0.12]},
                                             {"type": "Gate", "b_Trigger_Open": True, "obj_Gate": "Ramp_Gate"}]})
    # A ball that rolls back down the ramp behind the raised gate drops it
    # (otherwise it would rest against the gate until a left orbit).
    fx, fz = RAMP_ENTRY[0] + math.sin(math.radians(RAMP_YAW)) * 0.06, RAMP_ENTRY[1] + math.cos(math.radians(RAMP_YAW)) * 0.06
    upper["children"].append({"name": "Gate_Release", "position": r4([fx, 0.15, fz]), "rotation": [0, rnd(RAMP_YAW), 0],
                              "components": [{"type": "BoxCollider", "isTrigger": True, "size": [RAMP_W, 0.3, 0.16]},
                                             {"type": "Gate", "b_Trigger_Open": True, "obj_Gate": "Ramp_Gate"}]})
    # The mechanical switch: a steel post right of the bumpers.
    sw = find_obj("Switch_Post")
    sw["layer"] = 8
    sw["components"] = [{"type": "switchMech", "index": INDEX["Switch_Post"], "Parent_Manager": receivers("Switch_Post"),
                         "Points": 2500, "Sfx_Hit": "sounds/rail_hit.wav"}]


# ---------------------------------------------------------------- camera and interface
# The camera rig as on Comet (docs/cameras.md): the pivot glides between
# view targets written in the rig's frame; the main camera on it carries the
# LCD. Nebula's views are Comet's, moved back and up for the longer, wider
# table (× 1.05); two focus zones look at the top of the table (entered from
# the left orbit's top and off the ramp) and at the ramp (entered at its
# mouth); a trigger across the playfield below the banks leaves them.
FOCUS = [("Focus_Top", [0, 8.6, -1.2], [62, 0, 0]), ("Focus_Ramp", [1.0, 7.6, -2.1], [60, -6, 0])]
rig = None


def wire_cameras():
    global rig
    views = [("Follow_Ball", None, None),
             ("Cam_1_Fixed", [0, -0.6, 0], [60.0, 0, 0]), ("Cam_1_Vertical", [0, -0.6, 0], [60.0, 0, 0]),
             ("Cam_2_Fixed", [0, 0, -0.74], [60.0, 0, 0]), ("Cam_2_Horizontal", [0, 0, -0.74], [60.0, 0, 0]),
             ("Cam_3_Table", [0, 14.9, -4.1], [72, 0, 0]), ("Cam_4_Cabinet", [0, 8.9, -10.6], [44, 0, 0]),
             ("Cam_Plunger", [0, 6.3, -7.35], [60.0, 0, 0])] + FOCUS
    kids = []
    for name, pos, rot in views:
        o = {"name": name}
        if pos is not None:
            o["position"], o["rotation"] = pos, rot
        kids.append(o)
    lcd = dict(LCD)
    lcd["rotation"] = [0, 0, 0]
    lcd["comment"] = "On the camera, so that it faces it on every view; LCD_Screen places it in the view."
    follow = {"type": "CameraSmoothFollow", "obj_Follow_Ball": "Follow_Ball",
              "cam1": {"Target_Fixed_Cam_1": "Cam_1_Fixed", "Target_Vertical_Cam_1": "Cam_1_Vertical", "Max_Pos_Y_Cam_1": 2.4,
                       "LimitCam1": -2.7, "SpeedCam_1": 18, "Cam1_PosY": 11.9, "Cam1_PosZ": -8.1,
                       "offsetPortaitViewPositionCam1": [0.4, -0.2]},
              "cam2": {"Target_Fixed_Cam_2": "Cam_2_Fixed", "Target_Horizontal_Cam_2": "Cam_2_Horizontal", "Max_Pos_Z_Cam_2": 3.0,
                       "LimitCam2": -2.1, "SpeedCam_2": 14, "Cam2_PosY": 7.9, "Cam2_PosZ": -7.1,
                       "offsetPortaitViewPositionCam2": [1.8, 0.8]},
              "cam3": {"Target_Fixed_Cam_3": "Cam_3_Table", "Cam3_PosY": 0, "Cam3_PosZ": 0, "offsetPortaitViewPositionCam3": [1.6, -0.4]},
              "cam4": {"Target_Fixed_Cam_4": "Cam_4_Cabinet", "Cam4_PosY": 0, "Cam4_PosZ": 0,
                       "offsetPortaitViewPositionCam4": [2.4, -2.0]},
              "camPlunger": {"Target_Plunger": "Cam_Plunger", "CamPlunger_PosY": 0, "CamPlunger_PosZ": 0,
                             "offsetPortaitViewPositionPlunger": [2.6, 0.4]},
              "focusCams": [{"Target_Fixed": name, "Focus_PosY": 0, "Focus_PosZ": 0, "ChangeCamSpeed": 1.2,
                             "offsetPortaitViewPositionFocus": [2.0, -0.4]} for name, _, _ in FOCUS]}
    kids.append({"name": "Pivot_Cam", "tag": "PivotCam", "position": [0.228, 11.3, -8.1], "rotation": [60.0, 0, 0],
                 "components": [follow],
                 "children": [{"name": "Main Camera", "tag": "MainCamera",
                               "components": [{"type": "Camera", "fieldOfView": 50, "minAspect": 0, "nearClip": 0.3, "farClip": 60,
                                               "backgroundColor": [0.012, 0.01, 0.025, 1]},
                                              {"type": "Animator", "controller": "anim/table_camera.controller.json"},
                                              {"type": "Camera_Movement"}],
                               "children": [lcd]}]})
    rig = {"name": "Camera_Rig", "comment": "The table camera: the pivot glides between the view targets; the main camera on it shakes.",
           "position": [-0.228, 0, 0], "children": kids}
    # Focus volumes: tag-free triggers on the playfield.
    for name, pos, size, zone in (("Focus_Enter_Top", (ORBIT_L_LANE, 2.45), [0.42, 0.3, 0.1], 0),
                                  ("Focus_Enter_Ramp", (RAMP_PATH[1][0], RAMP_PATH[1][2]), [RAMP_W, 0.3, 0.1], 1),
                                  ("Focus_Leave", (CX, 0.2), [4.9, 0.3, 0.1], -1)):
        upper["children"].append({"name": name, "position": r4([pos[0], 0.15 + (RAMP_PATH[1][1] if "Ramp" in name else 0), pos[1]]),
                                  "components": [{"type": "BoxCollider", "isTrigger": True, "size": size},
                                                 {"type": "FocusCamEnterExit", "FocusCam": zone}]})
    upper["children"].append({"name": "Focus_Enter_Top_Ramp", "position": r4([1.9, RAMP_TOP + 0.3, 3.12]),
                              "components": [{"type": "BoxCollider", "isTrigger": True, "size": [0.4, 0.3, 0.2]},
                                             {"type": "FocusCamEnterExit", "FocusCam": 0}]})


# The in-game interface: Comet's menu panel (start, pause and game-over cards
# with the name entry), pause-and-view buttons, event system, button relay,
# high-score list and name-entry prompt, with Nebula's name.
INTERFACE = []


def wire_panels():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    comet_scene = json.load(open(os.path.join(root, "assets", "scenes", "Table_Comet.json")))
    text = json.dumps([o for o in comet_scene["objects"] if o["name"] in ("Interface", "EventSystem", "UI_Manager", "LeaderboardSystem", "NameEntry")])
    for old, new in (('"COMET"', '"NEBULA"'), ('"CATCH THE TAIL"', '"LIGHT THE STARS"'), ("#FFCC44FF", "#D9A0FFFF"),
                     ("#0B1226E8", "#120B26E8")):
        text = text.replace(old, new)
    INTERFACE.extend(json.loads(text))
    comet_manager = next(o for o in comet_scene["objects"] if o["name"] == "Manager_Game")["components"][0]
    MANAGER["components"][0].update({k: comet_manager[k] for k in ("PosGameUI", "btn_UI", "eventSystem")})


def mission_lamps():
    """The lamps that belong to a mission's own lamp group."""
    owned = []
    if HAVE["missions"]:
        for _, _, _, f in MISSIONS:
            owned += f.get("obj_Grp_1_Leds", []) + f.get("obj_Grp_2_Leds", [])
    return owned


GROUPS = []


def wire_lamps():
    m = MANAGER["components"][0]
    progress = [f["Led_Mission_InProgress"] for *_, f in MISSIONS if "Led_Mission_InProgress" in f] if HAVE["missions"] else []
    # The skillshot and kickback lamps show their state and play in no group,
    # so that no show leaves them dark.
    special = set([SHOOT_AGAIN, BALL_SAVER, SKILL_LAMP, KICKBACK_LAMP] + MULT_LAMPS + MISSION_LAMPS + mission_lamps() + progress)
    playfield = [name for name, *_ in LAMPS if name not in special]
    GROUPS.extend([
        lamp_group("Leds_Bonus", [SHOOT_AGAIN, BALL_SAVER], b_extraBall_or_BallSaver=True),
        lamp_group("Leds_Multiplier", MULT_LAMPS, b_Multiplier=True),
        lamp_group("Leds_Mission_Complete", MISSION_LAMPS, b_Mission_Leds_Grp=True),
    ] + ([lamp_group("Leds_Playfield", playfield, b_Leds_Grp=True)] if playfield else []) + [
        lamp_group("Leds_Bumpers", [f"Table/Upper/{n}/Cap" for n, _ in BUMPERS], b_Leds_Grp=True),
        lamp_group("Leds_Slings", ["Sling_Left_Plastic", "Sling_Right_Plastic"], b_Leds_Grp=True),
    ] + ([lamp_group("Leds_Mission_Progress", progress, b_Mission_Leds_Mission_Part=True)] if progress else []))
    players = [g["name"] for g in GROUPS] + ([f"Missions/{name}" for name, *_ in MISSIONS] if HAVE["missions"] else [])
    m.update({"obj_Led_ExtraBall": SHOOT_AGAIN, "obj_Led_Ball_Saver": BALL_SAVER, "obj_Multiplier_Leds": MULT_LAMPS,
              "StartGameWithBallSaver": True, "StartDuration": 10,
              "leds_Multi": [{"obj": players, "num_pattern": [n] * len(players)} for n in range(len(PATTERNS))],
              "AnimDemoPlayfield": SHOW["attract"], "NewBallLedAnimation": SHOW["new ball"],
              "GameOverLedAnimation": SHOW["ball lost"], "BallSaverLedAnimation": SHOW["ball saved"]})
    MANAGER["components"].append({"type": "Blink", "Blink_Time_ms": 0.25})


MISSION_ROOT = {"name": "Missions", "comment": "the table's missions (docs/tables.md)", "children": []}
LCD_ANIMATIONS = {
    "LCD_Nebula_Go": {"name": "LCD_Nebula_Go", "tag": "Led_animation", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Animator", "controller": "anim/lcd_mission_go.controller.json"}, {"type": "Anim_On_LCD"}],
        "children": [{"name": f"Arrows_{ab}", "children": [
            {"name": side, "components": [{"type": "RectTransform", "anchorMin": [0.01, 0], "anchorMax": [0.99, 1], "sizeDelta": [0, 0]},
                                          {"type": "Text", "text": txt, "fontSize": 7, "alignment": align}]}
            for side, txt, align in (("Left", mark, "middleLeft"), ("Right", mark[::-1].replace(">", "<"), "middleRight"))]}
            for ab, mark in (("A", ">"), ("B", ">>"))]},
    "LCD_Nebula_Done": {"name": "LCD_Nebula_Done", "tag": "Led_animation", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Animator", "controller": "anim/lcd_mission_done.controller.json"}, {"type": "Anim_On_LCD"}],
        "children": [{"name": f"Stars_{lr}", "components": [
            {"type": "RectTransform", "anchorMin": [0.01, 0], "anchorMax": [0.99, 1], "sizeDelta": [0, 0]},
            {"type": "Text", "text": "+\n*\n+\n*", "fontSize": 7, "alignment": align}]}
            for lr, align in (("L", "middleLeft"), ("R", "middleRight"))]},
}


def wire_missions():
    for name, number, title, f in MISSIONS:
        fields = {**FEEDBACK, **EXTRA_FEEDBACK.get(name, {}), **f, "Mission_Txt_name": title}
        lamps = fields.get("obj_Grp_1_Leds", []) + fields.get("obj_Grp_2_Leds", [])
        fields.setdefault("obj_Grp_1_Leds", [])
        fields.setdefault("obj_Grp_2_Leds", [])
        places = [LAMP_AT[n] for n in lamps]
        player = {"type": "Manager_Led_Animation", "timeBetweenTwoLight": round(ROW, 4),
                  "list_Led_Pattern": [{"pattern": make(places) if places else ["0"]} for _, make in PATTERNS]}
        MISSION_ROOT["children"].append({"name": name, "tag": "Missions", "components": [
            {"type": "Mission_Start", **fields}, {"type": "MissionIndex", "mission_Index": number}, {"type": "Pause_Mission"},
            player, {"type": "AudioSource"},
            {"type": "MissionCreator", "missionName": name, "uniqueMissionID": number,
             "InitMissionWhenBallLost": fields.get("InitMissionWhenBallLost", True),
             "b_PauseMissionMode": fields.get("b_PauseMissionMode", True), "mission_Txt_Name": title,
             "HowManyTimeGrp_1": fields.get("HowManyTime_Gpr1", 3), "HowManyTimeGrp_2": fields.get("HowManyTime_Gpr2", 3),
             "points": fields.get("Points", 20000), "multiball": fields.get("multiBall", False),
             "beginWithKickback": fields.get("BeginWithKickBack", False)}]})
    TEMPLATES.update(LCD_ANIMATIONS)
    MANAGER["components"][0].update({"Deactivate_Obj": ["Centre_Post"]})


def wire_manager():
    wire_missions()


if HAVE["devices"]:
    wire_devices()
if HAVE["cameras"]:
    wire_cameras()
if HAVE["panels"]:
    wire_panels()
if HAVE["holes"]:
    wire_holes()
if HAVE["missions"]:
    wire_manager()
if HAVE["lamps"]:
    wire_lamps()


def build():
    scene = {
        "comment": "Nebula: the second table, written by tools/tables/make_nebula_scene.py (edit that, not this file). "
                   "1 unit = 10 cm; the playfield is 5.6 x 11 units, inclined 6.5 degrees (docs/tables.md).",
        "settings": {
            "physics": {"gravity": [0, -98.1, 0], "bounceThreshold": 0.3, "sleepThreshold": 0.01,
                        "contactOffset": 0.0025, "solverIterations": 7, "defaultFriction": 0.3},
            "render": {"ambient": [0.035, 0.03, 0.055], "skyColor": [0.85, 0.8, 0.9], "horizonColor": [0.12, 0.09, 0.12],
                       "groundColor": [0.03, 0.03, 0.1], "exposure": 1.0, "bloomThreshold": 1.0, "bloomIntensity": 0.9,
                       "bloomRadius": 1.0},
        },
        "templates": TEMPLATES,
        "objects": [
            {"name": "Table", "rotation": [-INCLINE, 0, 0], "children": table_children},
            MANAGER] + ([rig] if rig else [CAMERA]) + [LIGHTS] + ([] if rig else [LCD]) + [LCD_PLACEMENT,
        ] + ([{"name": "Lamp_Groups", "children": GROUPS}] if GROUPS else []) + \
        ([MISSION_ROOT] if MISSION_ROOT["children"] else []) + INTERFACE + [
        ],
    }
    return scene


def dumps(v, indent=0):
    """JSON with short arrays on one line and long lists of small arrays wrapped, like the other scenes."""
    pad, inner = "  " * indent, "  " * (indent + 1)
    if isinstance(v, dict):
        if not v:
            return "{}"
        items = [f"{inner}{json.dumps(k)}: {dumps(x, indent + 1)}" for k, x in v.items()]
        one = "{" + ", ".join(f"{json.dumps(k)}: {dumps(x, indent + 1)}" for k, x in v.items()) + "}"
        if len(one) + len(inner) <= 120 and "\n" not in one:
            return one
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v):
            one = "[" + ", ".join(json.dumps(x) for x in v) + "]"
            if len(one) + len(inner) <= 120:
                return one
        if all(isinstance(x, list) and all(not isinstance(y, (dict, list)) for y in x) for x in v) or \
                all(not isinstance(x, (dict, list)) for x in v):
            parts = [dumps(x, indent + 1) for x in v]
            lines, line = [], ""
            for part in parts:
                if line and len(line) + len(part) + 2 + len(inner) > 120:
                    lines.append(line + ",")
                    line = part
                else:
                    line = part if not line else line + ", " + part
            lines.append(line)
            return "[\n" + "\n".join(inner + ln for ln in lines) + "\n" + pad + "]"
        one = "[" + ", ".join(dumps(x, indent + 1) for x in v) + "]"
        if len(one) + len(inner) <= 120 and "\n" not in one:
            return one
        return "[\n" + ",\n".join(inner + dumps(x, indent + 1) for x in v) + "\n" + pad + "]"
    return json.dumps(v)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    path = os.path.join(root, "assets", "scenes", "Table_Nebula.json")
    with open(path, "w") as f:
        f.write(dumps(build()) + "\n")
    print(path)
    layout = os.path.join(root, "tools", "textures", "nebula_layout.h")
    write_layout(layout)
    print(layout)


if __name__ == "__main__":
    main()
