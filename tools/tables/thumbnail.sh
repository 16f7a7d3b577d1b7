#!/bin/sh
# The menu thumbnail of a table: the table in its attract show, seen by its
# camera in a portrait window, without its panels (the start card would
# cover the playfield). From the repository root, after a build:
#   tools/tables/thumbnail.sh Table_Nebula assets/textures/menu_thumb_nebula.png
set -eu
table=$1
out=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 - "assets/scenes/$table.json" "$tmp/$table.json" <<'PY'
import json, sys
scene = json.load(open(sys.argv[1]))
panels = ("Interface", "EventSystem", "UI_Manager")
scene["objects"] = [o for o in scene["objects"] if o["name"] not in panels]
for o in scene["objects"]:
    for c in o.get("components", []):
        if c.get("type") == "Manager_Game":
            for k in ("PosGameUI", "btn_UI", "eventSystem"):
                c.pop(k, None)
json.dump(scene, open(sys.argv[2], "w"))
PY
build/pinlight --assets assets --scene-file "$tmp/$table.json" --portrait --windowed 270x480 --screenshot "$out" --at 2
