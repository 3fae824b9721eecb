// The page's side of the browser backend, as the program's imports. Each
// forwards to the page (page/page.js, window.webPage), which keeps the
// state the tests and the user see. The four that wait put the program's
// stack aside (Asyncify) and resume it when the page calls back.
mergeInto(LibraryManager.library, {
  web_next_input__sig: 'iii',
  web_next_input: function(aPointer, bPointer) {
    var event = window.webPage.nextInput();
    if (!event) {
      return 0;
    }
    HEAP32[aPointer >> 2] = event.a;
    HEAP32[bPointer >> 2] = event.b;
    return event.kind;
  },

  web_wait_for_input__deps: ['$Asyncify'],
  web_wait_for_input__sig: 'v',
  web_wait_for_input: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      window.webPage.waitForInput(function() { wakeUp(0); });
    });
  },

  web_present_frame__deps: ['$Asyncify'],
  web_present_frame__sig: 'v',
  web_present_frame: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      window.webPage.presentFrame(function() { wakeUp(0); });
    });
  },

  web_show_message_box__deps: ['$Asyncify'],
  web_show_message_box__sig: 'viii',
  web_show_message_box: function(caption, text, icon) {
    return Asyncify.handleSleep(function(wakeUp) {
      window.webPage.showMessageBox(UTF8ToString(caption), UTF8ToString(text),
                                    UTF8ToString(icon), function() { wakeUp(0); });
    });
  },

  web_request_full_screen__sig: 'vi',
  web_request_full_screen: function(wanted) {
    window.webPage.requestFullScreen(wanted !== 0);
  },

  // Answers at once when the sound's state is known; the first time, the
  // program waits for the fetch and the decode.
  web_load_sound__deps: ['$Asyncify'],
  web_load_sound__sig: 'ii',
  web_load_sound: function(url) {
    var name = UTF8ToString(url);
    if (Asyncify.state === Asyncify.State.Normal) {
      var known = window.webPage.knownSound(name);
      if (known !== null) {
        return known;
      }
    }
    return Asyncify.handleSleep(function(wakeUp) {
      window.webPage.loadSound(name).then(wakeUp);
    });
  },

  web_sound_playing__sig: 'ii',
  web_sound_playing: function(url) {
    return window.webPage.soundPlaying(UTF8ToString(url)) ? 1 : 0;
  },

  web_start_sound__sig: 'ii',
  web_start_sound: function(url) {
    return window.webPage.startSound(UTF8ToString(url)) ? 0 : 1;
  },

  web_note_media_result__sig: 'vi',
  web_note_media_result: function(result) {
    window.webPage.noteMediaResult(result >>> 0);
  },

  web_program_ended__sig: 'vi',
  web_program_ended: function(exitCode) {
    window.webPage.programEnded(exitCode);
  },
});
