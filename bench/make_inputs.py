#!/usr/bin/env python3
"""Makes the inputs of the side-by-side comparison in a folder.

The two browser captures (page_plain.png, page_frame.png) are committed in bench/inputs/; they were
made with Chromium from bench/pages/*.html (see --capture). Everything else is drawn here from fixed
seeds, so every run compares the same pictures.
"""
import argparse
import os
import shutil
import subprocess
import tempfile

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))


def capture(page, out):
    profile = tempfile.mkdtemp(prefix="bench_prof_")
    try:
        subprocess.run(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--hide-scrollbars", "--user-data-dir=" + profile, "--window-size=800,1050",
             "--screenshot=" + out, "file://" + os.path.join(HERE, "pages", page)],
            check=True, timeout=60, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def photo_page(rng):
    page = np.full((1050, 800, 3), 255, np.uint8)
    # A smooth photographic area: low-frequency colour fields with film grain.
    y, x = np.mgrid[0:620, 0:700].astype(np.float64)
    r = 128 + 90 * np.sin(x / 57.0) * np.cos(y / 83.0)
    g = 120 + 80 * np.cos((x + y) / 71.0)
    b = 110 + 70 * np.sin(y / 39.0 + x / 120.0)
    photo = np.stack([r, g, b], -1) + rng.normal(0, 9, (620, 700, 3))
    page[200:820, 50:750] = np.clip(photo, 0, 255).astype(np.uint8)
    page[80:110, 150:650] = 30  # a heading bar
    return Image.fromarray(page, "RGB")


def blocks_page(rng):
    cells = rng.integers(0, 2, (1050 // 6 + 1, 800 // 6 + 1, 3)) * 255
    cells[..., 2] = rng.integers(0, 256, cells.shape[:2])
    page = np.repeat(np.repeat(cells, 6, 0), 6, 1)[:1050, :800]
    return Image.fromarray(page.astype(np.uint8), "RGB")


def a4_scan(rng):
    paper = rng.normal(232, 6, (3508, 2480)).clip(0, 255)
    t = np.linspace(0, 1, 4000)
    xs = (1900 + 420 * t + 30 * np.sin(t * 40)).astype(int)
    ys = (3220 + 60 * np.sin(t * 13) + 20 * np.cos(t * 31)).astype(int)
    for dx in range(-3, 4):
        for dy in range(-3, 4):
            paper[ys + dy, xs + dx] = rng.normal(40, 10, xs.shape)
    return Image.fromarray(paper.astype(np.uint8), "L")


def a4_jpeg_scan(rng):
    """A 300 dpi grey flatbed scan as the scanner console writes it (JPEG quality 92): white paper,
    a signature low on the page, a few specks of dust in the corners and a staple hole."""
    paper = rng.normal(240, 3, (3508, 2480)).clip(0, 255)
    t = np.linspace(0, 1, 5000)
    xs = (1500 + 600 * t + 25 * np.sin(t * 50)).astype(int)
    ys = (2900 + 80 * np.sin(t * 9) + 30 * np.cos(t * 37)).astype(int)
    for dx in range(-3, 4):
        for dy in range(-3, 4):
            paper[ys + dy, xs + dx] = rng.normal(45, 8, xs.shape)
    paper[2835:2843, 1780:1788] = 50  # the dot of an i, apart from the strokes
    for y, x in ((40, 50), (60, 2400), (3450, 30), (3470, 2440), (1200, 2300)):
        paper[y:y + 3, x:x + 2] = 60  # dust
    paper[150:160, 120:130] = 30  # a staple hole
    return Image.fromarray(paper.astype(np.uint8), "L")


def phone_photo(rng):
    """A phone photo of a signature on paper under room light: grey, warm paper with a shadow
    across it, blue ink, stored sideways with an EXIF orientation of 6 as phones do."""
    h, w = 900, 1200
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    shade = 205 - 55 * (x / w) * (y / h) - 20 * (y / h)
    photo = np.stack([shade + 6, shade, shade - 12], -1) + rng.normal(0, 2.5, (h, w, 3))
    t = np.linspace(0, 1, 3000)
    xs = (300 + 600 * t + 20 * np.sin(t * 40)).astype(int)
    ys = (450 + 90 * np.sin(t * 7)).astype(int)
    for dx in range(-3, 4):
        for dy in range(-3, 4):
            photo[ys + dy, xs + dx] = (40, 45, 110)
    upright = Image.fromarray(photo.clip(0, 255).astype(np.uint8), "RGB")
    return upright.transpose(Image.Transpose.ROTATE_90)  # undone by orientation 6


def small_signature(rng):
    img = np.full((150, 400, 3), 250, np.uint8)
    t = np.linspace(0, 1, 1500)
    xs = (30 + 340 * t).astype(int)
    ys = (75 + 40 * np.sin(t * 17)).astype(int)
    for d in range(-2, 3):
        img[ys + d, xs] = (20, 30, 110)
    return Image.fromarray(img, "RGB")


def transparent_signature(rng):
    img = np.zeros((200, 500, 4), np.uint8)  # transparent pixels stored as black
    t = np.linspace(0, 1, 2000)
    xs = (40 + 420 * t).astype(int)
    ys = (100 + 50 * np.sin(t * 11)).astype(int)
    for d in range(-2, 3):
        img[ys + d, xs] = (10, 10, 60, 255)
    return Image.fromarray(img, "RGBA")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--capture", action="store_true", help="capture the pages with Chromium again")
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    for name in ("page_plain", "page_frame"):
        target = os.path.join(args.folder, name + ".png")
        if args.capture:
            capture(name.split("_")[1] + ".html", target)
        elif os.path.abspath(target) != os.path.join(HERE, "inputs", name + ".png"):
            shutil.copy(os.path.join(HERE, "inputs", name + ".png"), target)
    rng = np.random.default_rng(20261214)
    photo_page(rng).save(os.path.join(args.folder, "page_photo.png"))
    blocks_page(rng).save(os.path.join(args.folder, "page_blocks.png"))
    a4_scan(rng).save(os.path.join(args.folder, "sign_a4_scan.png"))
    small_signature(rng).save(os.path.join(args.folder, "sign_small.png"))
    a4_jpeg_scan(rng).save(os.path.join(args.folder, "sign_a4_scan.jpg"), quality=92)
    exif = Image.Exif()
    exif[0x0112] = 6
    phone_photo(rng).save(os.path.join(args.folder, "sign_photo.jpg"), quality=90, exif=exif.tobytes())
    transparent_signature(rng).save(os.path.join(args.folder, "sign_transparent.png"))


if __name__ == "__main__":
    main()
