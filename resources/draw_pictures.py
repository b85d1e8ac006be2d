#!/usr/bin/python3
"""Draws every picture of the browser and the setup launcher into pictures/.

Re-runnable: each run overwrites the files with the same result. Needs PIL
(python3-pil) and the Liberation fonts (fonts-liberation2).
"""
from collections import namedtuple
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter, ImageFont

OUT = Path(__file__).resolve().parent / "pictures"
FONT_DIR = Path("/usr/share/fonts/truetype/liberation2")

FACE_GREY = (223, 223, 223)
FACE_BLUE = (0, 51, 204)
FLICK_BLUE = (0, 102, 255)
FLICK_LIGHT = (140, 190, 255)
FLICK_DARK = (0, 36, 122)
WHITE = (255, 255, 255)
NAVY = (0, 28, 92)
ORANGE = (255, 153, 0)

# Logos and shapes are drawn this many times larger, then scaled down, for smooth edges.
SUPERSAMPLE = 4


def font(size, bold=True):
    name = "LiberationSans-Bold.ttf" if bold else "LiberationSans-Regular.ttf"
    return ImageFont.truetype(str(FONT_DIR / name), size)


# A button face: lettering centred on a plain ground. `layers` are (dx, dy, colour)
# copies of the lettering drawn under the ink (light and shadow); `offset` moves the
# whole lettering; `arrow` puts a triangle ("up" or "down") before the text;
# `bevel` (top-left colour, bottom-right colour) frames the face as a key.
Face = namedtuple("Face", "file size text ground ink size_px layers offset arrow bevel",
                  defaults=((), (0, 0), None, None))

RAISED = dict(layers=((-1, -1, FLICK_LIGHT), (1, 1, FLICK_DARK)), bevel=(FLICK_LIGHT, FLICK_DARK))
PRESSED = dict(layers=((-1, -1, FLICK_DARK), (1, 1, FLICK_LIGHT)), bevel=(FLICK_DARK, FLICK_LIGHT),
               offset=(1, 1))

FACES = [
    Face("face-new.png", (61, 30), "New", FACE_GREY, FACE_BLUE, 14),
    Face("face-back.png", (76, 30), "< Back", FACE_GREY, FACE_BLUE, 14),
    Face("face-forward.png", (104, 30), "Forward >", FACE_GREY, FACE_BLUE, 14),
    Face("face-refresh.png", (81, 30), "Refresh", FACE_GREY, FACE_BLUE, 14),
    Face("face-stop.png", (51, 30), "Stop", FACE_GREY, FACE_BLUE, 14),
    Face("face-print.png", (51, 30), "Print", FACE_GREY, FACE_BLUE, 14),
    Face("face-about.png", (66, 30), "About", FACE_GREY, FACE_BLUE, 14),
    Face("face-search.png", (122, 30), "Wrenfold", FACE_GREY, FACE_BLUE, 16),
    Face("face-default25.png", (105, 30), "Default 25", FACE_GREY, FACE_BLUE, 14),
    Face("face-allshopping.png", (134, 30), "All Shopping", FACE_GREY, FACE_BLUE, 14),
    Face("face-allmp3.png", (82, 30), "All MP3", FACE_GREY, FACE_BLUE, 14),
    Face("face-flickguard.png", (107, 28), "Flickguard", FLICK_BLUE, WHITE, 14,
         layers=((1, 1, FLICK_DARK),)),
    Face("sedown.png", (187, 30), "Search Engines", FACE_GREY, FACE_BLUE, 14, arrow="down"),
    Face("seup.png", (187, 30), "Search Engines", FACE_GREY, FACE_BLUE, 14, arrow="up"),
    Face("ok.png", (42, 29), "OK", FLICK_BLUE, WHITE, 15, **RAISED),
    Face("okdown.png", (42, 29), "OK", FLICK_BLUE, WHITE, 15, **PRESSED),
]

ARROW_WIDTH = 10
ARROW_GAP = 7


def draw_arrow(draw, left, middle_y, direction, colour):
    half = ARROW_WIDTH // 2
    if direction == "down":
        points = [(left, middle_y - 3), (left + ARROW_WIDTH, middle_y - 3), (left + half, middle_y + 3)]
    else:
        points = [(left, middle_y + 3), (left + ARROW_WIDTH, middle_y + 3), (left + half, middle_y - 3)]
    draw.polygon(points, fill=colour)


def draw_bevel(draw, size, top_left, bottom_right):
    right, bottom = size[0] - 3, size[1] - 3
    for inset in (0, 1):
        draw.line([(2 + inset, bottom - inset), (2 + inset, 2 + inset), (right - inset, 2 + inset)],
                  fill=top_left)
        draw.line([(3 + inset, bottom - inset), (right - inset, bottom - inset), (right - inset, 3 + inset)],
                  fill=bottom_right)


def draw_face(face):
    image = Image.new("RGB", face.size, face.ground)
    draw = ImageDraw.Draw(image)
    if face.bevel:
        draw_bevel(draw, face.size, *face.bevel)
    lettering = font(face.size_px)
    width, height = face.size
    text_width = draw.textlength(face.text, font=lettering)
    group_width = text_width + (ARROW_WIDTH + ARROW_GAP if face.arrow else 0)
    # Centre on the capital height, so every face sits on the same baseline.
    cap_top, cap_bottom = lettering.getbbox("H", anchor="ls")[1::2]
    cap_height = cap_bottom - cap_top
    left = round((width - group_width) / 2) + face.offset[0]
    baseline = round((height + cap_height) / 2) + face.offset[1]
    if face.arrow:
        draw_arrow(draw, left, baseline - cap_height // 2, face.arrow, face.ink)
        left += ARROW_WIDTH + ARROW_GAP
    for dx, dy, colour in face.layers:
        draw.text((left + dx, baseline + dy), face.text, font=lettering, fill=colour, anchor="ls")
    draw.text((left, baseline), face.text, font=lettering, fill=face.ink, anchor="ls")
    return image


def gradient(size, start, end, diagonal=False):
    """A gradient from `start` at the top (top-left when diagonal) to `end`."""
    width, height = size
    image = Image.new("RGB", size)
    pixels = []
    for y in range(height):
        for x in range(width):
            t = (x / (width - 1) + y / (height - 1)) / 2 if diagonal else y / (height - 1)
            pixels.append(tuple(round(a + (b - a) * t) for a, b in zip(start, end)))
    image.putdata(pixels)
    return image


def logo(side, faint=False):
    """The product's logo as an RGBA square: a blue sheet with its top-right corner
    folded over, and an orange-handled magnifying glass on it. The faint version is
    the same drawing in thin white lines, barely there, for a watermark."""
    s = side * SUPERSAMPLE
    fold = s * 0.28
    centre, radius = s * 0.42, s * 0.25
    ink = WHITE + (255,)
    if faint:
        sheet = fold_fill = lens = None
        handle, edge = ink, ink
    else:
        sheet, fold_fill, lens = (0, 70, 200, 255), (150, 195, 255, 255), (190, 222, 255, 255)
        handle, edge = ORANGE + (255,), None
    edge_width = round(s * 0.02)
    layer = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    draw = ImageDraw.Draw(layer)
    draw.polygon([(0, 0), (s - fold, 0), (s, fold), (s, s), (0, s)], fill=sheet, outline=edge,
                 width=edge_width)
    draw.polygon([(s - fold, 0), (s - fold, fold), (s, fold)], fill=fold_fill, outline=edge,
                 width=edge_width)
    draw.line([(s * 0.60, s * 0.60), (s * 0.86, s * 0.86)], fill=handle, width=round(s * 0.14))
    draw.ellipse([centre - radius, centre - radius, centre + radius, centre + radius],
                 fill=lens, outline=ink, width=round(s * 0.085))
    glint = radius * 0.55
    draw.arc([centre - glint, centre - glint, centre + glint, centre + glint], 190, 260,
             fill=ink, width=round(s * 0.04))
    layer = layer.resize((side, side), Image.LANCZOS)
    if faint:
        layer.putalpha(layer.getchannel("A").point(lambda a: a * 3 // 10))
    return layer


def paste_logo(image, side, place, faint=False):
    mark = logo(side, faint)
    image.paste(mark, place, mark)


def shadowed_text(image, place, text, lettering, colour=WHITE, shadow=(0, 0, 0), anchor="la"):
    """Text with a soft drop shadow, for lettering over pictures."""
    mask = Image.new("L", image.size, 0)
    ImageDraw.Draw(mask).text((place[0] + 2, place[1] + 2), text, font=lettering, fill=150, anchor=anchor)
    mask = mask.filter(ImageFilter.GaussianBlur(2))
    image.paste(Image.new("RGB", image.size, shadow), (0, 0), mask)
    ImageDraw.Draw(image).text(place, text, font=lettering, fill=colour, anchor=anchor)


def draw_icon():
    # No alpha in the file: the corner cut off by the fold shows white.
    image = Image.new("RGB", (32, 32), WHITE)
    paste_logo(image, 32, (0, 0))
    return image


def draw_splash():
    # Dark and plain at the top, where the white status text is drawn over it.
    image = gradient((400, 200), (0, 18, 60), (0, 92, 214))
    paste_logo(image, 96, (36, 62))
    shadowed_text(image, (150, 112), "Wrenfold 2.5", font(40), anchor="ls")
    shadowed_text(image, (152, 138), "Many search engines, one window", font(14, bold=False), anchor="ls")
    draw = ImageDraw.Draw(image)
    draw.line([(150, 122), (382, 122)], fill=ORANGE, width=2)
    return image


def draw_about_picture():
    image = gradient((400, 150), (235, 242, 255), (170, 200, 245))
    paste_logo(image, 104, (22, 23))
    draw = ImageDraw.Draw(image)
    draw.text((146, 72), "Wrenfold", font=font(44), fill=FACE_BLUE, anchor="ls")
    draw.text((148, 100), "Version 2.5", font=font(18), fill=NAVY, anchor="ls")
    draw.text((148, 122), "The meta-search browser", font=font(13, bold=False), fill=NAVY, anchor="ls")
    draw.line([(146, 84), (376, 84)], fill=ORANGE, width=2)
    return image


def shield(side):
    """A white-rimmed shield as an RGBA square, with a tick across it."""
    s = side * SUPERSAMPLE
    layer = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    draw = ImageDraw.Draw(layer)

    def outline(inset):
        top, bottom = s * 0.04 + inset, s * 0.96 - inset
        left, right = s * 0.08 + inset, s * 0.92 - inset
        mid = s / 2
        return [(mid, top), (right, top + s * 0.12), (right, s * 0.50), (mid, bottom),
                (left, s * 0.50), (left, top + s * 0.12)]

    draw.polygon(outline(0), fill=WHITE + (255,))
    draw.polygon(outline(s * 0.05), fill=(0, 60, 190, 255))
    draw.polygon(outline(s * 0.10), fill=(40, 130, 255, 255))
    draw.line([(s * 0.30, s * 0.50), (s * 0.45, s * 0.66), (s * 0.72, s * 0.34)],
              fill=WHITE + (255,), width=round(s * 0.08), joint="curve")
    return layer.resize((side, side), Image.LANCZOS)


def draw_flickguard_about():
    image = Image.new("RGB", (300, 300), FLICK_BLUE)
    mark = shield(150)
    image.paste(mark, (75, 30), mark)
    shadowed_text(image, (150, 236), "Flickguard", font(38), shadow=FLICK_DARK, anchor="ms")
    draw = ImageDraw.Draw(image)
    draw.text((150, 264), "Pop-up windows stay out of your way", font=font(13, bold=False),
              fill=WHITE, anchor="ms")
    return image


def draw_setup_background():
    image = gradient((450, 330), (150, 200, 255), (0, 20, 96), diagonal=True)
    paste_logo(image, 190, (244, 30), faint=True)
    draw = ImageDraw.Draw(image)
    draw.text((440, 10), "Wrenfold 2.5", font=font(12), fill=WHITE, anchor="ra")
    return image


PICTURES = {
    "splash.png": draw_splash,
    "icon.png": draw_icon,
    "aboutpicture.png": draw_about_picture,
    "flickguard-about.png": draw_flickguard_about,
    "setup-background.bmp": draw_setup_background,
}


def main():
    OUT.mkdir(exist_ok=True)
    for face in FACES:
        draw_face(face).save(OUT / face.file)
    for name, draw in PICTURES.items():
        draw().convert("RGB").save(OUT / name)


if __name__ == "__main__":
    main()
