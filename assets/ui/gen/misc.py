"""Backgrounds, stars, locks, dialog pieces, marks, glows and particles."""

import random

from common import (
    BLUE, GOLD, PANEL, VERMILION, blur_filter, f, linear, polar, radial, rrect,
    shadow_filter, star_points, svg,
)


def paper_background():
    """Warm paper (1080 x 1920): fine grain, long faint fibres, a soft vignette."""
    defs = (
        '<filter id="grain" x="0" y="0" width="100%" height="100%">'
        '<feTurbulence type="fractalNoise" baseFrequency="0.9" numOctaves="2" seed="4"/>'
        '<feColorMatrix type="matrix" values="0 0 0 0 0.45  0 0 0 0 0.33  0 0 0 0 0.18  0 0 0 0.09 0"/>'
        "</filter>"
        '<filter id="fibres" x="0" y="0" width="100%" height="100%">'
        '<feTurbulence type="fractalNoise" baseFrequency="0.02 0.09" numOctaves="3" seed="9"/>'
        '<feColorMatrix type="matrix" values="0 0 0 0 0.55  0 0 0 0 0.42  0 0 0 0 0.25  0 0 0 -1.6 0.9"/>'
        '<feComponentTransfer><feFuncA type="linear" slope="0.16"/></feComponentTransfer>'
        "</filter>"
        '<filter id="clouds" x="0" y="0" width="100%" height="100%">'
        '<feTurbulence type="fractalNoise" baseFrequency="0.0025" numOctaves="3" seed="2"/>'
        '<feColorMatrix type="matrix" values="0 0 0 0 0.85  0 0 0 0 0.70  0 0 0 0 0.48  0 0 0 0.5 -0.18"/>'
        "</filter>"
        + linear("base", [(0, "#FBF4E4"), (1, "#F3E6CC")])
        + radial("vignette", [(0.55, "#8A6A3A", 0), (1, "#8A6A3A", 0.22)], r=0.75)
    )
    rnd = random.Random(7)
    strands = ""
    for _ in range(140):
        x, y = rnd.uniform(0, 1080), rnd.uniform(0, 1920)
        length, angle = rnd.uniform(30, 120), rnd.uniform(0, 180)
        bend = rnd.uniform(-14, 14)
        x1, y1 = polar(x, y, length, angle)
        mx, my = polar((x + x1) / 2, (y + y1) / 2, bend, angle + 90)
        strands += (
            f'<path d="M{f(x)} {f(y)}Q{f(mx)} {f(my)} {f(x1)} {f(y1)}" fill="none" stroke="#9C7A48" '
            f'stroke-opacity="{f(rnd.uniform(0.05, 0.12))}" stroke-width="{f(rnd.uniform(0.8, 1.8))}"/>'
        )
    body = (
        '<rect width="1080" height="1920" fill="url(#base)"/>'
        '<rect width="1080" height="1920" filter="url(#clouds)"/>'
        '<rect width="1080" height="1920" filter="url(#fibres)"/>'
        f"{strands}"
        '<rect width="1080" height="1920" filter="url(#grain)"/>'
        '<rect width="1080" height="1920" fill="url(#vignette)"/>'
    )
    return svg(1080, 1920, body, defs)


def star(filled):
    """A 100-unit star at 2x: gold with a darker rim, or an empty grey socket."""
    pts = star_points(50, 52, 44, 20)
    if filled:
        defs = (
            shadow_filter("shadow", 2.5, 3, 0.35)
            + linear("gold", [(0, "#FFE9A0"), (0.5, GOLD[1]), (1, GOLD[2])])
            + linear("sheen", [(0, "#FFFFFF", 0.7), (1, "#FFFFFF", 0)])
        )
        body = (
            f'<g filter="url(#shadow)"><polygon points="{pts}" fill="url(#gold)" stroke="{GOLD[3]}" '
            f'stroke-width="5" stroke-linejoin="round"/></g>'
            f'<polygon points="{star_points(50, 50, 30, 13)}" fill="url(#sheen)" opacity="0.6"/>'
        )
    else:
        defs = linear("socket", [(0, "#9E968A"), (1, "#CFC7BA")])
        body = (
            f'<polygon points="{pts}" fill="url(#socket)" fill-opacity="0.75" stroke="#7F786E" '
            f'stroke-width="5" stroke-linejoin="round"/>'
            f'<polygon points="{star_points(50, 53, 34, 15)}" fill="none" stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="2" stroke-linejoin="round"/>'
        )
    return svg(200, 200, body, defs, view=(100, 100))


def points():
    """The score's badge (100 units at 2x): a blue medal with a white cup, unlike the star,
    which is what stars are."""
    defs = (
        shadow_filter("shadow", 2.5, 3, 0.35)
        + linear("disc", [(0, BLUE[0]), (1, BLUE[2])])
        + linear("sheen", [(0, "#FFFFFF", 0.55), (1, "#FFFFFF", 0)])
    )
    cup = "M31 27H69V40C69 52 60 60 50 60C40 60 31 52 31 40Z"
    handles = "M31 32H23C23 44 28 48 35 49M69 32H77C77 44 72 48 65 49"
    body = (
        f'<g filter="url(#shadow)"><circle cx="50" cy="50" r="45" fill="url(#disc)" stroke="{BLUE[3]}" stroke-width="4"/></g>'
        f'<path d="M18 38A33 30 0 0 1 82 38" fill="none" stroke="url(#sheen)" stroke-width="10" stroke-linecap="round"/>'
        f'<path d="{handles}" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>'
        f'<path d="{cup}" fill="#FFFFFF"/>'
        f'<path d="{rrect(45, 58, 10, 12, 2)}" fill="#FFFFFF"/>'
        f'<path d="{rrect(36, 69, 28, 8, 3)}" fill="#FFFFFF"/>'
    )
    return svg(200, 200, body, defs, view=(100, 100))


def star_bar(fill):
    """Star progress bar (800 x 80): a dark rounded track, and a gold fill of the same shape."""
    if not fill:
        defs = linear("track", [(0, "#3A2E24", 0.75), (1, "#5A4A3A", 0.55)])
        body = (
            f'<path d="{rrect(4, 4, 792, 72, 36)}" fill="url(#track)"/>'
            f'<path d="{rrect(5, 5, 790, 70, 35)}" fill="none" stroke="#FFFFFF" stroke-opacity="0.5" stroke-width="3"/>'
            f'<path d="{rrect(12, 10, 776, 16, 8)}" fill="#000000" fill-opacity="0.25"/>'
        )
        return svg(800, 80, body, defs)
    defs = (
        linear("gold", [(0, "#FFE9A0"), (0.5, GOLD[1]), (1, GOLD[2])])
        + linear("sheen", [(0, "#FFFFFF", 0.75), (1, "#FFFFFF", 0)])
        + '<clipPath id="bar"><path d="' + rrect(10, 10, 780, 60, 30) + '"/></clipPath>'
    )
    stripes = "".join(
        f'<path d="M{x} 70L{x + 40} 10H{x + 64}L{x + 24} 70Z" fill="#FFFFFF" fill-opacity="0.16"/>'
        for x in range(-40, 800, 56)
    )
    body = (
        f'<path d="{rrect(10, 10, 780, 60, 30)}" fill="url(#gold)" stroke="{GOLD[3]}" stroke-width="2"/>'
        f'<g clip-path="url(#bar)">{stripes}</g>'
        f'<path d="{rrect(24, 14, 752, 20, 10)}" fill="url(#sheen)"/>'
    )
    return svg(800, 80, body, defs)


def lock(open_):
    """Padlock (120 units at 2x): steel shackle, gold body, keyhole; open when unlocked."""
    defs = (
        shadow_filter("shadow", 2.5, 3, 0.4)
        + linear("body", [(0, "#FFE08A"), (0.5, GOLD[1]), (1, GOLD[2])])
        + linear("steel", [(0, "#F2F2F2"), (0.5, "#B9BEC6"), (1, "#7D848E")], 0, 0, 1, 0)
        + linear("sheen", [(0, "#FFFFFF", 0.6), (1, "#FFFFFF", 0)])
    )
    shackle = "M38 58V40A22 22 0 0 1 82 40V58"
    transform = ' transform="translate(0 -14) rotate(-28 82 58)"' if open_ else ""
    body = (
        f'<g filter="url(#shadow)">'
        f'<path d="{shackle}" fill="none" stroke="#5F656E" stroke-width="15" stroke-linecap="round"{transform}/>'
        f'<path d="{shackle}" fill="none" stroke="url(#steel)" stroke-width="10" stroke-linecap="round"{transform}/>'
        f'<path d="{rrect(22, 54, 76, 58, 14)}" fill="url(#body)" stroke="{GOLD[3]}" stroke-width="3"/></g>'
        f'<path d="{rrect(27, 57, 66, 20, 9)}" fill="url(#sheen)"/>'
        f'<circle cx="60" cy="78" r="8" fill="#6B4A12"/>'
        f'<path d="M56 80L54 96H66L64 80Z" fill="#6B4A12"/>'
    )
    return svg(240, 240, body, defs, view=(120, 120))


def panel_ribbon():
    """Dialog title ribbon (900 x 160): a deep vermilion band with folded tails; deep
    enough that its white title reads at 4.5:1, the gold lines clear of the title."""
    c = VERMILION
    defs = (
        shadow_filter("shadow", 4, 5, 0.35)
        + linear("band", [(0, c[2]), (1, c[3])])
        + linear("tail", [(0, c[2]), (1, c[3])])
    )
    body = (
        '<g filter="url(#shadow)">'
        '<path d="M8 46H132V146H8L44 96Z" fill="url(#tail)"/>'
        '<path d="M892 46H768V146H892L856 96Z" fill="url(#tail)"/>'
        '<path d="M96 124L132 146V124Z" fill="#6E1F14"/>'
        '<path d="M804 124L768 146V124Z" fill="#6E1F14"/>'
        f'<path d="M96 14H804V124H96Z" fill="url(#band)"/></g>'
        f'<path d="M96 20H804M96 118H804" stroke="{GOLD[1]}" stroke-width="4"/>'
        '<path d="M96 16H804V60C560 48 340 48 96 60Z" fill="#FFFFFF" fill-opacity="0.06"/>'
    )
    return svg(900, 160, body, defs)


def dialog_panel():
    """Dialog panel (960 x 720): warm light panel, radius 36, soft shadow, thin gold line inside."""
    defs = shadow_filter("shadow", 10, 10, 0.3)
    body = (
        f'<g filter="url(#shadow)"><path d="{rrect(24, 16, 912, 672, 36)}" fill="{PANEL}" fill-opacity="0.96"/></g>'
        f'<path d="{rrect(40, 32, 880, 640, 26)}" fill="none" stroke="{GOLD[1]}" stroke-opacity="0.55" stroke-width="3"/>'
    )
    return svg(960, 720, body, defs)


def loading():
    """Spinner (256 px): twelve rounded bars fading round the circle; symmetric, to be rotated."""
    bars = ""
    for i in range(12):
        angle = i * 30
        opacity = 0.15 + 0.85 * (i / 11)
        bars += (
            f'<rect x="120" y="22" width="16" height="56" rx="8" fill="{VERMILION[1]}" '
            f'fill-opacity="{f(opacity)}" transform="rotate({angle} 128 128)"/>'
        )
    return svg(256, 256, bars)


def wrong_mark():
    """A big red cross (400 px) with a white rim and a dark shadow."""
    d = "M110 110L290 290M290 110L110 290"
    defs = shadow_filter("shadow", 6, 8, 0.45) + linear("red", [(0, VERMILION[0]), (1, VERMILION[2])])
    body = (
        f'<g filter="url(#shadow)"><path d="{d}" stroke="#FFFFFF" stroke-width="96" stroke-linecap="round"/></g>'
        f'<path d="{d}" stroke="{VERMILION[3]}" stroke-width="76" stroke-linecap="round"/>'
        f'<path d="{d}" stroke="url(#red)" stroke-width="64" stroke-linecap="round"/>'
        '<path d="M122 112L180 170M278 112L232 158" stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="14" stroke-linecap="round"/>'
    )
    return svg(400, 400, body, defs)


def all_right_glow():
    defs = radial("glow", [(0, "#FFFBE0", 0.95), (0.25, "#FFE27A", 0.8), (0.6, "#F5B83D", 0.35), (1, "#F5B83D", 0)])
    return svg(800, 800, '<circle cx="400" cy="400" r="400" fill="url(#glow)"/>', defs)


def sun_rays():
    """Light rays from the centre (1080 px), fading out; transparent between the rays."""
    defs = (
        radial("ray", [(0, "#FFFFFF", 0.95), (0.3, "#FFF1B8", 0.6), (1, "#FFE27A", 0)],
               cx=540, cy=540, r=540, extra=' gradientUnits="userSpaceOnUse"')
        + blur_filter("soft", 2)
    )
    rays = ""
    count = 18
    for i in range(count):
        a = i * 360 / count
        p0, p1 = polar(540, 540, 560, a - 4.2), polar(540, 540, 560, a + 4.2)
        rays += f'<path d="M540 540L{f(p0[0])} {f(p0[1])}L{f(p1[0])} {f(p1[1])}Z"/>'
    body = (
        f'<g fill="url(#ray)" filter="url(#soft)">{rays}</g>'
        '<circle cx="540" cy="540" r="200" fill="url(#core)"/>'
    )
    return svg(1080, 1080, body, defs + radial("core", [(0, "#FFFFFF", 0.8), (0.4, "#FFF1B8", 0.4), (1, "#FFE27A", 0)]))


def sparkle():
    defs = radial("halo", [(0, "#FFFFFF", 1), (0.3, "#FFF3B0", 0.7), (1, "#F5B83D", 0)])
    body = (
        '<circle cx="64" cy="64" r="60" fill="url(#halo)"/>'
        f'<polygon points="{star_points(64, 64, 60, 9, 4)}" fill="#FFFFFF"/>'
        f'<polygon points="{star_points(64, 64, 30, 6, 4, -45)}" fill="#FFFFFF" fill-opacity="0.8"/>'
    )
    return svg(128, 128, body, defs)


def firework():
    """A white-hot spark with a soft halo; tinted by the emitter."""
    defs = radial("spark", [(0, "#FFFFFF", 1), (0.22, "#FFFFFF", 0.95), (0.5, "#FFFFFF", 0.35), (1, "#FFFFFF", 0)])
    return svg(128, 128, '<circle cx="64" cy="64" r="62" fill="url(#spark)"/>', defs)


def raindrop():
    defs = (
        linear("water", [(0, "#E8F4FF", 0.35), (1, "#9CCBF2", 0.8)])
        + linear("edge", [(0, "#FFFFFF", 0.2), (1, "#FFFFFF", 0.9)])
    )
    d = "M32 6C40 40 58 64 58 90A26 26 0 0 1 6 90C6 64 24 40 32 6Z"
    body = (
        f'<path d="{d}" fill="url(#water)" stroke="url(#edge)" stroke-width="2.5"/>'
        '<path d="M20 84C20 74 24 66 28 60" fill="none" stroke="#FFFFFF" stroke-opacity="0.85" stroke-width="5" stroke-linecap="round"/>'
    )
    return svg(64, 128, body, defs)


def bubble():
    defs = (
        radial("inside", [(0, "#FFFFFF", 0), (0.7, "#BFE3FF", 0.12), (0.93, "#DDF0FF", 0.55), (1, "#FFFFFF", 0.85)])
        + radial("tint", [(0, "#FFB8E6", 0), (1, "#FFB8E6", 0.35)], cx=0.7, cy=0.75, r=0.5)
    )
    body = (
        '<circle cx="64" cy="64" r="60" fill="url(#inside)"/>'
        '<circle cx="64" cy="64" r="60" fill="url(#tint)"/>'
        '<path d="M30 46A40 40 0 0 1 58 24" fill="none" stroke="#FFFFFF" stroke-opacity="0.9" stroke-width="8" stroke-linecap="round"/>'
        '<circle cx="88" cy="92" r="5" fill="#FFFFFF" fill-opacity="0.7"/>'
    )
    return svg(128, 128, body, defs)


def frost_branch(rnd, x, y, angle, length, depth):
    """A fern-like ice crystal: a stem with side branches, recursively."""
    x1, y1 = polar(x, y, length, angle)
    out = f"M{f(x)} {f(y)}L{f(x1)} {f(y1)}"
    if depth > 0:
        steps = 4
        for k in range(1, steps + 1):
            t = k / (steps + 1)
            bx, by = x + (x1 - x) * t, y + (y1 - y) * t
            side = length * (1 - t) * 0.55
            for turn in (-55, 55):
                out += frost_branch(rnd, bx, by, angle + turn + rnd.uniform(-8, 8), side, depth - 1)
    return out


def frost():
    """Frost over the edges of the picture (1080 x 810), clear in the middle."""
    defs = (
        '<filter id="ice" x="0" y="0" width="100%" height="100%">'
        '<feTurbulence type="fractalNoise" baseFrequency="0.06" numOctaves="4" seed="5"/>'
        '<feColorMatrix type="matrix" values="0 0 0 0 0.94  0 0 0 0 0.98  0 0 0 0 1  0 0 0 1.6 -0.45"/>'
        "</filter>"
        + radial("edge", [(0, "#000000"), (0.42, "#000000"), (0.78, "#FFFFFF"), (1, "#FFFFFF")], r=0.62)
        + '<mask id="rim" maskUnits="userSpaceOnUse" x="0" y="0" width="1080" height="810">'
        '<rect width="1080" height="810" fill="url(#edge)"/></mask>'
        + blur_filter("soft", 0.6)
    )
    rnd = random.Random(3)
    branches = ""
    corners = ((0, 0, 45), (1080, 0, 135), (1080, 810, 225), (0, 810, 315))
    for cx, cy, heading in corners:
        for _ in range(7):
            a = heading + rnd.uniform(-40, 40)
            branches += frost_branch(rnd, cx, cy, a, rnd.uniform(150, 280), 2)
    for _ in range(14):
        side = rnd.choice(("top", "bottom", "left", "right"))
        if side in ("top", "bottom"):
            x, y, a = rnd.uniform(100, 980), 0 if side == "top" else 810, 90 if side == "top" else 270
        else:
            x, y, a = 0 if side == "left" else 1080, rnd.uniform(100, 710), 0 if side == "left" else 180
        branches += frost_branch(rnd, x, y, a + rnd.uniform(-30, 30), rnd.uniform(70, 150), 2)
    body = (
        '<g mask="url(#rim)">'
        '<rect width="1080" height="810" fill="#EAF6FF" fill-opacity="0.35"/>'
        '<rect width="1080" height="810" filter="url(#ice)"/>'
        f'<path d="{branches}" fill="none" stroke="#FFFFFF" stroke-opacity="0.75" stroke-width="2.2" '
        'stroke-linecap="round" filter="url(#soft)"/>'
        "</g>"
    )
    return svg(1080, 810, body, defs)


def film_clapper():
    """Film clapper mark (100 units at 2x): things that a video advert unlocks."""
    defs = shadow_filter("shadow", 2.5, 3, 0.4) + linear("board", [(0, "#4A4A4A"), (1, "#1E1E1E")])
    stripes_top = "".join(
        f'<path d="M{18 + i * 16} 26L{28 + i * 16} 26L{20 + i * 16} 40L{10 + i * 16} 40Z" fill="#FFFFFF"/>'
        for i in range(5)
    )
    stripes_arm = "".join(
        f'<path d="M{18 + i * 16} 10L{28 + i * 16} 10L{20 + i * 16} 22L{10 + i * 16} 22Z" fill="#FFFFFF"/>'
        for i in range(5)
    )
    body = (
        '<g filter="url(#shadow)">'
        f'<path d="{rrect(10, 40, 80, 50, 8)}" fill="url(#board)"/>'
        '<path d="M10 26H90V40H10Z" fill="#2B2B2B"/>'
        f"{stripes_top}"
        '<g transform="rotate(-14 12 24)"><path d="M10 10H90V22H10Z" fill="#2B2B2B"/>'
        f"{stripes_arm}</g>"
        "</g>"
        f'<path d="M42 54L62 65L42 76Z" fill="{GOLD[1]}" stroke="{GOLD[1]}" stroke-width="4" stroke-linejoin="round"/>'
        '<circle cx="14" cy="25" r="3.5" fill="#9C968D"/>'
    )
    return svg(200, 200, body, defs, view=(100, 100))


def sprites():
    return {
        "Sprite/background02": paper_background(),
        "UI/star": star(True),
        "UI/star_empty": star(False),
        "UI/points": points(),
        "UI/star_bar_back": star_bar(False),
        "UI/star_bar_fill": star_bar(True),
        "UI/lock": lock(False),
        "UI/unlock": lock(True),
        "UI/panel_ribbon": panel_ribbon(),
        "UI/panel": dialog_panel(),
        "UI/loading": loading(),
        "UI/wrong_mark": wrong_mark(),
        "UI/all_right_glow": all_right_glow(),
        "UI/sun_rays": sun_rays(),
        "UI/particle_sparkle": sparkle(),
        "UI/particle_firework": firework(),
        "UI/particle_raindrop": raindrop(),
        "UI/particle_bubble": bubble(),
        "UI/frost": frost(),
        "ScoreboardScene/filmklappe": film_clapper(),
    }

