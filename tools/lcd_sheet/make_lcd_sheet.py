#!/usr/bin/env python3
"""Writes a scene that shows every LCD text of a table on copies of its LCD.

The sheet has one panel per game text (Txt_Game 0 to 16 as posted, on the
main line with the ball line empty), the three end-of-ball displays with
sample numbers, and the game display (score and ball line). Take its
picture with:

  tools/lcd_sheet/make_lcd_sheet.py assets/scenes/Table_Comet.json /tmp/lcd_sheet.json
  build/pinlight --scene-file /tmp/lcd_sheet.json --screenshot lcd.png --at 0.5 --windowed 1400x1000
"""
import copy
import json
import sys


def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
        hit = find(o.get("children", []), name)
        if hit:
            return hit
    return None


def component(obj, type_name):
    for c in obj.get("components", []):
        if c.get("type") == type_name:
            return c
    return None


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_lcd_sheet.py TABLE_SCENE.json OUT_SCENE.json")
    table = json.load(open(sys.argv[1]))
    manager = component(find(table["objects"], "Manager_Game"), "Manager_Game")
    texts = manager["Txt_Game"]
    lcd = None
    stack = list(table["objects"])
    while stack and lcd is None:
        o = stack.pop(0)
        stack += o.get("children", [])
        for c in o.get("components", []):
            if c.get("type") == "Canvas" and c.get("renderMode") in (2, "dotMatrix"):
                lcd = o
    if lcd is None:
        sys.exit("no dot-matrix canvas in " + sys.argv[1])
    t = lambda i: texts[i] if i < len(texts) else ""
    # (main line, ball line) per panel: what the manager writes for each message.
    panels = [(t(i), "") for i in range(17)]
    panels.append((t(5) + "\n12" + t(6) + "100 x \n4" + t(7), ""))  # bonus display
    panels.append((t(8) + "\n1234560", ""))                      # total score
    panels.append((t(16) + "\n987650", ""))                      # attract best score
    panels.append((t(2) + "123456789", t(3) + "1"))               # game display
    size = component(lcd, "Canvas").get("panelSize", [1, 0.25])
    columns = 3
    objects = []
    for i, (main_line, ball_line) in enumerate(panels):
        p = copy.deepcopy(lcd)
        p["name"] = "LCD_%d" % i
        p["position"] = [(i % columns) * size[0] * 1.08, -(i // columns) * size[1] * 1.25, 0]  # the steps below
        p["rotation"] = [0, 0, 0]
        for child in p.get("children", []):
            text = component(child, "Text")
            if not text:
                continue
            if child["name"] == "txt_Score":
                text["text"] = main_line
            elif child["name"] == "txt_Ball":
                text["text"] = ball_line
            else:
                text["text"] = ""
        objects.append(p)
    rows = (len(panels) + columns - 1) // columns
    step_x, step_y = size[0] * 1.08, size[1] * 1.25
    half_w = ((columns - 1) * step_x + size[0]) / 2
    half_h = ((rows - 1) * step_y + size[1]) / 2
    aspect = 1.4  # the --windowed 1400x1000 picture
    objects.append({
        "name": "Sheet Camera",
        "position": [half_w - size[0] / 2, -(half_h - size[1] / 2), -10],
        "components": [{"type": "Camera", "projection": "orthographic",
                        "orthographicSize": max(half_h, half_w / aspect) * 1.03,
                        "backgroundColor": [0.01, 0.01, 0.015, 1]}]})
    sheet = {"settings": {"render": table.get("settings", {}).get("render", {})}, "objects": objects}
    json.dump(sheet, open(sys.argv[2], "w"), indent=1)


if __name__ == "__main__":
    main()
