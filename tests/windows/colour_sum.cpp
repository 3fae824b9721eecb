// A double sum of the kind the programs compute for their colours: compiled
// for the x87 it is added and divided on the x87, compiled for SSE2 in xmm
// registers.
double LiftedShade(double draw)
{
    return 0.2 + 1.0 / (draw + 0.1);
}
