"""Pictures of words: the home screen's title characters and the pass banner.

Drawn with the system CJK font at build time, then rasterised like all other art.
"""

from common import (
    BLUE, CJK_FONT, GOLD, GREEN, LATIN_FONT, VERMILION, linear, radial, rrect, shadow_filter, star_points, svg,
)

PURPLE = ("#B48DE6", "#8E5BD0", "#6A40A8", "#4E2E80")
# Deeper than the gold rim, so the seal stands out from it.
ORANGE = ("#FFB25C", "#F5913D", "#D26C1C", "#8E4210")

# Title characters by resource name, each on a seal of its own colour, alternately tilted.
TITLE_WORDS = {
    "title_word_zh1": ("中", VERMILION, -6),
    "title_word_zh2": ("国", ORANGE, 5),
    "title_word_tw2": ("國", ORANGE, 5),
    "title_word_zh3": ("名", BLUE, -5),
    "title_word_zh4": ("胜", GREEN, 6),
    "title_word_tw4": ("勝", GREEN, 6),
    "title_word_zh5": ("猜", PURPLE, -4),
}


def text(x, y, size, content, family, extra=""):
    return (
        f'<text x="{x}" y="{y}" font-family="{family}" font-size="{size}" font-weight="bold" '
        f'text-anchor="middle"{extra}>{content}</text>'
    )


def title_word(char, colours, tilt):
    """One big decorated character (360 px): coloured rounded seal, gold rim, white glyph."""
    light, main, dark, edge = colours
    defs = (
        shadow_filter("shadow", 5, 6, 0.4, margin=20)
        + radial("seal", [(0, light), (0.6, main), (1, dark)], cx=0.4, cy=0.3, r=0.8)
        + linear("rim", [(0, "#FFF1C2"), (0.5, GOLD[1]), (1, GOLD[3])])
        + linear("glyph", [(0, "#FFFFFF"), (1, "#FFF1D6")])
        + linear("sheen", [(0, "#FFFFFF", 0.45), (1, "#FFFFFF", 0)])
    )
    size = 196
    baseline = 180 + size * 0.37
    glyph = (
        text(180, baseline + 6, size, char, CJK_FONT,
             f' fill="{edge}" fill-opacity="0.55" stroke="{edge}" stroke-opacity="0.55" stroke-width="18" stroke-linejoin="round"')
        + text(180, baseline, size, char, CJK_FONT,
               f' fill="url(#glyph)" stroke="{edge}" stroke-width="14" stroke-linejoin="round" paint-order="stroke"')
    )
    body = (
        f'<g transform="rotate({tilt} 180 180)">'
        f'<g filter="url(#shadow)"><path d="{rrect(28, 28, 304, 304, 70)}" fill="url(#rim)"/></g>'
        f'<path d="{rrect(40, 40, 280, 280, 60)}" fill="url(#seal)"/>'
        f'<path d="{rrect(52, 52, 256, 256, 50)}" fill="none" stroke="#FFE9A8" stroke-opacity="0.75" stroke-width="3"/>'
        f'<path d="{rrect(48, 46, 264, 120, 52)}" fill="url(#sheen)"/>'
        f"{glyph}</g>"
    )
    return svg(360, 360, body, defs)


def banner(words, family, size, letter_spacing=0):
    """The pass banner (900 x 260): golden lettering, vermilion outline, sparkles."""
    defs = (
        linear("fillGold", [(0, "#FFFBE0"), (0.45, "#FFD86B"), (0.75, GOLD[1]), (1, "#E0891E")])
        + '<filter id="soft" x="-10%" y="-30%" width="120%" height="160%"><feGaussianBlur stdDeviation="8"/></filter>'
        + radial("spark", [(0, "#FFFFFF"), (0.4, "#FFF3B0"), (1, GOLD[1], 0)])
    )
    baseline = 130 + size * 0.37
    spacing = f' letter-spacing="{letter_spacing}"' if letter_spacing else ""
    lettering = (
        text(450, baseline + 10, size, words, family,
             f' fill="#5A1A10" fill-opacity="0.55" stroke="#5A1A10" stroke-opacity="0.55" stroke-width="34" '
             f'stroke-linejoin="round" filter="url(#soft)"{spacing}')
        + text(450, baseline, size, words, family,
               f' fill="{VERMILION[3]}" stroke="{VERMILION[3]}" stroke-width="34" stroke-linejoin="round"{spacing}')
        + text(450, baseline, size, words, family,
               f' fill="#FFFFFF" stroke="#FFFFFF" stroke-width="16" stroke-linejoin="round"{spacing}')
        + text(450, baseline, size, words, family,
               f' fill="url(#fillGold)" stroke="{VERMILION[1]}" stroke-width="4" stroke-linejoin="round" paint-order="stroke"{spacing}')
    )
    sparkles = ""
    for x, y, r in ((46, 52, 26), (858, 70, 30), (820, 222, 18), (86, 214, 16), (470, 18, 14)):
        sparkles += f'<circle cx="{x}" cy="{y}" r="{r * 1.6}" fill="url(#spark)"/>'
        sparkles += f'<polygon points="{star_points(x, y, r, r * 0.22, 4)}" fill="#FFFFFF"/>'
    return svg(900, 260, lettering + sparkles, defs)


def sprites():
    out = {f"HomeScene/{name}": title_word(*spec) for name, spec in TITLE_WORDS.items()}
    out["MainScene/all_right_text_zh"] = banner("全部答对", CJK_FONT, 170, 12)
    out["MainScene/all_right_text_tw"] = banner("全部答對", CJK_FONT, 170, 12)
    out["MainScene/all_right_text_en"] = banner("All right!", LATIN_FONT, 150)
    return out
