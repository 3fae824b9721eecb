/*
 * Collects the GL calls made between StartRecording and StopRecording in the caller's
 * RecordedFrames, then has Mesa replay them and compares its output with the captured pieces.
 */
#include "scene_frames.h"

const Tolerances kSceneTolerances = {1e-3, 1e-6, 1.0 / 512.0};

namespace {

RecordedFrames* recording = nullptr;

void Record(const Gl11Call& call)
{
    recording->calls.push_back(call);
}

} // namespace

void StartRecording(RecordedFrames& frames)
{
    // Set before the observer is installed, because Record dereferences it without a check.
    recording = &frames;
    SetGl11CallObserver(Record);
}

void StopRecording()
{
    SetGl11CallObserver(nullptr);
    recording = nullptr;
}

Comparison CompareWithMesa(const SubsetCapture& capture, const RecordedFrames& frames,
                           const char* what)
{
    std::vector<SubsetPiece> ours = CutIntoPieces(capture.Primitives());
    Comparison result = ComparePieces(ours, MesaFeedback(frames.calls), kSceneTolerances, what);
    ReportComparison(result, what);
    return result;
}
