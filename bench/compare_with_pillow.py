#!/usr/bin/env python3
"""Side-by-side comparison of the program's image stage with the same steps written with Pillow.

For every input it prints both decisions, the largest per-channel difference of the shrunk (or
cleaned) picture, both times in milliseconds (best of --runs in one warm process each: the program's
measured by its image_stage tool, Pillow's here) and the speed-up, and the peak memory of the
program's tool. With --check it exits 1 when a decision differs or a picture is more than one level
off; timings are never checked.
"""
import argparse
import base64
import io
import json
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image, ImageChops, ImageOps
from scipy import ndimage

HERE = os.path.dirname(os.path.abspath(__file__))
LIMIT = 97280
PAGES = ["page_plain.png", "page_frame.png", "page_photo.png", "page_blocks.png"]
SIGNATURES = ["sign_a4_scan.png", "sign_a4_scan.jpg", "sign_small.png", "sign_transparent.png", "sign_photo.jpg"]


# --- The steps written with Pillow, from the program's description ---------------------------

def pillow_trim_and_shrink(path):
    with Image.open(path) as opened:
        raw = opened.copy()
    white = Image.new("RGB", raw.size, (255, 255, 255))
    bbox = ImageChops.difference(raw.convert("RGB"), white).getbbox()
    if bbox:
        new_bottom = min(bbox[3] + 50, raw.height)
        raw = raw.crop((0, 0, raw.width, new_bottom))
    return raw.resize((int(raw.width * 0.99), int(raw.height * 0.99)), Image.LANCZOS)


def pillow_save_under_limit(image, out, limit):
    img = image.convert("RGB")
    w, h = img.size
    attempts = 0

    def write(picture, quality):
        nonlocal attempts
        attempts += 1
        picture.save(out, "JPEG", quality=quality, optimize=True, progressive=True)
        return os.path.getsize(out)

    scale = 1.0
    for _ in range(16):
        working = img
        if scale < 1.0:
            working = img.resize((max(int(w * scale), 520), max(int(h * scale), 1)), Image.LANCZOS)
        for quality in (88, 82, 76, 70, 64, 58, 52, 46, 40, 34, 28):
            size = write(working, quality)
            if size <= limit:
                return [1, working.width, working.height, quality, size], attempts
        if int(w * scale) <= 520:
            break
        scale *= 0.92
    final_width = 520
    while final_width >= 180:
        final_height = max(int(h * (final_width / w)), 1)
        final = img.resize((final_width, final_height), Image.LANCZOS)
        for quality in (24, 20, 16, 12, 8, 5):
            size = write(final, quality)
            if size <= limit:
                return [2, final_width, final_height, quality, size], attempts
        final_width = int(final_width * 0.86)
    tiny_height = max(int(h * (160 / w)), 1)
    size = write(img.resize((160, tiny_height), Image.LANCZOS), 4)
    return [3, 160, tiny_height, 4, size], attempts


def fit_size(size, box):
    """The largest size within box with the picture's proportions, never enlarging."""
    (w, h), (x, y) = size, box
    if x >= w and y >= h:
        return size
    aspect = w / h

    def round_aspect(number, key):
        return max(min(int(np.floor(number)), int(np.ceil(number)), key=key), 1)

    if x / y >= aspect:
        x = round_aspect(y * aspect, key=lambda n: abs(aspect - n / y))
    else:
        y = round_aspect(x / aspect, key=lambda n: 0 if n == 0 else abs(aspect - x / n))
    return x, y


def flatten_on_white(img):
    """Transparency laid on white, with the program's rounding."""
    if img.mode in ("RGBA", "LA", "PA") or (img.mode == "P" and "transparency" in img.info):
        rgba = np.asarray(img.convert("RGBA"), dtype=np.uint32)
        alpha = rgba[..., 3:4]
        out = (rgba[..., :3] * alpha + 255 * (255 - alpha) + 127) // 255
        return Image.fromarray(out.astype(np.uint8), "RGB")
    return img if img.mode in ("L", "RGB") else img.convert("RGB")


def grey_of(arr):
    """BT.601 grey in the 16-bit fixed point the common image libraries use."""
    a = arr.astype(np.uint32)
    return ((a[..., 0] * 19595 + a[..., 1] * 38470 + a[..., 2] * 7471 + 0x8000) >> 16).astype(np.uint8)


def estimate_paper(arr):
    """Per cell and channel the level 90 % of every 4th pixel of every 4th row reach, then the
    lightest of each cell and its neighbours; and the darkest cell as grey."""
    h, w = arr.shape[:2]
    cell = max(32, min(w, h) // 16)
    cols, rows = -(-w // cell), -(-h // cell)
    planes = arr[..., None] if arr.ndim == 2 else arr
    levels = []
    for c in range(planes.shape[2]):
        raw = np.zeros((rows, cols), np.uint8)
        for gy in range(rows):
            for gx in range(cols):
                block = np.sort(planes[gy * cell:min(h, (gy + 1) * cell):4,
                                       gx * cell:min(w, (gx + 1) * cell):4, c].ravel())
                raw[gy, gx] = block[(block.size * 90 + 99) // 100 - 1]
        levels.append(ndimage.maximum_filter(raw, size=3, mode="nearest"))
    grid = np.stack(levels, -1)
    darkest = int((grey_of(grid) if grid.shape[2] == 3 else grid[..., 0]).min())
    return cell, grid, darkest


def lift_paper_to_white(arr, cell, grid):
    h, w = arr.shape[:2]
    rows, cols = grid.shape[:2]

    def axis(n, cells):
        f = np.clip((np.arange(n, dtype=np.float32) + np.float32(0.5)) / np.float32(cell) - np.float32(0.5),
                    np.float32(0), np.float32(cells - 1))
        i0 = f.astype(np.int64)
        return i0, np.minimum(i0 + 1, cells - 1), (f - i0).astype(np.float32)

    x0, x1, tx = axis(w, cols)
    y0, y1, ty = axis(h, rows)
    planes = arr[..., None] if arr.ndim == 2 else arr
    out = np.empty_like(planes)
    for c in range(planes.shape[2]):
        g = grid[..., c].astype(np.float32)
        top = g[y0][:, x0] + (g[y0][:, x1] - g[y0][:, x0]) * tx
        bottom = g[y1][:, x0] + (g[y1][:, x1] - g[y1][:, x0]) * tx
        paper = np.maximum(np.float32(1), top + (bottom - top) * ty[:, None])
        lifted = planes[..., c].astype(np.float32) * (np.float32(255) / np.float32(0.9)) / paper
        out[..., c] = np.minimum(np.float32(255), lifted + np.float32(0.5)).astype(np.uint8)
    return out[..., 0] if arr.ndim == 2 else out


def signature_box(mask):
    """The signature among the ink's 8-connected components: specks and page edges left out."""
    h, w = mask.shape
    labels, count = ndimage.label(mask, structure=np.ones((3, 3), bool))
    if count == 0:
        return None
    areas = np.bincount(labels.ravel())[1:]
    boxes = [(s[1].start, s[0].start, s[1].stop, s[0].stop) for s in ndimage.find_objects(labels)]

    def page_edge(i):
        left, top, right, bottom = boxes[i]
        bw, bh = right - left, bottom - top
        return (((top == 0 or bottom == h) and bw * 4 >= w and bh <= max(2, h // 33)) or
                ((left == 0 or right == w) and bh * 4 >= h and bw <= max(2, w // 33)))

    main = None
    for i in range(count):
        if not page_edge(i) and (main is None or areas[i] > areas[main]):
            main = i
    if main is None:
        return None
    min_area = max(4, int(areas[main]) // 1000)
    left, top, right, bottom = boxes[main]
    reach = max(bottom - top, (right - left) // 4)
    candidates = [i for i in range(count) if i != main and areas[i] >= min_area and not page_edge(i)]
    grew = True
    while grew:
        grew = False
        for i in list(candidates):
            bl, bt, br, bb = boxes[i]
            dx = max(0, bl - right, left - br)
            dy = max(0, bt - bottom, top - bb)
            if max(dx, dy) <= reach or int(areas[i]) * 10 >= int(areas[main]):
                left, top, right, bottom = min(left, bl), min(top, bt), max(right, br), max(bottom, bb)
                candidates.remove(i)
                grew = True
    return left, top, right, bottom


def pillow_crop_to_all_ink(path):
    """The former rule, timed for comparison only: every pixel under 220 is ink, alpha dropped."""
    with Image.open(path) as opened:
        gray = opened.convert("L")
        mask = gray.point([255 if v < 220 else 0 for v in range(256)], mode="1")
        bbox = mask.getbbox()
        picture = opened
        if bbox:
            left, top, right, bottom = bbox
            picture = opened.crop((max(left - 12, 0), max(top - 12, 0),
                                   min(right + 12, opened.width), min(bottom + 12, opened.height)))
        rgb = picture.convert("RGB")
    enhanced = rgb.point(lambda v: 255 if v > 215 else int(v * 0.92))
    target = fit_size(enhanced.size, (300, 95))
    if target != enhanced.size:
        enhanced = enhanced.resize(target, Image.LANCZOS)
    buffer = io.BytesIO()
    enhanced.save(buffer, "JPEG", quality=88, optimize=True)
    return len(buffer.getvalue())


def pillow_clean_signature(path):
    with Image.open(path) as opened:
        picture = flatten_on_white(ImageOps.exif_transpose(opened))
    arr = np.asarray(picture)
    grey = arr if arr.ndim == 2 else grey_of(arr)
    _, _, darkest = estimate_paper(grey)
    if darkest < 220:
        cell, grid, _ = estimate_paper(arr)
        arr = lift_paper_to_white(arr, cell, grid)
        grey = arr if arr.ndim == 2 else grey_of(arr)
    bbox = signature_box(grey < 220)
    if bbox:
        left, top, right, bottom = bbox
        arr = arr[max(top - 12, 0):min(bottom + 12, arr.shape[0]), max(left - 12, 0):min(right + 12, arr.shape[1])]
    rgb = Image.fromarray(arr).convert("RGB")
    enhanced = rgb.point(lambda v: 255 if v > 215 else int(v * 0.92))
    target = fit_size(enhanced.size, (300, 95))
    if target != enhanced.size:
        enhanced = enhanced.resize(target, Image.LANCZOS)
    buffer = io.BytesIO()
    enhanced.save(buffer, "JPEG", quality=88, optimize=True)
    uri = "data:image/jpeg;base64," + base64.b64encode(buffer.getvalue()).decode("ascii")
    return enhanced, len(buffer.getvalue()), uri


# --- Running both ----------------------------------------------------------------------------

def run_tool(args):
    """Runs the program's tool; returns its JSON line."""
    proc = subprocess.run(args, capture_output=True, check=False)
    if proc.returncode != 0:
        raise RuntimeError(f"{' '.join(args)} failed: {proc.stderr.decode(errors='replace')}")
    return json.loads(proc.stdout.decode().strip().splitlines()[-1])


def max_difference(ours_png, theirs):
    a = np.asarray(Image.open(ours_png).convert("RGB"), dtype=np.int16)
    b = np.asarray(theirs.convert("RGB"), dtype=np.int16)
    if a.shape != b.shape:
        return 999
    return int(np.abs(a - b).max()) if a.size else 0


def compare_page(tool, folder, name, work, runs, threads):
    path = os.path.join(folder, name)
    threads_option = ["--threads", str(threads)] if threads else []
    ours_best = run_tool([tool, "page", path, os.path.join(work, "ours.jpeg"), *threads_option,
                          "--repeat", str(runs), "--dump-shrunk", os.path.join(work, "ours.png")])
    pillow_ms, decision, attempts, shrunk = None, None, None, None
    for _ in range(runs):
        start = time.perf_counter()
        shrunk = pillow_trim_and_shrink(path)
        decision, attempts = pillow_save_under_limit(shrunk, os.path.join(work, "pillow.jpeg"), LIMIT)
        elapsed = (time.perf_counter() - start) * 1000
        pillow_ms = elapsed if pillow_ms is None else min(pillow_ms, elapsed)
    ours_decision = [ours_best["phase"], ours_best["width"], ours_best["height"], ours_best["quality"],
                     ours_best["bytes"]]
    return {
        "input": name,
        "ours": ours_decision,
        "pillow": decision,
        "same": ours_decision == decision,
        "max_diff": max_difference(os.path.join(work, "ours.png"), shrunk),
        "ours_ms": ours_best["ms"]["total"],
        "pillow_ms": pillow_ms,
        "attempts": f"{ours_best['attempts']}/{attempts}",
        "peak_mb": ours_best["peak_mb"],
    }


def compare_signature(tool, folder, name, work, runs):
    path = os.path.join(folder, name)
    ours_best = run_tool([tool, "signature", path, "--repeat", str(runs),
                          "--dump-cleaned", os.path.join(work, "sig.png")])
    pillow_ms, former_ms, cleaned, size = None, None, None, None
    for _ in range(runs):
        start = time.perf_counter()
        cleaned, size, _ = pillow_clean_signature(path)
        elapsed = (time.perf_counter() - start) * 1000
        pillow_ms = elapsed if pillow_ms is None else min(pillow_ms, elapsed)
        start = time.perf_counter()
        pillow_crop_to_all_ink(path)
        elapsed = (time.perf_counter() - start) * 1000
        former_ms = elapsed if former_ms is None else min(former_ms, elapsed)
    ours_decision = [ours_best["width"], ours_best["height"], ours_best["bytes"]]
    decision = [cleaned.width, cleaned.height, size]
    return {
        "input": name,
        "ours": ours_decision,
        "pillow": decision,
        "same": ours_decision == decision,
        "max_diff": max_difference(os.path.join(work, "sig.png"), cleaned),
        "ours_ms": ours_best["ms"]["total"],
        "pillow_ms": pillow_ms,
        "attempts": "",
        "peak_mb": ours_best["peak_mb"],
        "former_ms": former_ms,
    }


def pillow_peak_mb(capture, letters):
    """Pillow's peak memory making `letters` letters of `capture` in one fresh process."""
    script = ("import resource, sys\n"
              f"sys.path.insert(0, {HERE!r})\n"
              "import compare_with_pillow as c\n"
              "for _ in range(int(sys.argv[2])):\n"
              "    c.pillow_save_under_limit(c.pillow_trim_and_shrink(sys.argv[1]), '/dev/null', 97280)\n"
              "print(resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024)\n")
    proc = subprocess.run([sys.executable, "-c", script, capture, str(letters)], capture_output=True, check=True)
    return float(proc.stdout.decode().strip().splitlines()[-1])


def memory(tool, capture):
    """The image stage's peak memory after one letter and after seven, the program's and Pillow's."""
    print("| | after one letter, MB | after seven, MB | the seventh letter alone, MB |")
    print("|---|---|---|---|")
    out = os.path.join(tempfile.gettempdir(), "tulvex_memory.jpeg")
    one = run_tool([tool, "page", capture, out, "--repeat", "1"])
    seven = run_tool([tool, "page", capture, out, "--repeat", "7"])
    print(f"| program | {one['peak_mb']:.0f} | {seven['peak_mb']:.0f} | {seven['last_peak_mb']:.0f} |")
    print(f"| Pillow | {pillow_peak_mb(capture, 1):.0f} | {pillow_peak_mb(capture, 7):.0f} | |")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True, help="path of the image_stage program")
    parser.add_argument("--inputs", help="folder with the inputs (made with make_inputs.py when absent)")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--threads", type=int, default=0,
                        help="encodings at once; by default as many as the program runs")
    parser.add_argument("--check", action="store_true", help="exit 1 unless decisions and pixels agree")
    parser.add_argument("--memory", metavar="CAPTURE",
                        help="instead: the peak memory of the image stage on CAPTURE, after one and seven letters")
    args = parser.parse_args()
    if args.memory:
        return memory(args.tool, args.memory)

    with tempfile.TemporaryDirectory(prefix="tulvex_compare_") as work:
        folder = args.inputs
        if not folder:
            folder = os.path.join(work, "inputs")
            subprocess.run([sys.executable, os.path.join(HERE, "make_inputs.py"), folder], check=True)
        rows = [compare_page(args.tool, folder, n, work, args.runs, args.threads) for n in PAGES]
        rows += [compare_signature(args.tool, folder, n, work, args.runs) for n in SIGNATURES]

    header = "| input | program: decision | Pillow: decision | same | max diff | encodings | program ms | Pillow ms | speed-up | peak MB |"
    print(header)
    print("|" + "---|" * (header.count("|") - 1))
    for r in rows:
        speedup = r["pillow_ms"] / r["ours_ms"] if r["ours_ms"] > 0 else float("inf")
        print(f"| {r['input']} | {r['ours']} | {r['pillow']} | {'yes' if r['same'] else 'NO'} | {r['max_diff']} | "
              f"{r['attempts']} | {r['ours_ms']:.1f} | {r['pillow_ms']:.1f} | {speedup:.2f}x | {r['peak_mb']:.0f} |")
    print("\nPage decisions are [phase, width, height, quality, bytes]; signature decisions [width, height, bytes].")
    print("\nSignatures against the former rule written with Pillow (every pixel under 220 is ink, alpha dropped;"
          " timed only, its decisions differ where there are specks, shadows or transparency):\n")
    print("| input | program ms | Pillow, former rule, ms | speed-up |")
    print("|---|---|---|---|")
    for r in rows:
        if "former_ms" in r:
            print(f"| {r['input']} | {r['ours_ms']:.1f} | {r['former_ms']:.1f} | {r['former_ms'] / r['ours_ms']:.2f}x |")

    failures = [r["input"] for r in rows if not r["same"] or r["max_diff"] > 1]
    if failures:
        print("disagreement: " + ", ".join(failures))
    if args.check:
        print(f"{len(rows) - len(failures)} passed, {len(failures)} failed")
        return 1 if failures else 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
