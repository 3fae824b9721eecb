// The browser's rendering context for our OpenGL 1.1 subset: a WebGL 1
// context on a page canvas, through which the subset's primitives are drawn.
// The web backend of the Win32 layer calls these from its pixel-format,
// context and buffer-swap operations; the programs never see them.
//
// What the caller may rely on:
// - One context at a time, on the one thread that calls OpenGL.
// - While no context is current, clears and drawing calls draw nothing
//   and glGetString answers null; the first such drawing call says so once
//   on the console. Calls that set state (matrices, lights, colours) still
//   set the subset's state, which the next current context draws with.
#pragma once

// Creates a WebGL 1 context on the canvas chosen by the CSS selector (for
// the programs "#canvas"): no antialiasing, no alpha, a depth buffer, and a
// drawing buffer preserved between frames. The subset's state is set to
// OpenGL's initial values (identity matrices, lighting off, black clear
// colour, the viewport covering the canvas's whole drawing buffer, 800 x 600
// for the programs). A second call replaces the first context. The new
// context is not current: MakeGl11ContextCurrent makes it so. False on
// failure, with the reason on the console.
bool CreateGl11Context(const char* canvasSelector);

// Makes the created context current: the subset's calls draw into it from
// now on. False, with the reason on the console, when there is none or the
// browser refuses.
bool MakeGl11ContextCurrent();

// Makes no context current; the context itself stays, with its state, for
// MakeGl11ContextCurrent. Until then drawing calls change nothing and
// glGetString answers null. Safe to repeat, and without a context.
void ReleaseGl11Context();

// Ends a frame: everything drawn so far is handed to the browser, which
// shows it when control returns to it. Safe to call without a current
// context (nothing is handed over then).
void PresentGl11Frame();

// Releases the context; drawing calls change nothing afterwards. Safe to
// repeat, and without a context.
void DestroyGl11Context();
