// What the tests watch on a program's page, kept in window.demoPage. The
// tests' page server (demos_testing.page_server) serves it after the page's
// own page.js, in the same script, so it wraps window.webPage before the
// program's code is loaded:
//
//   demoPage.starts       how often the program was started on this page
//                         (Start again counts; a reload starts from 0)
//   demoPage.frames       frames the program has presented since its start
//   demoPage.firstFrameTime  milliseconds from the page's navigation to the
//                         first frame the page presented, else null
//   demoPage.exitCode     the program's exit code once it ended, else null
//                         (null again when it is started again)
//   demoPage.violations   what the page's Content-Security-Policy refused,
//                         as "<directive> <blocked address>", so that a
//                         test can fail on any
//   demoPage.fullscreen   whether the page's screen is in full screen
//   demoPage.keepsEscape  whether Escape reaches the program in full screen
//                         (the browser granted the keyboard lock)
//   demoPage.sound        requests: the sound files fetched; playing: whether
//                         a sound plays; lastResult: the last play command's answer
//
// The address's ?frames=N holds the program at its N-th frame: the canvas
// keeps that frame and no other follows.
(function() {
  'use strict';

  var page = window.webPage;
  var program = document.currentScript ? document.currentScript.dataset.program : 'the program';
  var screen = document.getElementById('screen');
  var demoPage = {
    starts: 0,
    violations: [],
    frames: 0,
    firstFrameTime: null,
    exitCode: null,
    fullscreen: false,
    keepsEscape: false,
    sound: { requests: [], playing: false, lastResult: null },
  };
  window.demoPage = demoPage;

  document.addEventListener('securitypolicyviolation', function(event) {
    demoPage.violations.push(event.effectiveDirective + ' ' + (event.blockedURI || 'inline'));
  });

  var holdAt = null;
  var framesParameter = new URLSearchParams(location.search).get('frames');
  if (framesParameter !== null && /^[0-9]+$/.test(framesParameter) &&
      Number(framesParameter) >= 1) {
    holdAt = Number(framesParameter);
  }

  // Held, the page takes no more input: nothing a test types then reaches
  // the page's own handlers (which would ask for full screen).
  var held = false;
  ['keydown', 'click', 'mousemove'].forEach(function(type) {
    window.addEventListener(type, function(event) {
      if (held) {
        event.stopImmediatePropagation();
      }
    }, true);
  });

  var presentFrame = page.presentFrame;
  page.presentFrame = function(wake) {
    demoPage.frames += 1;
    if (demoPage.firstFrameTime === null) {
      demoPage.firstFrameTime = performance.now();
    }
    if (holdAt !== null && demoPage.frames >= holdAt) {
      // The program waits for a wake that never comes.
      held = true;
      document.getElementById('status').textContent =
          program + ' is held at frame ' + demoPage.frames;
      return;
    }
    presentFrame(wake);
  };

  var startProgram = page.startProgram;
  page.startProgram = function() {
    demoPage.starts += 1;
    demoPage.frames = 0;
    demoPage.exitCode = null;
    held = false;
    startProgram();
  };

  var programEnded = page.programEnded;
  page.programEnded = function(exitCode) {
    demoPage.exitCode = exitCode;
    programEnded(exitCode);
  };

  var noteMediaResult = page.noteMediaResult;
  page.noteMediaResult = function(result) {
    demoPage.sound.lastResult = result;
    noteMediaResult(result);
  };

  // The files the page fetches while it loads a sound are the sound's.
  var loadingSound = false;
  var loadSound = page.loadSound;
  page.loadSound = function(name) {
    loadingSound = true;
    try {
      return loadSound(name);
    } finally {
      loadingSound = false;
    }
  };
  var fetchFile = window.fetch;
  window.fetch = function(address) {
    if (loadingSound) {
      demoPage.sound.requests.push(String(address));
    }
    return fetchFile.apply(this, arguments);
  };

  // A sound plays from its source's start to its end (or its stop).
  var playingSource = null;
  var startSource = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function() {
    var source = this;
    source.addEventListener('ended', function() {
      if (playingSource === source) {
        demoPage.sound.playing = false;
      }
    });
    playingSource = source;
    demoPage.sound.playing = true;
    return startSource.apply(this, arguments);
  };

  document.addEventListener('fullscreenchange', function() {
    demoPage.fullscreen = document.fullscreenElement === screen;
    if (!document.fullscreenElement) {
      demoPage.keepsEscape = false;
    }
  });
  if (navigator.keyboard && navigator.keyboard.lock) {
    var keyboard = navigator.keyboard;
    var lock = keyboard.lock;
    var unlock = keyboard.unlock;
    keyboard.lock = function(keys) {
      return lock.call(keyboard, keys).then(function(value) {
        demoPage.keepsEscape = Boolean(document.fullscreenElement);
        return value;
      }, function(reason) {
        demoPage.keepsEscape = false;
        throw reason;
      });
    };
    keyboard.unlock = function() {
      demoPage.keepsEscape = false;
      return unlock.call(keyboard);
    };
  }
})();
