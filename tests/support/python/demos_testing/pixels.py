"""Pictures as plain RGB bytes, top row first, and the measures the browser
tests compare them by."""

# A pixel counts as lit when one of its channels is above this: the frames
# are cleared to black, and the dimmest thing either scene draws is far
# brighter than this.
LIT_ABOVE = 8

_LIT_TABLE = bytes(1 if value > LIT_ABOVE else 0 for value in range(256))


class Image:
    def __init__(self, width, height, rgb):
        if len(rgb) != width * height * 3:
            raise ValueError("%d bytes for %d x %d RGB" % (len(rgb), width, height))
        self.width = width
        self.height = height
        self.rgb = rgb

    def lit_mask(self):
        """One byte per pixel, 1 where the pixel is lit, 0 elsewhere."""
        mask = bytearray(self.width * self.height)
        for channel in range(3):
            lit = self.rgb[channel::3].translate(_LIT_TABLE)
            mask = (int.from_bytes(mask, "big") | int.from_bytes(lit, "big")).to_bytes(
                len(mask), "big")
        return bytes(mask)

    def lit_count(self):
        return self.lit_mask().count(1)

    def lit_share(self):
        return self.lit_count() / (self.width * self.height)

    def row_flipped(self):
        row = self.width * 3
        rows = [self.rgb[y * row:(y + 1) * row] for y in range(self.height)]
        return Image(self.width, self.height, b"".join(reversed(rows)))


def _grown(mask, width, height):
    """The mask (one byte per pixel, 0 or 1) with every lit pixel's eight
    neighbours lit too, as a big integer of the same bytes."""
    bits = int.from_bytes(mask, "big")
    # Pixel (x, y) is byte y * width + x from the top, so a shift by one
    # byte moves the picture one pixel sideways (the first and the last
    # column are cleared first, so nothing wraps into the next row) and a
    # shift by one row of bytes moves it one row.
    row_bytes = bytes([0]) + bytes([1]) * (width - 2) + bytes([0])
    inner = int.from_bytes(row_bytes * height, "big") * 0xFF
    whole = (1 << (8 * width * height)) - 1
    middle = bits & inner
    across = bits | (middle << 8) | (middle >> 8)
    # Edge columns still spread inwards.
    left_edge = bits & ~inner & int.from_bytes((bytes([1]) + bytes(width - 1)) * height, "big") * 0xFF
    right_edge = bits & ~inner & ~left_edge
    across |= (left_edge >> 8) | (right_edge << 8)
    across &= whole
    row = 8 * width
    return (across | (across << row) | (across >> row)) & whole


def read_ppm(path):
    """A binary PPM (P6, maxval 255) as written by the capture preload."""
    with open(path, "rb") as file:
        data = file.read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    magic, width, height, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    if magic != b"P6" or maxval != 255:
        raise ValueError("%s is not an 8-bit binary PPM" % path)
    at += 1
    return Image(width, height, data[at:at + width * height * 3])


def write_ppm(path, image):
    with open(path, "wb") as file:
        file.write(b"P6\n%d %d\n255\n" % (image.width, image.height))
        file.write(image.rgb)


class Agreement:
    """How far a picture agrees with a reference one of the same size."""

    def __init__(self, reference, picture):
        if (reference.width, reference.height) != (picture.width, picture.height):
            raise ValueError("pictures of different sizes")
        reference_lit = reference.lit_mask()
        picture_lit = picture.lit_mask()
        both = (int.from_bytes(reference_lit, "big") & int.from_bytes(picture_lit, "big"))
        self.reference_lit = reference_lit.count(1)
        self.picture_lit = picture_lit.count(1)
        self.both_lit = both.bit_count()
        # The mean colour difference over the reference's lit pixels: the
        # mean over those pixels of the absolute difference of each channel,
        # in 0..255.
        total = 0
        at = reference_lit.find(1)
        a, b = reference.rgb, picture.rgb
        while at >= 0:
            i = at * 3
            total += abs(a[i] - b[i]) + abs(a[i + 1] - b[i + 1]) + abs(a[i + 2] - b[i + 2])
            at = reference_lit.find(1, at + 1)
        self.mean_difference = total / (3 * self.reference_lit) if self.reference_lit else 0.0

        # The same within one pixel: a lit pixel counts as kept when the
        # other picture has one lit at its place or next to it (the eight
        # neighbours), and its colour difference is the least to any of
        # those.
        width, height = reference.width, reference.height
        self.near_kept = (int.from_bytes(reference_lit, "big") &
                          _grown(picture_lit, width, height)).bit_count()
        self.near_extra = self.picture_lit - (int.from_bytes(picture_lit, "big") &
                                              _grown(reference_lit, width, height)).bit_count()
        self._reference_lit_mask = reference_lit
        self._picture_lit_mask = picture_lit
        self._reference = reference
        self._picture = picture

    def near_mean_difference(self):
        """The mean, over the reference's lit pixels, of the least colour
        difference (mean absolute per channel) to a lit pixel of the picture
        at the same place or next to it; 255 where there is none."""
        width, height = self._reference.width, self._reference.height
        a, b = self._reference.rgb, self._picture.rgb
        lit = self._picture_lit_mask
        total = 0.0
        at = self._reference_lit_mask.find(1)
        while at >= 0:
            x, y = at % width, at // width
            best = 3 * 255
            for ny in (y - 1, y, y + 1):
                if 0 <= ny < height:
                    for nx in (x - 1, x, x + 1):
                        n = ny * width + nx
                        if 0 <= nx < width and lit[n]:
                            i, j = 3 * at, 3 * n
                            difference = (abs(a[i] - b[j]) + abs(a[i + 1] - b[j + 1]) +
                                          abs(a[i + 2] - b[j + 2]))
                            best = min(best, difference)
            total += best / 3
            at = self._reference_lit_mask.find(1, at + 1)
        return total / self.reference_lit if self.reference_lit else 0.0

    @property
    def share_kept(self):
        """The share of the reference's lit pixels lit in the picture too."""
        return self.both_lit / self.reference_lit if self.reference_lit else 0.0

    @property
    def share_extra(self):
        """The picture's lit pixels that are dark in the reference, as a share
        of the reference's lit pixels."""
        extra = self.picture_lit - self.both_lit
        return extra / self.reference_lit if self.reference_lit else 0.0

    @property
    def share_near_kept(self):
        """The share of the reference's lit pixels with a lit pixel of the
        picture at their place or next to it."""
        return self.near_kept / self.reference_lit if self.reference_lit else 0.0

    @property
    def share_near_extra(self):
        """The picture's lit pixels with no lit pixel of the reference at
        their place or next to it, as a share of the reference's lit pixels."""
        return self.near_extra / self.reference_lit if self.reference_lit else 0.0

    def __str__(self):
        return ("reference lit %d, picture lit %d; at the same place: kept %.2f %%, extra %.2f %%,"
                " mean colour difference %.2f / 255; within one pixel: kept %.2f %%, extra %.2f %%"
                % (self.reference_lit, self.picture_lit, 100 * self.share_kept,
                   100 * self.share_extra, self.mean_difference, 100 * self.share_near_kept,
                   100 * self.share_near_extra))
