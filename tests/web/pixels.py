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

    def __str__(self):
        return ("reference lit %d, picture lit %d, lit in both %d (%.2f %% of the reference's),"
                " extra %.2f %%, mean colour difference %.2f / 255" % (
                    self.reference_lit, self.picture_lit, self.both_lit, 100 * self.share_kept,
                    100 * self.share_extra, self.mean_difference))
