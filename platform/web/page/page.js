// The page around one program: it loads <program>.js, feeds the program its
// input (keys, the pointer, and touch gestures standing for keys), shows its
// message boxes, asks for full screen, fetches and plays its sounds, paces
// its frames by the browser's animation frames, and once the program has
// ended starts it again, as a fresh instance on a fresh canvas, when asked.
// Where the page names its service worker, it registers it, so that the
// page's files are kept for visits without a network.
(function() {
  'use strict';

  var program = document.currentScript.dataset.program;
  var worker = document.currentScript.dataset.worker || '';
  var screen = document.getElementById('screen');
  var canvas = document.getElementById('canvas');
  var statusLine = document.getElementById('status');
  var box = document.getElementById('message-box');
  var startAgain = document.getElementById('start-again');

  var ended = false;

  function setStatus(text) {
    statusLine.textContent = text;
  }

  // --- Input, taken by the program whenever it looks at its queue ---
  var kCharacter = 1;
  var kControlKey = 2;
  var kPointer = 3;
  var kCtrlHeld = 1;
  var kAltHeld = 2;
  var pendingInput = [];
  var inputWaiter = null;

  function takingInput() {
    return !ended && !box.open;
  }

  function queueInput(kind, a, b) {
    pendingInput.push({ kind: kind, a: a, b: b });
    if (inputWaiter) {
      var wake = inputWaiter;
      inputWaiter = null;
      setTimeout(wake, 0);
    }
  }

  var controlKeys = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };

  // What a key press gives the program: a control key, a key's character
  // with the Ctrl and Alt keys held (the program makes the character of it,
  // control codes included), or nothing (other named keys, and Alt and Meta
  // shortcuts, which are the browser's).
  function inputOfKey(event) {
    if (event.isComposing || event.metaKey) {
      return null;
    }
    if (Object.prototype.hasOwnProperty.call(controlKeys, event.key)) {
      return { kind: kControlKey, a: controlKeys[event.key], b: 0 };
    }
    if (Array.from(event.key).length !== 1 || (event.altKey && !event.ctrlKey)) {
      return null;
    }
    var held = (event.ctrlKey ? kCtrlHeld : 0) | (event.altKey ? kAltHeld : 0);
    return { kind: kCharacter, a: event.key.codePointAt(0), b: held };
  }

  document.addEventListener('keydown', function(event) {
    if (!takingInput()) {
      return;
    }
    var input = inputOfKey(event);
    if (!input) {
      return;
    }
    var escape = input.kind === kControlKey && input.a === 27;
    if (escape && document.fullscreenElement && !escapeLocked) {
      // The browser takes this one to leave full screen; the next quits.
      return;
    }
    if (!escape) {
      userGesture();
    }
    if (!event.ctrlKey) {
      event.preventDefault();
    }
    queueInput(input.kind, input.a, input.b);
  });

  // Pointer positions in canvas pixels, also when full screen scales the
  // canvas (kept in shape, centred).
  function pointerMoved(event) {
    if (!takingInput()) {
      return;
    }
    var rect = canvas.getBoundingClientRect();
    var scale = Math.min(rect.width / canvas.width, rect.height / canvas.height);
    var left = rect.left + (rect.width - canvas.width * scale) / 2;
    var top = rect.top + (rect.height - canvas.height * scale) / 2;
    queueInput(kPointer, Math.floor((event.clientX - left) / scale),
               Math.floor((event.clientY - top) / scale));
  }
  canvas.addEventListener('mousemove', pointerMoved);

  // A click anywhere on the page (the dialog's aside) is a gesture too.
  document.addEventListener('click', function() {
    if (takingInput()) {
      userGesture();
    }
  });

  // --- Touch ---
  // On a touch screen a program's keys come from gestures on its screen,
  // queued as the key presses they stand for. Below: the key of each
  // gesture, by program (a program not named takes none), and the hint that
  // names them. A swipe is mapped to the key that moves the picture the way
  // the finger went (w moves it left). No gesture ends a program, so no
  // accident can: leaving the page does.
  var touchKeys = {
    ylvento: {
      tap: 'q',
      twoFingerTap: 'a',
      swipeLeft: 'w',
      swipeRight: 's',
      hint: 'Tap: next way of drawing. Two-finger tap: the one before. ' +
            'Swipe sideways: turn the view.',
    },
  };
  var gestures = touchKeys[program] || null;
  // How far a finger may stray and still tap, and how far sideways a swipe
  // goes at least, in CSS pixels.
  var kTapSlop = 16;
  var kSwipeLength = 40;
  var touch = null; // the gesture under way: { id, startX, startY, x, y, fingers }

  function showTouchHint() {
    var hint = document.getElementById('touch-hint');
    if (gestures) {
      hint.textContent = gestures.hint;
    } else {
      hint.remove();
    }
  }

  // The key a finished gesture stands for, or null.
  function keyOfGesture(gesture) {
    var dx = gesture.x - gesture.startX;
    var dy = gesture.y - gesture.startY;
    var still = Math.abs(dx) < kTapSlop && Math.abs(dy) < kTapSlop;
    if (still && gesture.fingers === 1) {
      return gestures.tap;
    }
    if (still && gesture.fingers === 2) {
      return gestures.twoFingerTap;
    }
    if (gesture.fingers === 1 && Math.abs(dx) >= kSwipeLength &&
        Math.abs(dx) > 2 * Math.abs(dy)) {
      return dx > 0 ? gestures.swipeRight : gestures.swipeLeft;
    }
    return null;
  }

  function followedTouch(list) {
    for (var i = 0; i < list.length; ++i) {
      if (list[i].identifier === touch.id) {
        return list[i];
      }
    }
    return null;
  }

  // The browser's own use of touches on the screen (scrolling, zooming,
  // the mouse events and click that follow a tap) is held off, so that
  // every touch there is the program's; but the Start again button, over
  // the screen once the program has ended, takes its taps as clicks.
  function touchStarted(event) {
    if (event.target === startAgain) {
      return;
    }
    event.preventDefault();
    if (!touch) {
      var first = event.changedTouches[0];
      touch = { id: first.identifier, startX: first.clientX, startY: first.clientY,
                x: first.clientX, y: first.clientY, fingers: 0 };
    }
    touch.fingers = Math.max(touch.fingers, event.touches.length);
  }

  function touchMoved(event) {
    if (event.target === startAgain) {
      return;
    }
    event.preventDefault();
    var followed = touch && followedTouch(event.changedTouches);
    if (followed) {
      touch.x = followed.clientX;
      touch.y = followed.clientY;
    }
  }

  // The last finger lifted ends the gesture. Lifting a finger is what a
  // browser takes as a user gesture, so it also asks for full screen.
  function touchEnded(event) {
    if (event.target === startAgain) {
      return;
    }
    event.preventDefault();
    if (!touch) {
      return;
    }
    var followed = followedTouch(event.changedTouches);
    if (followed) {
      touch.x = followed.clientX;
      touch.y = followed.clientY;
    }
    if (event.touches.length > 0) {
      return;
    }
    var gesture = touch;
    touch = null;
    if (!takingInput()) {
      return;
    }
    userGesture();
    var key = gestures ? keyOfGesture(gesture) : null;
    if (key) {
      queueInput(kCharacter, key.codePointAt(0), 0);
    }
  }

  function touchCancelled() {
    touch = null;
  }

  showTouchHint();
  screen.addEventListener('touchstart', touchStarted, { passive: false });
  screen.addEventListener('touchmove', touchMoved, { passive: false });
  screen.addEventListener('touchend', touchEnded, { passive: false });
  screen.addEventListener('touchcancel', touchCancelled);

  // --- Full screen ---
  // Wished from the program's display switch until its restore; a browser
  // grants it only in answer to a key press, a click or a tap, so a refused
  // request is made again on the next one, unless the user has left full
  // screen.
  var fullScreenWanted = false;
  var userLeftFullScreen = false;
  // Whether Escape reaches the program in full screen (the browser lets the
  // page keep it); when false, the browser takes the first Escape there to
  // leave full screen.
  var escapeLocked = false;

  function tryFullScreen() {
    if (!fullScreenWanted || userLeftFullScreen || document.fullscreenElement ||
        !screen.requestFullscreen) {
      return;
    }
    screen.requestFullscreen().catch(function() {
      // Refused without a user gesture: asked again at the next one.
    });
  }

  function leaveFullScreen() {
    if (navigator.keyboard && navigator.keyboard.unlock) {
      navigator.keyboard.unlock();
    }
    setEscapeLocked(false);
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function(reason) {
        console.error(program + ': leaving full screen failed: ' + reason);
      });
    }
  }

  function setEscapeLocked(locked) {
    escapeLocked = locked;
  }

  // Where the browser lets a page keep Escape in full screen, the program
  // gets it; elsewhere the browser uses it to leave full screen.
  function lockEscape() {
    if (!navigator.keyboard || !navigator.keyboard.lock) {
      return;
    }
    navigator.keyboard.lock(['Escape']).then(function() {
      setEscapeLocked(Boolean(document.fullscreenElement));
    }, function() {
      setEscapeLocked(false);
    });
  }

  document.addEventListener('fullscreenchange', function() {
    var fullscreen = document.fullscreenElement === screen;
    if (fullscreen && !fullScreenWanted) {
      // Granted after the program stopped wishing it (it ended meanwhile).
      leaveFullScreen();
    } else if (fullscreen) {
      lockEscape();
    } else {
      setEscapeLocked(false);
      if (fullScreenWanted) {
        userLeftFullScreen = true;
      }
    }
  });

  function userGesture() {
    resumeAudio();
    tryFullScreen();
  }

  // --- Sound ---
  // A file is fetched once. Its answer is known as soon as its first bytes
  // are in: not found, no WAV (its header and first sample frame say so),
  // or a WAV to play. The
  // rest arrives and is decoded meanwhile, so the program never waits for
  // a whole file; a sound asked for before its decode ends starts when it
  // ends. A WAV the browser then cannot decode is answered as no playable
  // WAV from then on, and nothing plays.
  var audio = null;
  var audioUnavailable = false;
  var sounds = new Map(); // address -> { code, buffer, answer }
  var current = null;     // { address, playing, source }: the sound last asked for
  var kSoundPlayable = 0;
  var kSoundNotFound = 1;
  var kSoundInvalid = 2;

  // Each play command's answer. The program does not look at it, so a
  // command that fails for another reason than a missing file (the usual
  // case: the soundtrack is not shipped) is said on the console, as the
  // Linux layer says a sound it cannot play on stderr: once, until the
  // answer changes (the program sends the same command every frame).
  var kFileNotFound = 275;
  var mediaErrorNames = { 296: 'the file is no WAV it can play' };
  var lastMediaResult = 0;
  function noteMediaResult(result) {
    if (result !== 0 && result !== kFileNotFound && result !== lastMediaResult) {
      console.error(program + ': the play command failed: MCI error ' + result +
                    (mediaErrorNames[result] ? ', ' + mediaErrorNames[result] : ''));
    }
    lastMediaResult = result;
  }

  function audioContext() {
    if (audio || audioUnavailable) {
      return audio;
    }
    try {
      audio = new AudioContext();
    } catch (error) {
      console.error(program + ': no sound output: ' + error);
      audio = null;
    }
    audioUnavailable = !audio;
    return audio;
  }

  function resumeAudio() {
    if (audio && audio.state === 'suspended') {
      audio.resume();
    }
  }

  // The address of a file name relative to the page, each name of the path
  // taken literally; null for one that leads to another origin.
  function addressOf(name) {
    var path = name.split('/').map(encodeURIComponent).join('/');
    var url = new URL(path, document.baseURI);
    return url.origin === location.origin ? url.href : null;
  }

  function fourCharacters(bytes, at) {
    return String.fromCharCode(bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]);
  }

  function littleEndian(bytes, at, size) {
    var value = 0;
    for (var i = size - 1; i >= 0; --i) {
      value = value * 256 + bytes[at + i];
    }
    return value;
  }

  // What the first bytes of a file say: kSoundPlayable for a RIFF/WAVE file
  // whose format names channels, a rate and a sample size and whose data
  // holds at least one sample frame; kSoundInvalid when it is none; null
  // while more bytes are needed to tell (complete: there are no more).
  function judgeWave(bytes, complete) {
    var undecided = complete ? kSoundInvalid : null;
    if (bytes.length < 12) {
      return undecided;
    }
    if (fourCharacters(bytes, 0) !== 'RIFF' || fourCharacters(bytes, 8) !== 'WAVE') {
      return kSoundInvalid;
    }
    var frameBytes = 0;
    var at = 12;
    while (at + 8 <= bytes.length) {
      var id = fourCharacters(bytes, at);
      var size = littleEndian(bytes, at + 4, 4);
      if (id === 'fmt ') {
        if (size < 16) {
          return kSoundInvalid;
        }
        if (at + 8 + 16 > bytes.length) {
          return undecided;
        }
        var channels = littleEndian(bytes, at + 10, 2);
        var rate = littleEndian(bytes, at + 12, 4);
        var bits = littleEndian(bytes, at + 22, 2);
        if (channels < 1 || rate < 1 || bits < 1) {
          return kSoundInvalid;
        }
        frameBytes = channels * Math.ceil(bits / 8);
      } else if (id === 'data') {
        if (frameBytes === 0) {
          return kSoundInvalid;
        }
        if (size < frameBytes) {
          return kSoundInvalid;
        }
        return at + 8 + frameBytes <= bytes.length ? kSoundPlayable : undecided;
      }
      at += 8 + size + (size % 2);
    }
    return undecided;
  }

  function joinChunks(chunks, length) {
    var whole = new Uint8Array(length);
    var at = 0;
    chunks.forEach(function(chunk) {
      whole.set(chunk, at);
      at += chunk.length;
    });
    return whole;
  }

  // A sound takes at most this many bytes, as in the Linux layer: a longer
  // file is not read on, and is no sound it can play. A header is judged
  // within the first kJudgedBytes: a file whose first sample frame is not
  // there by then is none either (and each look at a longer start would
  // copy all of it again).
  var kMaxSoundBytes = 64 * 1024 * 1024;
  var kJudgedBytes = 1024 * 1024;
  var kTooLong = 'longer than the ' + (kMaxSoundBytes >> 20) + ' MiB a sound may have';

  // Hands the bytes read so far to judge until it decides (or the file
  // ends), and resolves with the whole file; rejects with kTooLong, the
  // rest unread, for a file over kMaxSoundBytes.
  function readBody(response, judge) {
    var reader = response.body.getReader();
    var chunks = [];
    var length = 0;
    var decided = false;
    function next() {
      return reader.read().then(function(part) {
        if (!part.done) {
          chunks.push(part.value);
          length += part.value.length;
        }
        if (length > kMaxSoundBytes) {
          reader.cancel();
          throw new Error(kTooLong);
        }
        if (!decided) {
          decided = judge(joinChunks(chunks, Math.min(length, kJudgedBytes)),
                          part.done || length >= kJudgedBytes);
        }
        return part.done ? joinChunks(chunks, length) : next();
      });
    }
    return next();
  }

  function startSource(playing, buffer) {
    var context = audioContext();
    var source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    source.onended = function() {
      playing.playing = false;
    };
    source.start();
    playing.source = source;
  }

  function decoded(record, buffer) {
    record.buffer = buffer;
    if (current && current.address === record.address && current.playing && !current.source) {
      startSource(current, buffer);
    }
  }

  function undecodable(record) {
    record.code = kSoundInvalid;
    if (current && current.address === record.address && !current.source) {
      current.playing = false;
    }
  }

  function fetchSound(address) {
    var record = { address: address, code: null, buffer: null, answer: null };
    var answered = null;
    record.answer = new Promise(function(resolve) { answered = resolve; });
    var answer = function(code) {
      if (record.code === null) {
        record.code = code;
      }
      answered(record.code);
    };
    fetch(address).then(function(response) {
      if (!response.ok) {
        answer(kSoundNotFound);
        return;
      }
      // A file the server says is too long is refused before it is read.
      if (Number(response.headers.get('Content-Length')) > kMaxSoundBytes) {
        console.error(program + ': ' + address + ': ' + kTooLong);
        response.body.cancel();
        answer(kSoundInvalid);
        return;
      }
      return readBody(response, function(bytes, complete) {
        var verdict = judgeWave(bytes, complete);
        if (verdict !== null) {
          answer(verdict);
        }
        return verdict !== null;
      }).then(function(bytes) {
        var context = audioContext();
        if (record.code !== kSoundPlayable || !context) {
          // No output: the start says so.
          return;
        }
        return context.decodeAudioData(bytes.buffer).then(function(buffer) {
          if (buffer.length < 1) {
            undecodable(record);
          } else {
            decoded(record, buffer);
          }
        }, function() {
          undecodable(record);
        });
      });
    }).catch(function(error) {
      // Lost before its first bytes: not found; after them: not playable.
      if (record.code === null) {
        answer(kSoundNotFound);
      } else if (!record.buffer) {
        if (error && error.message === kTooLong) {
          console.error(program + ': ' + address + ': ' + kTooLong);
        }
        undecodable(record);
      }
    });
    sounds.set(address, record);
    return record;
  }

  function knownSound(name) {
    var address = addressOf(name);
    if (address === null) {
      return kSoundNotFound;
    }
    var record = sounds.get(address);
    return record && record.code !== null ? record.code : null;
  }

  function loadSound(name) {
    var address = addressOf(name);
    if (address === null) {
      return Promise.resolve(kSoundNotFound);
    }
    return (sounds.get(address) || fetchSound(address)).answer;
  }

  // Playing, or waiting for its decode to start playing.
  function soundPlaying(name) {
    return current !== null && current.playing && current.address === addressOf(name);
  }

  function startSound(name) {
    var address = addressOf(name);
    var record = address === null ? null : sounds.get(address);
    if (!audioContext() || !record || record.code !== kSoundPlayable) {
      return false;
    }
    current = { address: address, playing: true, source: null };
    if (record.buffer) {
      startSource(current, record.buffer);
    }
    return true;
  }

  function stopSound() {
    if (current && current.playing && current.source) {
      current.source.stop();
    }
    current = null;
  }

  // --- Frames, boxes and the end ---
  // The next frame starts at the browser's next animation frame. A hidden
  // page gets none, so there the frames go on from timers (as often as the
  // browser runs them for a hidden page): rendering never stops for it.
  var frameWaker = null;

  function startNextFrame() {
    var wake = frameWaker;
    frameWaker = null;
    if (wake) {
      wake();
    }
  }

  function presentFrame(wake) {
    frameWaker = wake;
    if (document.hidden) {
      setTimeout(startNextFrame, 0);
    } else {
      requestAnimationFrame(startNextFrame);
    }
  }

  document.addEventListener('visibilitychange', function() {
    if (document.hidden && frameWaker) {
      setTimeout(startNextFrame, 0);
    }
  });

  function showMessageBox(caption, text, icon, wake) {
    box.querySelector('.caption').textContent = caption;
    box.querySelector('.icon').textContent = icon;
    box.querySelector('.text').textContent = text;
    box.dataset.icon = icon;
    box.addEventListener('close', function() { wake(); }, { once: true });
    box.showModal();
    box.querySelector('button').focus();
  }

  // An ending the program chose (Escape, closing) is no failure: the page
  // says it has ended and offers to start it again. The exit code is for
  // whoever looks at the console.
  function programEnded(exitCode) {
    ended = true;
    fullScreenWanted = false;
    leaveFullScreen();
    stopSound();
    pendingInput = [];
    console.info(program + ' ended with exit code ' + exitCode);
    setStatus(program + ' has ended');
    startAgain.hidden = false;
  }

  function programFailed(reason) {
    ended = true;
    fullScreenWanted = false;
    leaveFullScreen();
    stopSound();
    setStatus(program + ' failed: ' + reason);
  }

  // --- Starting (again) ---
  // Each start is a fresh instance of the program (its code is a factory,
  // <program>.js defines create_<program>) on a fresh canvas, so nothing of
  // the last run (its memory, its WebGL context) carries over; the page's
  // own state of a run is reset with it.
  function freshCanvas() {
    var old = canvas;
    var context = old.getContext('webgl');
    var loser = context && context.getExtension('WEBGL_lose_context');
    if (loser) {
      // Let the browser free the last run's context now, not whenever the
      // old canvas is collected.
      loser.loseContext();
    }
    canvas = document.createElement('canvas');
    canvas.id = old.id;
    canvas.width = old.width;
    canvas.height = old.height;
    canvas.addEventListener('mousemove', pointerMoved);
    old.replaceWith(canvas);
  }

  function resetRunState() {
    ended = false;
    pendingInput = [];
    inputWaiter = null;
    frameWaker = null;
    touch = null;
    fullScreenWanted = false;
    userLeftFullScreen = false;
    stopSound();
    sounds = new Map();
    lastMediaResult = 0;
  }

  var starts = 0;

  function startProgram() {
    var factory = window['create_' + program];
    if (typeof factory !== 'function') {
      programFailed(program + '.js defines no create_' + program);
      return;
    }
    if (starts > 0) {
      freshCanvas();
      resetRunState();
    }
    starts += 1;
    startAgain.hidden = true;
    setStatus(program + ' is loading');
    factory({
      canvas: canvas,
      print: function(text) { console.log(text); },
      printErr: function(text) { console.error(text); },
      onRuntimeInitialized: function() { setStatus(program + ' is running'); },
      onAbort: function(reason) { programFailed(String(reason)); },
    });
  }

  startAgain.addEventListener('click', function() {
    window.webPage.startProgram();
  });

  // --- Offline ---
  function registerWorker() {
    if (!worker) {
      return;
    }
    if (!('serviceWorker' in navigator)) {
      console.warn(program + ': this browser keeps no offline copy of the page');
      return;
    }
    navigator.serviceWorker.register(worker).catch(function(reason) {
      console.error(program + ': the offline copy of the page failed: ' + reason);
    });
  }

  window.webPage = {
    nextInput: function() {
      return takingInput() ? pendingInput.shift() || null : null;
    },
    waitForInput: function(wake) {
      // Held or ended, the wait never ends.
      if (takingInput()) {
        inputWaiter = wake;
      }
    },
    presentFrame: presentFrame,
    showMessageBox: showMessageBox,
    requestFullScreen: function(wanted) {
      fullScreenWanted = wanted;
      if (wanted) {
        userLeftFullScreen = false;
        tryFullScreen();
      } else {
        leaveFullScreen();
      }
    },
    knownSound: knownSound,
    loadSound: loadSound,
    soundPlaying: soundPlaying,
    startSound: startSound,
    noteMediaResult: noteMediaResult,
    programEnded: programEnded,
    startProgram: startProgram,
  };

  // Started through window.webPage, so that whoever wraps it (the tests'
  // watcher) sees every start, the first included.
  var code = document.createElement('script');
  code.src = program + '.js';
  code.onload = function() { window.webPage.startProgram(); };
  code.onerror = function() { programFailed(program + '.js could not be loaded'); };
  document.body.appendChild(code);
  window.addEventListener('load', registerWorker);
})();
