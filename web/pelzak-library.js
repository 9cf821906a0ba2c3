// The calls that the web host makes into the page (src/hosts/page/browser_calls.h). The page
// itself (pelzak-page.js) does the drawing, the sound and the end screen; these only pass on.
mergeInto(LibraryManager.library, {
  // A rest that gives the browser its turn. Asyncify unwinds the program's stack here and
  // rewinds it when the rest is over: after ms milliseconds (never, for a negative ms), or at
  // once when input comes.
  // While the page is being closed (Module.pelzakPage.hurried), a rest is no rest: the program
  // runs on at once, within the closing event's handler, until it has done what was asked.
  pelzak_web_sleep: function (ms, wakeOnInput) {
    return Asyncify.handleSleep(function (wakeUp) {
      if (Module.pelzakPage.hurried()) {
        wakeUp();
        return;
      }
      var over = false;
      var timer = null;
      function finish() {
        if (over) return;
        over = true;
        if (timer !== null) clearTimeout(timer);
        Module.pelzakWake = null;
        Module.pelzakResume = null;
        if (wakeOnInput) Module.pelzakPage.resting(false);
        wakeUp();
      }
      // Ends the rest now, from an event's handler, with no compiled code on the stack.
      Module.pelzakResume = finish;
      // A zero rest is a message to the page itself: timers nested this deep wait 4 ms at least.
      if (ms === 0) {
        Module.pelzakPage.soon(finish);
      } else if (ms > 0) {
        timer = setTimeout(finish, ms);
      }
      Module.pelzakWake = wakeOnInput ? function () { Module.pelzakPage.soon(finish); } : null;
      if (wakeOnInput) Module.pelzakPage.resting(true);
    });
  },

  // Called from the event handlers, while the program rests.
  pelzak_web_wake: function () {
    if (Module.pelzakWake) Module.pelzakWake();
  },

  pelzak_web_present: function (rgba, x, y, w, h) {
    Module.pelzakPage.present(HEAPU8, rgba, x, y, w, h);
  },

  pelzak_web_speaker: function (on, divisor) {
    Module.pelzakPage.speaker(on !== 0, divisor);
  },

  // The store keeps bytes as a string of character codes 0 to 255.
  pelzak_web_store_size: function (name) {
    var item = Module.pelzakPage.storeGet(UTF8ToString(name));
    return item === null ? -1 : item.length;
  },

  pelzak_web_store_read: function (name, bytes, size) {
    var item = Module.pelzakPage.storeGet(UTF8ToString(name)) || '';
    for (var i = 0; i < size; i++) HEAPU8[bytes + i] = i < item.length ? item.charCodeAt(i) & 0xff : 0;
  },

  pelzak_web_store_write: function (name, bytes, size) {
    var item = '';
    for (var i = 0; i < size; i++) item += String.fromCharCode(HEAPU8[bytes + i]);
    return Module.pelzakPage.storePut(UTF8ToString(name), item);
  },

  pelzak_web_fullscreen: function () {
    Module.pelzakPage.toggleFullscreen();
  },

  pelzak_web_host_key: function (action) {
    Module.pelzakPage.hostKey(action);
  },

  pelzak_web_screenshot: function (rgba) {
    Module.pelzakPage.screenshot(HEAPU8.slice(rgba, rgba + 640 * 480 * 4));
  },

  pelzak_web_kept: function () {
    Module.pelzakPage.kept();
  },

  // The replay to play: bytes as a string of character codes 0 to 255, or none.
  pelzak_web_replay_size: function () {
    var bytes = Module.pelzakPage.replayBytes();
    return bytes === null ? -1 : bytes.length;
  },

  pelzak_web_replay_read: function (bytes, size) {
    var item = Module.pelzakPage.replayBytes() || '';
    for (var i = 0; i < size; i++) HEAPU8[bytes + i] = i < item.length ? item.charCodeAt(i) & 0xff : 0;
  },

  pelzak_web_replay_refused: function (message) {
    Module.pelzakPage.refusedByProgram(UTF8ToString(message));
  },

  pelzak_web_end: function (text, status) {
    Module.pelzakPage.end(UTF8ToString(text), status);
  },
});
