// Runs before the game's module starts: the writable directory /data is the browser's IndexedDB
// (through Emscripten's IDBFS), read in before main() so the settings and custom seasons are there
// when the game loads them. Sounds are decoded by the game's own Web Audio code, pictures by the
// browser's image decoder while the assets are preloaded: createImageBitmap decodes them off the
// page's thread, and the game reads a picture's pixels back when it first draws it.
Module['noAudioDecoding'] = true;
Module['noImageDecoding'] = true;
Module['vordaBitmaps'] = {};
Module['preloadPlugins'] = [{
  'canHandle': function(name) { return /\.png$/i.test(name) && typeof createImageBitmap === 'function'; },
  'handle': function(bytes, name, onload, onerror) {
    var blob = new Blob([bytes], {type: 'image/png'});
    createImageBitmap(blob, {premultiplyAlpha: 'none', colorSpaceConversion: 'none'}).then(function(bitmap) {
      Module['vordaBitmaps'][name] = bitmap;
      onload(bytes);
    }, function(error) {
      console.warn('vorda: the browser cannot decode ' + name + ': ' + error);
      onload(bytes);
    });
  }
}];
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
