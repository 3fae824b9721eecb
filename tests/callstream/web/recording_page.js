// The recording page's side in the page, put before the program's own code
// (--pre-js), inside the program's script:
// - the settings DEMOS_CALLS_* come from the page's address
//   (?DEMOS_CALLS_OUT=-&DEMOS_CALLS_FRAMES=3000&...) into the program's
//   environment before it starts;
// - each time the page presents a frame, the recorder closes it and the
//   characters it asks for are typed on the page as key presses, which the
//   page queues for the program as it queues a user's (WM_CHAR), so the
//   program takes them before its next frame; Escape after the last frame.
// The record is the program's standard output, on the page's console.
(function() {
  'use strict';

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function() {
    new URLSearchParams(location.search).forEach(function(value, name) {
      if (/^DEMOS_CALLS_[A-Z_]+$/.test(name)) {
        ENV[name] = value;
      }
    });
  });

  var kEscape = '\x1b';

  function type(character) {
    var key = character === kEscape ? 'Escape' : character;
    document.dispatchEvent(new KeyboardEvent('keydown',
                                             { key: key, bubbles: true, cancelable: true }));
  }

  var presentFrame = window.webPage.presentFrame;
  window.webPage.presentFrame = function(wake) {
    var typed = UTF8ToString(Module['_RecordPresentedFrame']());
    presentFrame(wake);
    Array.from(typed).forEach(type);
  };
})();
