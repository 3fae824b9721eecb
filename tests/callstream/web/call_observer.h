// The browser's call recorder: our OpenGL subset reports every call the
// program makes to it (SetGl11CallObserver), with its arguments as passed,
// and each becomes the record's line for that entry point (call_record.h).
#pragma once

struct Gl11Call;

// Reads the record's settings (and DEMOS_CALLS_FLIP_RED, as the Linux
// recorder does); false with the reason on standard error when they are
// malformed. When RecordingCalls() then says a record is asked for, the
// caller sets ObserveGl11Call, or an observer that calls it, as the
// subset's observer.
bool StartCallObserver();

// The record's line for one call to the subset.
void ObserveGl11Call(const Gl11Call& call);
