"""Character tile frames, answer cells and their outlines, selection outlines, level cards."""

import random

from common import GOLD, GREEN, f, linear, polar, radial, rrect, shadow_filter, star_points, svg

RAINBOW = ["#E8503A", "#F5913D", "#F5C93D", "#3BA55C", "#1FB5C4", "#2F7DD1", "#8E5BD0"]

OUTER = rrect(5, 5, 140, 140, 30)
INNER = rrect(21, 21, 108, 108, 18)


def ring(outer, inner):
    return f'<path d="{outer}{inner}" fill-rule="evenodd"'


def tile(border, defs="", centre=("#FFFFFF", "#F6F1E8"), edge="#00000055"):
    """A 150-unit tile frame at 2x: patterned border, light centre for a dark character."""
    defs += (
        shadow_filter("shadow", 3, 3, 0.3)
        + linear("centre", [(0, centre[0]), (1, centre[1])])
        + linear("sheen", [(0, "#FFFFFF", 0.6), (0.35, "#FFFFFF", 0.1), (0.6, "#FFFFFF", 0)])
        + f'<clipPath id="frame"><path d="{OUTER}"/></clipPath>'
    )
    body = (
        f'<g filter="url(#shadow)"><path d="{rrect(5, 8, 140, 140, 30)}" fill="{edge}"/>'
        f'<path d="{OUTER}" fill="#FFFFFF"/></g>'
        f'<g clip-path="url(#frame)">{border}</g>'
        f'{ring(OUTER, INNER)} fill="url(#sheen)"/>'
        f'<path d="{rrect(7, 7, 136, 136, 28)}" fill="none" stroke="#FFFFFF" stroke-opacity="0.45" stroke-width="1.5"/>'
        f'<path d="{rrect(19, 19, 112, 112, 20)}" fill="none" stroke="#000000" stroke-opacity="0.18" stroke-width="3"/>'
        f'<path d="{INNER}" fill="url(#centre)"/>'
        f'<path d="{rrect(23, 23, 104, 104, 16)}" fill="none" stroke="#FFFFFF" stroke-opacity="0.9" stroke-width="1.5"/>'
    )
    return svg(300, 300, body, defs, view=(150, 150))


def solid(light, main, dark, tint):
    defs = linear("border", [(0, light), (0.5, main), (1, dark)])
    return tile('<rect width="150" height="150" fill="url(#border)"/>', defs, ("#FFFFFF", tint), dark)


def gradient_sweep():
    stops = [(i / (len(RAINBOW) - 1), c) for i, c in enumerate(RAINBOW)]
    defs = linear("border", stops, 0, 0, 1, 1)
    return tile('<rect width="150" height="150" fill="url(#border)"/>', defs)


def rings():
    body = "".join(
        f'<circle cx="75" cy="75" r="{110 - i * 6}" fill="{RAINBOW[i % len(RAINBOW)]}"/>' for i in range(10)
    )
    return tile(body)


def diagonal_stripes():
    body = "".join(
        f'<rect x="{-150 + i * 12}" y="-40" width="12" height="260" fill="{RAINBOW[i % len(RAINBOW)]}" '
        f'transform="rotate(45 75 75)"/>'
        for i in range(40)
    )
    return tile(body)


def dots():
    body = '<rect width="150" height="150" fill="#F27BA0"/>'
    for row in range(12):
        for col in range(12):
            x = col * 13 + (6.5 if row % 2 else 0)
            y = row * 13
            colour = "#FFFFFF" if (row + col) % 3 else "#FFE36B"
            body += f'<circle cx="{f(x)}" cy="{y}" r="3.6" fill="{colour}"/>'
    return tile(body)


def sunburst():
    body = '<rect width="150" height="150" fill="#E8503A"/>'
    wedges = 24
    for i in range(0, wedges, 2):
        a0, a1 = i * 360 / wedges, (i + 1) * 360 / wedges
        p0, p1 = polar(75, 75, 120, a0), polar(75, 75, 120, a1)
        body += f'<path d="M75 75L{f(p0[0])} {f(p0[1])}L{f(p1[0])} {f(p1[1])}Z" fill="#F5B83D"/>'
    return tile(body)


def sunset():
    defs = linear("border", [(0, "#FFD36B"), (0.45, "#F47459"), (1, "#A2449E")])
    return tile('<rect width="150" height="150" fill="url(#border)"/>', defs, ("#FFFFFF", "#FBF0F3"))


def checks():
    pastel = ["#7FC8F8", "#FFE45E", "#FF6392", "#5AD2A0"]
    body = ""
    size = 10
    for row in range(15):
        for col in range(15):
            body += f'<rect x="{col * size}" y="{row * size}" width="{size}" height="{size}" fill="{pastel[(row + col * 2) % 4]}"/>'
    return tile(body)


def chevrons():
    body = '<rect width="150" height="150" fill="#2F7DD1"/>'
    colours = ["#F5B83D", "#FFFFFF", "#E8503A", "#3BA55C"]
    for i in range(24):
        y = -10 + i * 7.5
        pts = " ".join(f"{x},{f(y + (6 if (x // 10) % 2 else 0))}" for x in range(-10, 170, 10))
        body += f'<polyline points="{pts}" fill="none" stroke="{colours[i % 4]}" stroke-width="3.6" stroke-linejoin="miter"/>'
    return tile(body)


def four_sides():
    sides = [("#E8503A", "M0 0H150L75 75Z"), ("#F5B83D", "M150 0V150L75 75Z"),
             ("#3BA55C", "M150 150H0L75 75Z"), ("#2F7DD1", "M0 150V0L75 75Z")]
    body = "".join(f'<path d="{d}" fill="{c}"/>' for c, d in sides)
    return tile(body)


def night_sky():
    defs = linear("border", [(0, "#3A4FA8"), (1, "#141C4A")])
    body = '<rect width="150" height="150" fill="url(#border)"/>'
    rnd = random.Random(10)
    placed = 0
    while placed < 34:
        x, y = rnd.uniform(4, 146), rnd.uniform(4, 146)
        if 24 < x < 126 and 24 < y < 126:
            continue
        size = rnd.uniform(2.2, 4.4)
        colour = rnd.choice(["#FFE58A", "#FFFFFF", "#F5B83D"])
        body += f'<polygon points="{star_points(x, y, size, size * 0.45)}" fill="{colour}"/>'
        placed += 1
    return tile(body, defs, ("#FFFFFF", "#EEF0FA"))


def blossoms():
    body = '<rect width="150" height="150" fill="#C8302A"/>'
    body += f'<path d="{rrect(9, 9, 132, 132, 26)}" fill="none" stroke="#F5C94D" stroke-width="1.6"/>'
    rnd = random.Random(11)
    spots = [(14, 14), (136, 14), (14, 136), (136, 136), (75, 12), (75, 138), (12, 75), (138, 75),
             (42, 12), (108, 13), (42, 138), (108, 137), (12, 42), (13, 108), (138, 42), (137, 108)]
    for x, y in spots:
        r = 5.2 if (x, y) in spots[:4] else 3.8
        rot = rnd.uniform(0, 72)
        petals = "".join(
            f'<circle cx="{f(polar(x, y, r * 0.9, rot + k * 72)[0])}" cy="{f(polar(x, y, r * 0.9, rot + k * 72)[1])}" r="{f(r * 0.62)}" fill="#FFD9E0"/>'
            for k in range(5)
        )
        body += petals + f'<circle cx="{x}" cy="{y}" r="{f(r * 0.4)}" fill="#F5B83D"/>'
    return tile(body)


def answer_outline(light, dark):
    """Answer cell outline: a rounded frame round a white face (128 px). The game tints the
    whole sprite with the cell's colour, so the face shows white or light yellow."""
    defs = linear("frame", [(0, light), (1, dark)])
    outer, inner = rrect(3, 3, 122, 122, 24), rrect(11, 11, 106, 106, 17)
    body = (
        f'<path d="{rrect(9, 9, 110, 110, 19)}" fill="#FFFFFF"/>'
        f'{ring(outer, inner)} fill="url(#frame)"/>'
        f'<path d="{rrect(4.5, 4.5, 119, 119, 23)}" fill="none" stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="1.5"/>'
    )
    return svg(128, 128, body, defs)


def cell(top, bottom, edge, rim):
    """Answer cell background, 104 units at 2x."""
    defs = shadow_filter("shadow", 2.5, 2.5, 0.3) + linear("face", [(0, top), (1, bottom)])
    body = (
        f'<g filter="url(#shadow)"><path d="{rrect(4, 6, 96, 94, 20)}" fill="{edge}"/>'
        f'<path d="{rrect(4, 3, 96, 94, 20)}" fill="url(#face)"/></g>'
        f'<path d="{rrect(6, 5, 92, 90, 18)}" fill="none" stroke="{rim}" stroke-width="2"/>'
        f'<path d="{rrect(10, 7, 84, 30, 14)}" fill="#FFFFFF" fill-opacity="0.45"/>'
    )
    return svg(208, 208, body, defs, view=(104, 104))


def selection_outline(selected):
    """Outline of a chooser item, transparent inside (320 px)."""
    outer, inner = rrect(10, 10, 300, 300, 44), rrect(24, 24, 272, 272, 32)
    if not selected:
        defs = linear("frame", [(0, "#EFE4CF"), (1, "#C9B793")]) + shadow_filter("shadow", 3, 3, 0.3)
        body = (
            f'<g filter="url(#shadow)">{ring(outer, inner)} fill="url(#frame)"/></g>'
            f'<path d="{rrect(13, 13, 294, 294, 41)}" fill="none" stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="2"/>'
        )
        return svg(320, 320, body, defs)
    glow_outer, glow_inner = rrect(2, 2, 316, 316, 50), rrect(28, 28, 264, 264, 30)
    defs = (
        linear("frame", [(0, "#FFE9A8"), (0.5, GOLD[1]), (1, GOLD[3])])
        + '<filter id="glow" x="-10%" y="-10%" width="120%" height="120%"><feGaussianBlur stdDeviation="5"/></filter>'
        + shadow_filter("shadow", 3, 3, 0.35)
    )
    check = (
        f'<g filter="url(#shadow)"><circle cx="270" cy="50" r="34" fill="#FFFFFF"/>'
        f'<circle cx="270" cy="50" r="28" fill="{GREEN[1]}"/></g>'
        '<path d="M255 51L266 62L286 40" fill="none" stroke="#FFFFFF" stroke-width="9" '
        'stroke-linecap="round" stroke-linejoin="round"/>'
    )
    body = (
        f'{ring(glow_outer, glow_inner)} fill="{GOLD[1]}" opacity="0.7" filter="url(#glow)"/>'
        f'{ring(outer, inner)} fill="url(#frame)" stroke="{GOLD[3]}" stroke-width="2"/>'
        f'<path d="{rrect(20, 20, 280, 280, 36)}" fill="none" stroke="#E8503A" stroke-width="5"/>'
        f'<path d="{rrect(13, 13, 294, 294, 41)}" fill="none" stroke="#FFFFFF" stroke-opacity="0.7" stroke-width="2"/>'
        + check
    )
    return svg(320, 320, body, defs)


def level_tile():
    """Level card background (480 x 560 units): warm panel with a gold rim and corner marks."""
    defs = (
        shadow_filter("shadow", 6, 6, 0.3)
        + linear("card", [(0, "#FFFDF7"), (1, "#F6EAD3")])
        + linear("rim", [(0, "#FFE9A8"), (0.5, GOLD[1]), (1, GOLD[3])])
    )
    corners = ""
    for cx, cy, rot in ((40, 40, 0), (440, 40, 90), (440, 520, 180), (40, 520, 270)):
        corners += (
            f'<path d="M{cx - 12} {cy + 22}V{cy - 4}A8 8 0 0 1 {cx - 4} {cy - 12}H{cx + 22}" '
            f'fill="none" stroke="#E8503A" stroke-width="5" stroke-linecap="round" '
            f'transform="rotate({rot} {cx} {cy})"/>'
        )
    body = (
        f'<g filter="url(#shadow)"><path d="{rrect(12, 12, 456, 532, 36)}" fill="url(#rim)"/></g>'
        f'<path d="{rrect(20, 20, 440, 516, 30)}" fill="url(#card)"/>'
        f'<path d="{rrect(28, 28, 424, 500, 24)}" fill="none" stroke="{GOLD[2]}" stroke-opacity="0.5" stroke-width="2"/>'
        + corners
    )
    return svg(480, 560, body, defs)


# Solid styles: (light, main, dark, centre tint).
SOLIDS = {
    "blue": ("#6AA8EA", "#2F7DD1", "#1F5CA0", "#EEF5FD"),
    "red": ("#F58A72", "#E8503A", "#B23624", "#FDF0EC"),
    "green": ("#72CC8C", "#3BA55C", "#28793F", "#EEF8F0"),
    "cray": ("#6ADCE6", "#1FB5C4", "#13828E", "#EBF9FA"),
    "purple": ("#B48DE6", "#8E5BD0", "#643AA0", "#F4EFFB"),
    "yellow": ("#FFE08A", "#F5B83D", "#C98A1C", "#FFF8E6"),
    "black": ("#6A6A6A", "#3A3A3A", "#161616", "#F2F2F2"),
}

PATTERNS = {
    "click_pic_rainbow": gradient_sweep,
    "click_pic_rainbow2": rings,
    "click_pic_rainbow3": diagonal_stripes,
    "click_pic_rainbow4": dots,
    "click_pic_rainbow5": sunburst,
    "click_pic_rainbow6": sunset,
    "click_pic_rainbow7": checks,
    "click_pic_rainbow8": chevrons,
    "click_pic_rainbow9": four_sides,
    "click_pic_rainbow10": night_sky,
    "click_pic_rainbow11": blossoms,
}


def sprites():
    out = {f"MainScene/click_pic_{name}": solid(*c) for name, c in SOLIDS.items()}
    out.update({f"MainScene/{name}": draw() for name, draw in PATTERNS.items()})
    out["MainScene/Outline004"] = answer_outline("#5A5A5A", "#1E1E1E")
    out["MainScene/Outline004_Red"] = answer_outline("#F47459", "#B8321F")
    out["UI/cell_back"] = cell("#FFFFFF", "#F1E9DA", "#CDBFA5", "#FFFFFF")
    out["UI/cell_input"] = cell("#FFF7D1", "#FFE594", "#E0AE3E", "#FFFBEA")
    out["Sprite/Outline003"] = selection_outline(False)
    out["Sprite/Outline003_Selected"] = selection_outline(True)
    out["UI/level_tile"] = level_tile()
    return out

