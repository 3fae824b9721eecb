"""How much of one picture is another moved sideways: the measure the touch
cases read a swipe's effect by (touch_test.py), itself checked on made-up
pictures by measures_test.py. Pictures are demos_testing.pixels' Images."""


def shifted_matches(moved, still, dx):
    """How many lit pixels of the picture moved have the colour of the
    pixel dx columns to their left (right, for a negative dx) in the
    picture still: how much of it is still's picture moved dx to the
    right."""
    mask = moved.lit_mask()
    width = moved.width
    count = 0
    for at, lit in enumerate(mask):
        x = at % width
        if not lit or not 0 <= x - dx < width:
            continue
        source = at - dx
        if moved.rgb[3 * at:3 * at + 3] == still.rgb[3 * source:3 * source + 3]:
            count += 1
    return count
