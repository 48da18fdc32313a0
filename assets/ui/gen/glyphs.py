"""White icon glyphs for the buttons, drawn around (75, 70) in a 150-unit box.

Each glyph paints with currentColor so the button can draw it twice: once as a soft
shadow, once in white. `cut` is the button's face colour, used where the glyph has a hole.
"""

import math

from common import f, polar, rrect, star_points

C = "currentColor"


def stroke(d, width=15, extra=""):
    return (
        f'<path d="{d}" fill="none" stroke="{C}" stroke-width="{width}" '
        f'stroke-linecap="round" stroke-linejoin="round"{extra}/>'
    )


def fill(d, extra=""):
    return f'<path d="{d}" fill="{C}"{extra}/>'


def rounded_fill(d, width=8):
    """A filled shape whose corners are rounded by a stroke of the same colour."""
    return f'<path d="{d}" fill="{C}" stroke="{C}" stroke-width="{width}" stroke-linejoin="round"/>'


def arc_arrow(cx, cy, r, start, end, width=13, head=15):
    """A circular arc from `start` to `end` degrees (clockwise) with an arrow head at the end."""
    x0, y0 = polar(cx, cy, r, start)
    x1, y1 = polar(cx, cy, r, end)
    large = 1 if (end - start) % 360 > 180 else 0
    arc = f"M{f(x0)} {f(y0)}A{f(r)} {f(r)} 0 {large} 1 {f(x1)} {f(y1)}"
    # Tangent direction at the end of a clockwise arc.
    t = math.radians(end + 90)
    tx, ty = math.cos(t), math.sin(t)
    nx, ny = -ty, tx
    tip = (x1 + tx * head * 0.9, y1 + ty * head * 0.9)
    a = (x1 + nx * head * 0.8, y1 + ny * head * 0.8)
    b = (x1 - nx * head * 0.8, y1 - ny * head * 0.8)
    head_d = f"M{f(a[0])} {f(a[1])}L{f(tip[0])} {f(tip[1])}L{f(b[0])} {f(b[1])}Z"
    return stroke(arc, width) + rounded_fill(head_d, 6)


def g_return(cut):
    return stroke("M60 38L40 56L60 74") + stroke("M44 56H88A20 20 0 0 1 88 96H60")


def g_pause(cut):
    return fill(rrect(49, 40, 18, 60, 7)) + fill(rrect(83, 40, 18, 60, 7))


def g_play(cut):
    return rounded_fill("M60 44L102 70L60 96Z", 12)


def g_prompt(cut):
    bulb = "M75 30C91 30 102 42 102 57C102 68 95 74 90 81V87H60V81C55 74 48 68 48 57C48 42 59 30 75 30Z"
    rays = "".join(
        stroke(
            f"M{f(polar(75, 57, 38, a)[0])} {f(polar(75, 57, 38, a)[1])}"
            f"L{f(polar(75, 57, 46, a)[0])} {f(polar(75, 57, 46, a)[1])}",
            6,
        )
        for a in (-160, -125, -90, -55, -20)
    )
    shine = f'<path d="M63 52C63 45 68 41 73 40" fill="none" stroke="{cut}" stroke-width="5" stroke-linecap="round" opacity="0.6"/>'
    return (
        fill(bulb) + fill(rrect(61, 91, 28, 7, 3.5)) + fill(rrect(65, 101, 20, 7, 3.5)) + rays + shine
    )


def g_left(cut):
    return stroke("M86 40L56 70L86 100", 17)


def g_right(cut):
    return stroke("M64 40L94 70L64 100", 17)


def g_clear(cut):
    key = "M60 46H104A8 8 0 0 1 112 54V86A8 8 0 0 1 104 94H60L36 70Z"
    x = f'<path d="M72 58L96 82M96 58L72 82" stroke="{cut}" stroke-width="8" stroke-linecap="round"/>'
    return rounded_fill(key, 8) + x


def g_ok(cut):
    return stroke("M42 72L65 95L108 48", 17)


def g_retry(cut):
    return arc_arrow(75, 70, 29, -30, 250, 13, 16)


def g_next(cut):
    return stroke("M38 70H102", 15) + stroke("M78 46L104 70L78 94", 15)


def g_reward(cut):
    body = rrect(26, 50, 64, 44, 10)
    lens = "M92 62L114 50V94L92 82Z"
    play = f'<path d="M50 61L68 72L50 83Z" fill="{cut}" stroke="{cut}" stroke-width="3" stroke-linejoin="round"/>'
    star = (
        f'<polygon points="{star_points(98, 40, 19, 8.5)}" fill="#E8503A" stroke="{C}" '
        f'stroke-width="4" stroke-linejoin="round"/>'
    )
    return fill(body) + rounded_fill(lens, 6) + play + star


def g_leaderboard(cut):
    bars = fill(rrect(34, 70, 26, 32, 5)) + fill(rrect(62, 54, 26, 48, 5)) + fill(rrect(90, 80, 26, 22, 5))
    star = f'<polygon points="{star_points(75, 36, 13, 5.5)}" fill="{C}" stroke="{C}" stroke-width="3" stroke-linejoin="round"/>'
    one = f'<path d="M72 66L77 62V84" fill="none" stroke="{cut}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>'
    return bars + star + one


def g_review(cut):
    sheet = fill(rrect(38, 32, 56, 74, 10))
    lines = "".join(
        f'<path d="M50 {y}H{x}" stroke="{cut}" stroke-width="6" stroke-linecap="round"/>'
        for y, x in ((50, 82), (64, 82), (78, 66))
    )
    lens_ring = f'<circle cx="92" cy="84" r="15" fill="{cut}" stroke="{C}" stroke-width="8"/>'
    outline = f'<circle cx="92" cy="84" r="21" fill="{cut}"/>'
    handle = stroke("M104 97L114 107", 10)
    return sheet + lines + outline + lens_ring + handle


def g_frames(cut):
    outer = f'<path d="{rrect(40, 35, 70, 70, 16)}" fill="none" stroke="{C}" stroke-width="10"/>'
    inner = fill(rrect(60, 55, 30, 30, 7))
    return outer + inner


def g_settings(cut):
    teeth, ro, ri = 8, 40, 30
    pts = []
    for i in range(teeth):
        base = i * 360 / teeth
        for a, r in ((base - 13, ri), (base - 8, ro), (base + 8, ro), (base + 13, ri)):
            pts.append(polar(75, 70, r, a))
    d = "M" + "L".join(f"{f(x)} {f(y)}" for x, y in pts) + "Z"
    gear = f'<path d="{d}" fill="{C}" stroke="{C}" stroke-width="5" stroke-linejoin="round"/>'
    hole = f'<circle cx="75" cy="70" r="13" fill="{cut}"/>'
    return gear + hole


def g_book(cut):
    left = "M72 48C60 40 46 39 32 43V99C46 95 60 96 72 104Z"
    right = "M78 48C90 40 104 39 118 43V99C104 95 90 96 78 104Z"
    lines = "".join(
        f'<path d="{d}" fill="none" stroke="{cut}" stroke-width="4" stroke-linecap="round" opacity="0.7"/>'
        for d in ("M42 58C50 56 57 57 63 60", "M42 72C50 70 57 71 63 74", "M87 60C93 57 100 56 108 58")
    )
    return rounded_fill(left, 5) + rounded_fill(right, 5) + lines


def g_app_options(cut):
    return "".join(f'<circle cx="{x}" cy="70" r="11" fill="{C}"/>' for x in (44, 75, 106))


def g_remove_ads(cut):
    horn = "M38 60H52L88 40V100L52 80H38Z"
    handle = "M50 82L56 104H66L62 82Z"
    slash_under = f'<path d="M40 108L112 34" stroke="{cut}" stroke-width="18" stroke-linecap="round"/>'
    waves = stroke("M98 60C102 64 102 76 98 80", 6)
    return rounded_fill(horn, 8) + rounded_fill(handle, 4) + waves + slash_under + stroke("M40 108L112 34", 9)


def g_home(cut):
    house = "M75 36L112 68H102V104H84V84H66V104H48V68H38Z"
    return rounded_fill(house, 8)


def g_close(cut):
    return stroke("M50 45L100 95M100 45L50 95", 17)


def g_levels(cut):
    cells = "".join(fill(rrect(x, y, 28, 28, 7)) for x in (43, 79) for y in (38, 74))
    return cells


GLYPHS = {
    "return": g_return,
    "pause": g_pause,
    "play": g_play,
    "prompt": g_prompt,
    "left": g_left,
    "right": g_right,
    "clear": g_clear,
    "ok": g_ok,
    "retry": g_retry,
    "next": g_next,
    "reward": g_reward,
    "leaderboard": g_leaderboard,
    "review": g_review,
    "frames": g_frames,
    "settings": g_settings,
    "book": g_book,
    "app_options": g_app_options,
    "remove_ads": g_remove_ads,
    "home": g_home,
    "close": g_close,
    "levels": g_levels,
}

