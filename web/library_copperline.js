// library_copperline.js -- the calls the C++ side makes into the page (see index.js for the other end).
mergeInto(LibraryManager.library, {
  copperline_present: function (rgba, width, height) {
    Module['present'](HEAPU8, rgba, width, height);
  },
  copperline_toggle_full_screen: function () {
    if (Module['toggleFullScreen']) Module['toggleFullScreen']();
  },
  copperline_audio_ready: function () {
    return Module['music'] ? 1 : 0;
  },
  copperline_play_music: function (data, size) {
    Module['music'].play(HEAPU8.slice(data, data + size).buffer);
  },
  copperline_music_gain: function (factor) {
    if (Module['music']) Module['music'].gain(factor);
  },
  copperline_stop_music: function () {
    Module['music'].stop();
  },
  copperline_step_timed: function (start_ms, end_ms) {
    if (Module['onStep']) Module['onStep'](start_ms, end_ms);
  },
  copperline_show_ended: function () {
    Module['onEnded']();
  },
  copperline_failed: function (what, why) {
    Module['onFailed'](UTF8ToString(what), UTF8ToString(why));
  },
  copperline_show_started: function () {
    if (Module['onStarted']) Module['onStarted']();
  },
  copperline_refused: function (why) {
    if (Module['onRefused']) Module['onRefused'](UTF8ToString(why));
  },
});
