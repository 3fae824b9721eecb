#!/usr/bin/env python3
# A model of the swarm's update written straight from its rules, kept apart
# from the program: it works out when the first point sets off and how many
# departures the first 3,600 frames hold, the figures the update tests check.
# Plain integers stand in for the whole-number doubles. Takes about half a
# minute.
POINTS = 10000
FRAMES = 3600
state = 1


def draw():
    global state
    state = (state * 214013 + 2531011) % 2**32
    return (state >> 16) & 0x7FFF


def coord():
    return draw() % 600 - 300


def step(position, destination):
    if position < destination:
        position += 1
    if position > destination:
        position -= 1
    return position


pos = [[0, 0, 0] for _ in range(POINTS)]
target = [[0, 0, 0] for _ in range(POINTS)]
first = None
departures = 0
for frame in range(1, FRAMES + 1):
    for i in range(POINTS):
        if frame == 1:
            pos[i] = [coord(), coord(), coord()]
            draw(), draw(), draw()  # the colour
            target[i] = list(pos[i])
        pos[i] = [step(p, t) for p, t in zip(pos[i], target[i])]
        if coord() == pos[i][0] and coord() == pos[i][1]:
            new = [coord(), coord(), coord()]
            if new != target[i]:
                departures += 1
                if first is None:
                    first = (frame, i)
            target[i] = new
print("first departure: frame %d, point %d" % first)
print("departures in frames 1 to %d: %d" % (FRAMES, departures))
