// Runs before the game's module starts: the writable directory /data is the browser's IndexedDB
// (through Emscripten's IDBFS), read in before main() so the settings and custom seasons are there
// when the game loads them. Emscripten's own decoding of preloaded pictures and sounds is off: the
// game decodes a picture when it first draws it (as on the desktop and the phone, so the pixels are
// the same everywhere), and sounds through Web Audio.
Module['noAudioDecoding'] = true;
Module['noImageDecoding'] = true;
Module['canvas'] = document.getElementById('canvas');
Module['print'] = function(text) { console.log(text); };
Module['printErr'] = function(text) { console.warn(text); };
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('vorda-storage');
  FS.syncfs(true, function(error) {
    if (error) console.warn('vorda: the browser storage cannot be read; progress will not be kept: ' + error);
    removeRunDependency('vorda-storage');
  });
});
