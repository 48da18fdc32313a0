"""Buttons: rounded-square icon buttons, round buttons and the home screen's switches."""

from common import (
    BLUE, GOLD, GREEN, GREY, VERMILION, face, gloss, linear, radial, rrect, shadow_filter, svg,
)
from glyphs import GLYPHS

# Colour of each UI button: navigation blue, actions vermilion, confirming green, rewards gold.
BUTTON_COLOURS = {
    "return": BLUE,
    "pause": VERMILION,
    "play": GREEN,
    "prompt": GOLD,
    "left": BLUE,
    "right": BLUE,
    "clear": VERMILION,
    "ok": GREEN,
    "retry": VERMILION,
    "next": GREEN,
    "reward": GOLD,
    "leaderboard": GOLD,
    "review": BLUE,
    "frames": VERMILION,
    "settings": BLUE,
    "book": VERMILION,
    "app_options": BLUE,
    "remove_ads": VERMILION,
    "home": BLUE,
    "close": VERMILION,
}


def glyph_layers(body, colours, dy=3):
    """A currentColor glyph once as a shadow in the edge colour, then in white on top."""
    return (
        f'<g color="{colours[3]}" opacity="0.45" transform="translate(0 {dy})">{body}</g>'
        f'<g color="#FFFFFF">{body}</g>'
    )


def square_button(glyph_name, colours):
    """A 150-unit rounded square button at 2x: raised face, sheen, white glyph."""
    defs = shadow_filter("shadow", 3.5, 4, 0.35) + face(colours) + gloss()
    body = (
        f'<g filter="url(#shadow)">'
        f'<path d="{rrect(12, 14, 126, 124, 34)}" fill="{colours[3]}"/>'
        f'<path d="{rrect(12, 8, 126, 122, 34)}" fill="url(#face)"/>'
        f"</g>"
        f'<path d="{rrect(16, 12, 118, 114, 30)}" fill="none" stroke="#FFFFFF" stroke-opacity="0.3" stroke-width="2"/>'
        f'<path d="{rrect(20, 13, 110, 54, 26)}" fill="url(#gloss)"/>'
        + glyph_layers(GLYPHS[glyph_name](colours[1]), colours)
    )
    return svg(300, 300, body, defs, view=(150, 150))


def round_button(glyph_name, colours, ring=GOLD, size=300):
    """A round raised button with a gold ring (the result scene's home/level buttons)."""
    defs = (
        shadow_filter("shadow", 3.5, 4, 0.35)
        + radial("faceR", [(0, colours[0]), (0.7, colours[1]), (1, colours[2])], cx=0.5, cy=0.35, r=0.65)
        + linear("ring", [(0, ring[0]), (0.5, ring[1]), (1, ring[3])])
        + gloss()
    )
    body = (
        f'<g filter="url(#shadow)"><circle cx="75" cy="74" r="64" fill="{colours[3]}"/>'
        f'<circle cx="75" cy="70" r="64" fill="url(#ring)"/></g>'
        f'<circle cx="75" cy="70" r="56" fill="url(#faceR)"/>'
        f'<ellipse cx="75" cy="42" rx="40" ry="24" fill="url(#gloss)"/>'
        + glyph_layers(GLYPHS[glyph_name](colours[1]), colours)
    )
    return svg(size, size, body, defs, view=(150, 150))


def start_button():
    """The big round play button of the home screen."""
    c = VERMILION
    defs = (
        shadow_filter("shadow", 5, 6, 0.4)
        + radial("faceR", [(0, c[0]), (0.65, c[1]), (1, c[2])], cx=0.5, cy=0.3, r=0.7)
        + linear("ring", [(0, "#FFE9A8"), (0.45, GOLD[1]), (1, GOLD[3])])
        + linear("ringIn", [(0, GOLD[3]), (1, "#FFE9A8")])
        + gloss()
    )
    body = (
        f'<g filter="url(#shadow)"><circle cx="120" cy="126" r="104" fill="{c[3]}"/>'
        f'<circle cx="120" cy="118" r="104" fill="url(#ring)"/></g>'
        f'<circle cx="120" cy="118" r="92" fill="url(#ringIn)"/>'
        f'<circle cx="120" cy="118" r="88" fill="url(#faceR)"/>'
        f'<ellipse cx="120" cy="72" rx="62" ry="36" fill="url(#gloss)"/>'
        # The play glyph is drawn in a 150 box: scale it up about the button's centre.
        f'<g transform="translate(120 118) scale(1.45) translate(-77 -70)">{glyph_layers(GLYPHS["play"](c[1]), c, 4)}</g>'
    )
    return svg(480, 480, body, defs, view=(240, 240))


def home_switch(kind, on):
    """Home screen switches (220-unit icons at 2x): sound effects bell, music note."""
    colours = (VERMILION if kind == "bell" else BLUE) if on else GREY
    defs = (
        shadow_filter("shadow", 4, 5, 0.35)
        + radial("faceR", [(0, colours[0]), (0.7, colours[1]), (1, colours[2])], cx=0.5, cy=0.3, r=0.7)
        + gloss()
    )
    if kind == "bell":
        glyph = (
            '<path d="M110 52C88 52 76 68 76 90V118L64 134V140H156V134L144 118V90C144 68 132 52 110 52Z" '
            'fill="currentColor" stroke="currentColor" stroke-width="6" stroke-linejoin="round"/>'
            '<circle cx="110" cy="48" r="8" fill="currentColor"/>'
            '<path d="M96 148A14 14 0 0 0 124 148Z" fill="currentColor"/>'
        )
        if on:
            glyph += (
                '<path d="M56 76C48 88 48 108 56 120M164 76C172 88 172 108 164 120" fill="none" '
                'stroke="currentColor" stroke-width="8" stroke-linecap="round"/>'
            )
    else:
        glyph = (
            '<path d="M92 62L146 50V132" fill="none" stroke="currentColor" stroke-width="10" stroke-linejoin="round" stroke-linecap="round"/>'
            '<path d="M92 62V146" fill="none" stroke="currentColor" stroke-width="10" stroke-linecap="round"/>'
            '<path d="M92 62L146 50V72L92 84Z" fill="currentColor" stroke="currentColor" stroke-width="4" stroke-linejoin="round"/>'
            '<ellipse cx="78" cy="146" rx="18" ry="14" transform="rotate(-20 78 146)" fill="currentColor"/>'
            '<ellipse cx="132" cy="132" rx="18" ry="14" transform="rotate(-20 132 132)" fill="currentColor"/>'
        )
    if not on:
        glyph += (
            f'<path d="M56 164L164 56" stroke="{colours[1]}" stroke-width="22" stroke-linecap="round"/>'
            '<path d="M56 164L164 56" stroke="currentColor" stroke-width="10" stroke-linecap="round"/>'
        )
    body = (
        f'<g filter="url(#shadow)"><circle cx="110" cy="114" r="96" fill="{colours[3]}"/>'
        f'<circle cx="110" cy="108" r="96" fill="#FFFFFF"/></g>'
        f'<circle cx="110" cy="108" r="88" fill="url(#faceR)"/>'
        f'<ellipse cx="110" cy="62" rx="62" ry="34" fill="url(#gloss)"/>'
        + glyph_layers(glyph, colours, 4)
    )
    return svg(440, 440, body, defs, view=(220, 220))


def aqua_good():
    """Glossy aqua pill behind the level scene's total score, with a thumbs-up at its left end."""
    defs = (
        shadow_filter("shadow", 4, 5, 0.35)
        + linear("aqua", [(0, "#8DEBF5"), (0.45, "#2DBBD8"), (1, "#0B7CA3")])
        + linear("rim", [(0, "#E6FBFF"), (1, "#0A6286")])
        + gloss()
    )
    thumb = (
        '<path d="M52 100V150H40A8 8 0 0 1 32 142V108A8 8 0 0 1 40 100Z" fill="currentColor"/>'
        '<path d="M60 100L82 62C86 54 100 56 98 68L94 90H126A10 10 0 0 1 136 102L128 142A12 12 0 0 1 116 152H60Z" '
        'fill="currentColor" stroke="currentColor" stroke-width="6" stroke-linejoin="round"/>'
    )
    body = (
        f'<g filter="url(#shadow)"><path d="{rrect(8, 16, 584, 172, 86)}" fill="#0A5F80"/>'
        f'<path d="{rrect(8, 8, 584, 172, 86)}" fill="url(#rim)"/></g>'
        f'<path d="{rrect(14, 14, 572, 160, 80)}" fill="url(#aqua)"/>'
        f'<path d="{rrect(40, 20, 520, 70, 35)}" fill="url(#gloss)"/>'
        f'<circle cx="94" cy="94" r="66" fill="#FFFFFF" fill-opacity="0.22"/>'
        f'<g color="#0A6286" opacity="0.4" transform="translate(4 2)">{thumb}</g>'
        f'<g color="#FFFFFF" transform="translate(0 -2)">{thumb}</g>'
    )
    return svg(600, 200, body, defs)


def sprites():
    out = {f"UI/button_{name}": square_button(name, colours) for name, colours in BUTTON_COLOURS.items()}
    out["UI/button_start"] = start_button()
    out["ScoreboardScene/home_button"] = round_button("home", BLUE)
    out["ScoreboardScene/level_button"] = round_button("levels", GREEN)
    for kind in ("bell", "music"):
        out[f"HomeScene/{kind}_on"] = home_switch(kind, True)
        out[f"HomeScene/{kind}_off"] = home_switch(kind, False)
    out["LevelScene/Aqua_Good"] = aqua_good()
    return out

