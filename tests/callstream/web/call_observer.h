// The browser's call recorder: our OpenGL subset reports every call the
// program makes to it (SetGl11CallObserver), with its arguments as passed,
// and each becomes the record's line for that entry point (call_record.h).
#pragma once

struct Gl11Call;

// The record's line for one call to the subset: the subset's observer once
// StartCallRecord() has read the settings and a record is asked for.
void ObserveGl11Call(const Gl11Call& call);
