"""Shared palette, shapes and effects of the UI art: one visual language for every sprite."""

import math

# The game's warm palette.
VERMILION = ("#F47459", "#E8503A", "#C43D2A", "#9E2F1F")  # light, main, pressed, edge
BLUE = ("#5A9CE6", "#2F7DD1", "#2465AE", "#1B4C85")
GOLD = ("#FFD36B", "#F5B83D", "#D99A22", "#B7791F")
GREEN = ("#5CC27A", "#3BA55C", "#2F8A4B", "#236B39")
GREY = ("#B9B4AC", "#9C968D", "#7F7970", "#625D55")
PANEL = "#FFF8EC"
TEXT_DARK = "#2B2B2B"

CJK_FONT = "WenQuanYi Micro Hei"
LATIN_FONT = "DejaVu Sans"


def svg(width, height, body, defs="", view=None):
    """A complete SVG document; `view` is the view box size when it differs from the pixel size."""
    vw, vh = view if view else (width, height)
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {vw} {vh}">\n<defs>\n{defs}\n</defs>\n{body}\n</svg>\n'
    )


def f(v):
    """Short number text for path data."""
    return f"{v:.2f}".rstrip("0").rstrip(".")


def rrect(x, y, w, h, r):
    """Path data of a rounded rectangle (clockwise)."""
    r = min(r, w / 2, h / 2)
    return (
        f"M{f(x + r)} {f(y)}H{f(x + w - r)}A{f(r)} {f(r)} 0 0 1 {f(x + w)} {f(y + r)}"
        f"V{f(y + h - r)}A{f(r)} {f(r)} 0 0 1 {f(x + w - r)} {f(y + h)}"
        f"H{f(x + r)}A{f(r)} {f(r)} 0 0 1 {f(x)} {f(y + h - r)}"
        f"V{f(y + r)}A{f(r)} {f(r)} 0 0 1 {f(x + r)} {f(y)}Z"
    )


def circle_path(cx, cy, r):
    return (
        f"M{f(cx - r)} {f(cy)}A{f(r)} {f(r)} 0 1 0 {f(cx + r)} {f(cy)}"
        f"A{f(r)} {f(r)} 0 1 0 {f(cx - r)} {f(cy)}Z"
    )


def star_points(cx, cy, outer, inner, points=5, rotate=-90):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotate + i * 180 / points)
        pts.append(f"{f(cx + r * math.cos(a))},{f(cy + r * math.sin(a))}")
    return " ".join(pts)


def polar(cx, cy, r, degrees):
    a = math.radians(degrees)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def stop_tags(stops):
    """Gradient stops from (offset, colour) or (offset, colour, opacity)."""
    return "".join(
        f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{op[0]}"' if op else "") + "/>"
        for o, c, *op in stops
    )


def linear(id_, stops, x1=0, y1=0, x2=0, y2=1, extra=""):
    """A linear gradient, top to bottom unless told otherwise."""
    return f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"{extra}>{stop_tags(stops)}</linearGradient>'


def radial(id_, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, extra=""):
    focus = (f' fx="{fx}"' if fx is not None else "") + (f' fy="{fy}"' if fy is not None else "")
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}"{focus}{extra}>{stop_tags(stops)}</radialGradient>'


def shadow_filter(id_="shadow", blur=3.0, dy=3.0, opacity=0.35, margin=25):
    """Soft drop shadow under the shape it is applied to; `margin` (% of the shape's box on
    each side) is the room the blur may spread into."""
    return (
        f'<filter id="{id_}" x="-{margin}%" y="-{margin}%" width="{100 + 2 * margin}%" height="{100 + 2 * margin}%">'
        f'<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/>'
        f'<feOffset dy="{dy}"/>'
        f'<feComponentTransfer><feFuncA type="linear" slope="{opacity}"/></feComponentTransfer>'
        f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
    )


def blur_filter(id_, amount):
    return (
        f'<filter id="{id_}" x="-50%" y="-50%" width="200%" height="200%">'
        f'<feGaussianBlur stdDeviation="{amount}"/></filter>'
    )


def gloss(id_="gloss"):
    """White sheen from the top of a shape, fading out by its middle."""
    return linear(id_, [(0, "#FFFFFF", 0.55), (0.5, "#FFFFFF", 0.12), (1, "#FFFFFF", 0)])


def face(colours, id_="face"):
    light, main, dark, _ = colours
    return linear(id_, [(0, light), (0.55, main), (1, dark)])
