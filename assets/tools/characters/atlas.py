"""A simple shelf packer and the text atlas writer (regions unrotated, straight alpha)."""
from PIL import Image

PAD = 2          # transparent pixels round every region
MAX_PAGE = 2048


def _shelf(sizes, width):
    """Places (w, h) boxes on shelves of the given width; returns positions and the used height."""
    x = y = shelf_h = 0
    pos = []
    for w, h in sizes:
        w2, h2 = w + 2 * PAD, h + 2 * PAD
        if x + w2 > width:
            x, y, shelf_h = 0, y + shelf_h, 0
        pos.append((x + PAD, y + PAD))
        x += w2
        shelf_h = max(shelf_h, h2)
    return pos, y + shelf_h


def pow2(n):
    p = 64
    while p < n:
        p *= 2
    return p


def pack(images):
    """images: list of (name, PIL image). Returns pages: [(width, height, [(name, x, y, img)])]."""
    order = sorted(images, key=lambda it: (-it[1].size[1], -it[1].size[0], it[0]))
    pages = []
    rest = order
    while rest:
        best = None
        for width in (256, 512, 1024, 2048):
            if any(im.size[0] + 2 * PAD > width for _, im in rest):
                continue
            pos, used = _shelf([im.size for _, im in rest], width)
            if used <= MAX_PAGE:
                area = width * pow2(used)
                if best is None or area < best[0]:
                    best = (area, width, pow2(used), pos, len(rest))
        if best is None:
            # Too much for one page: fill a 2048 page and carry the rest over
            pos, _ = _shelf([im.size for _, im in rest], MAX_PAGE)
            n = sum(1 for (x, y), (_, im) in zip(pos, rest) if y + im.size[1] + PAD <= MAX_PAGE)
            pos = pos[:n]
            best = (0, MAX_PAGE, MAX_PAGE, pos, n)
        _, width, height, pos, n = best
        pages.append((width, height, [(name, x, y, im) for (x, y), (name, im) in zip(pos, rest[:n])]))
        rest = rest[n:]
    return pages


def write(pages, page_names, atlas_path):
    lines = []
    for (width, height, regions), page_name in zip(pages, page_names):
        lines += ["", page_name, f"size: {width},{height}", "format: RGBA8888", "filter: Linear,Linear", "repeat: none"]
        for name, x, y, im in sorted(regions, key=lambda r: r[0]):
            w, h = im.size
            lines += [name, "  rotate: false", f"  xy: {x}, {y}", f"  size: {w}, {h}", f"  orig: {w}, {h}",
                      "  offset: 0, 0", "  index: -1"]
    with open(atlas_path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def render_page(width, height, regions):
    page = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    for _, x, y, im in regions:
        page.paste(im, (x, y))
    return page


def read(path):
    """Parses a text atlas: page name -> {size}, region name -> {page, xy, size, orig, offset, rotate}."""
    pages, regions = {}, {}
    page = region = None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line:
                page = region = None
                continue
            if ":" in line:
                key, val = (s.strip() for s in line.split(":", 1))
                vals = [v.strip() for v in val.split(",")]
                target = regions[region] if region else pages[page]
                target[key] = vals
            elif page is None:
                page = line
                pages[page] = {}
            else:
                region = line
                regions[region] = {"page": page}
    return pages, regions
