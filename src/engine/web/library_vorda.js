// The browser's half of the web backend: the page's input, the canvas text engine, Web Audio, the
// persistent storage and the host's services. The C++ side declares these functions in
// engine/web/BrowserCalls.h; they call back into the game through the functions it exports
// (vorda_web_*), always on the page's one thread.
mergeInto(LibraryManager.library, {
  $VordaPage__deps: ['$FS'],
  $VordaPage: {
    canvas: null,
    pointerId: null,
    historyGuarded: false,
    listeners: [],
    screenshots: {},
    firstFrameMs: -1,
    // Text.
    textContext: null,
    fontFamilies: {},
    // Sound.
    audio: null,
    audioBytes: {},
    audioBuffers: {},
    audioDecoding: {},
    voices: {},
    nextVoice: 1,
    effectsStarted: 0,
    music: null,
    // Storage.
    flushBusy: false,
    flushAgain: false,
    flushesDone: 0,

    emit: function(line) {
      console.log(line);
      for (var i = 0; i < VordaPage.listeners.length; ++i) VordaPage.listeners[i](line);
    },

    // A CSS font list for a font name of the game: the name itself, then the families that the
    // browser has for every script (so Korean and Japanese find their glyphs).
    fontFor: function(name, size) {
      var family = VordaPage.fontFamilies[name];
      if (!family) {
        var plain = name.replace(/["\\]/g, '');
        family = '"' + plain + '", "Droid Sans", "Noto Sans", "DejaVu Sans", sans-serif';
        VordaPage.fontFamilies[name] = family;
      }
      return size + 'px ' + family;
    },
    text: function() {
      if (!VordaPage.textContext) {
        var canvas = document.createElement('canvas');
        canvas.width = 1;
        canvas.height = 1;
        VordaPage.textContext = canvas.getContext('2d', {willReadFrequently: true});
      }
      return VordaPage.textContext;
    },
    metrics: function(font, size) {
      var ctx = VordaPage.text();
      ctx.font = VordaPage.fontFor(font, size);
      var m = ctx.measureText('Mg\u3042\uAC00');
      var ascent = m.fontBoundingBoxAscent, descent = m.fontBoundingBoxDescent;
      if (!(ascent > 0)) { ascent = size * 0.95; descent = size * 0.3; }
      return {ascent: Math.ceil(ascent), height: Math.ceil(ascent) + Math.ceil(descent)};
    },

    // Browsers start sound only from a user's gesture: the first touch, click or key makes the
    // audio context, and the sounds preloaded so far are decoded then.
    startAudio: function() {
      if (VordaPage.audio) {
        if (VordaPage.audio.state === 'suspended' && !document.hidden) VordaPage.audio.resume();
        return;
      }
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      VordaPage.audio = new Context();
      for (var path in VordaPage.audioBytes) VordaPage.decode(path);
    },
    decode: function(path) {
      var ctx = VordaPage.audio;
      var bytes = VordaPage.audioBytes[path];
      if (!ctx || !bytes || VordaPage.audioBuffers[path] || VordaPage.audioDecoding[path]) return;
      VordaPage.audioDecoding[path] = true;
      var copy = bytes.slice().buffer;
      ctx.decodeAudioData(copy, function(buffer) {
        VordaPage.audioBuffers[path] = buffer;
        delete VordaPage.audioDecoding[path];
      }, function(error) {
        delete VordaPage.audioDecoding[path];
        console.error('vorda: cannot decode the sound ' + path + ': ' + error);
      });
    },
    source: function(path, loop, pitch, pan, gain) {
      var ctx = VordaPage.audio;
      var buffer = VordaPage.audioBuffers[path];
      if (!ctx || !buffer) return null;
      var source = ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = !!loop;
      source.playbackRate.value = pitch > 0 ? pitch : 1;
      var node = source;
      if (gain !== 1) {
        var g = ctx.createGain();
        g.gain.value = Math.max(0, Math.min(1, gain));
        node.connect(g);
        node = g;
      }
      if (pan !== 0 && ctx.createStereoPanner) {
        var p = ctx.createStereoPanner();
        p.pan.value = Math.max(-1, Math.min(1, pan));
        node.connect(p);
        node = p;
      }
      node.connect(ctx.destination);
      source.start();
      return source;
    },
    readSound: function(path) {
      if (VordaPage.audioBytes[path]) return true;
      try {
        VordaPage.audioBytes[path] = FS.readFile(path);
      } catch (e) {
        return false;
      }
      VordaPage.decode(path);
      return true;
    },

    // The writable directory lives in IndexedDB: every file replaced or removed there is written
    // back at once, one write-back at a time (a change during one runs another afterwards).
    flush: function() {
      // A tab that handed the game to another one must not write its older copy over theirs.
      if (VordaPage.handedOver()) return;
      if (VordaPage.flushBusy) {
        VordaPage.flushAgain = true;
        return;
      }
      VordaPage.flushBusy = true;
      FS.syncfs(false, function(error) {
        VordaPage.flushBusy = false;
        VordaPage.flushesDone++;
        if (error) console.error('vorda: saving to the browser storage failed: ' + error);
        if (VordaPage.flushAgain) {
          VordaPage.flushAgain = false;
          VordaPage.flush();
        }
      });
    },
    handedOver: function() { return typeof VordaTabs !== 'undefined' && VordaTabs.handedOver; },
    watchStorage: function(dir) {
      var inside = function(path) {
        return typeof path === 'string' && (path === dir || path.indexOf(dir + '/') === 0);
      };
      ['rename', 'unlink', 'rmdir'].forEach(function(name) {
        var original = FS[name];
        FS[name] = function(a, b) {
          var result = original.apply(FS, arguments);
          if (inside(a) || inside(b)) VordaPage.flush();
          return result;
        };
      });
    },

    // Pointer events serve the mouse, the pen and touch alike: the first pointer down is the
    // game's one touch until it ends; others are ignored. Positions go in canvas pixels, with the
    // time the event happened (its timeStamp), so a late frame does not stretch a gesture.
    sendPointer: function(phase, e) {
      var canvas = VordaPage.canvas;
      var rect = canvas.getBoundingClientRect();
      if (!(rect.width > 0) || !(rect.height > 0)) return;
      var x = (e.clientX - rect.left) * canvas.width / rect.width;
      var y = (e.clientY - rect.top) * canvas.height / rect.height;
      _vorda_web_pointer(phase, x, y, e.timeStamp);
    },
    onGesture: function() {
      VordaPage.startAudio();
      // An entry pushed after a gesture is one the back button stops at: going back to it is the
      // game's back key.
      if (!VordaPage.historyGuarded) {
        VordaPage.historyGuarded = true;
        history.pushState({vorda: 'game'}, '');
      }
    },
    attach: function() {
      var canvas = VordaPage.canvas = document.getElementById('canvas');
      canvas.addEventListener('pointerdown', function(e) {
        if (VordaPage.pointerId !== null) return;
        if (e.pointerType === 'mouse' && e.button !== 0) return;
        VordaPage.onGesture();
        VordaPage.pointerId = e.pointerId;
        try { canvas.setPointerCapture(e.pointerId); } catch (ignored) {}
        VordaPage.sendPointer(0, e);
        e.preventDefault();
      });
      canvas.addEventListener('pointermove', function(e) {
        if (e.pointerId !== VordaPage.pointerId) return;
        var events = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
        if (events.length === 0) events = [e];
        for (var i = 0; i < events.length; ++i) VordaPage.sendPointer(1, events[i]);
      });
      var end = function(phase) {
        return function(e) {
          if (e.pointerId !== VordaPage.pointerId) return;
          VordaPage.pointerId = null;
          VordaPage.sendPointer(phase, e);
        };
      };
      canvas.addEventListener('pointerup', end(2));
      canvas.addEventListener('pointercancel', end(3));
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      window.addEventListener('keydown', function(e) {
        if (e.key !== 'Escape' || document.querySelector('dialog[open]') || VordaPage.handedOver()) return;
        VordaPage.onGesture();
        e.preventDefault();
        _vorda_web_back_key();
      });
      window.addEventListener('popstate', function() {
        if (!VordaPage.historyGuarded || VordaPage.handedOver()) return;
        _vorda_web_back_key();
        history.pushState({vorda: 'game'}, '');
      });
      document.addEventListener('visibilitychange', function() {
        if (VordaPage.handedOver()) return;
        if (document.hidden) {
          VordaPage.flush();
          if (VordaPage.audio) VordaPage.audio.suspend();
        } else if (VordaPage.audio) {
          VordaPage.audio.resume();
        }
        _vorda_web_visibility(document.hidden ? 0 : 1);
      });
      window.addEventListener('pagehide', function() { VordaPage.flush(); });
      var resize = function() { VordaPage.fitCanvas(); };
      window.addEventListener('resize', resize);
      VordaPage.fitCanvas();
    },
    // The canvas's drawing buffer follows its size on the page in device pixels.
    fitCanvas: function() {
      var canvas = VordaPage.canvas;
      var ratio = window.devicePixelRatio || 1;
      var w = Math.max(1, Math.round(canvas.clientWidth * ratio));
      var h = Math.max(1, Math.round(canvas.clientHeight * ratio));
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
      }
      _vorda_web_resize(w, h);
    },
    toast: function(text) {
      var el = document.getElementById('vorda-toast');
      if (!el) return;
      el.textContent = text;
      el.classList.add('shown');
      clearTimeout(VordaPage.toastTimer);
      VordaPage.toastTimer = setTimeout(function() { el.classList.remove('shown'); }, 2000);
    }
  },

  vorda_web_attach_page__deps: ['$VordaPage'],
  vorda_web_attach_page: function() {
    VordaPage.attach();
    VordaPage.watchStorage('/data');
    var api = window.vorda = window.vorda || {};
    api.screenshots = VordaPage.screenshots;
    api.listen = function(listener) { VordaPage.listeners.push(listener); };
    api.flushesPending = function() { return (VordaPage.flushBusy ? 1 : 0) + (VordaPage.flushAgain ? 1 : 0); };
    api.firstFrameMs = function() { return VordaPage.firstFrameMs; };
    api.sound = function() {
      return {state: VordaPage.audio ? VordaPage.audio.state : 'none', decoded: Object.keys(VordaPage.audioBuffers).sort(),
              started: VordaPage.effectsStarted};
    };
    // Runs script commands (one a line, as a headless run reads them); the promise gives the JSON
    // lines they printed once the last line has run.
    api.run = function(text) {
      return new Promise(function(resolve) {
        var lines = [];
        var collect = function(line) { lines.push(line); };
        VordaPage.listeners.push(collect);
        (api.pendingRuns = api.pendingRuns || []).push(function() {
          VordaPage.listeners.splice(VordaPage.listeners.indexOf(collect), 1);
          resolve(lines);
        });
        var bytes = lengthBytesUTF8(text) + 1;
        var ptr = _malloc(bytes);
        stringToUTF8(text, ptr, bytes);
        _vorda_web_run_script(ptr);
        _free(ptr);
      });
    };
    // A link must not play a stranger's page (it could delete the player's own levels): script
    // lines from the address run only when our own server (web/serve.py --automation) put its
    // token into the page and the address carries the same token. A hosted page has none.
    var params = new URLSearchParams(location.search);
    var script = params.get('script');
    var meta = document.querySelector('meta[name="vorda-automation"]');
    var token = meta ? meta.getAttribute('content') : '';
    if (script && token && params.get('automation') === token) api.run(script);
    else if (script) console.warn('vorda: ?script= runs only with the token of web/serve.py --automation');
  },

  vorda_web_canvas_width__deps: ['$VordaPage'],
  vorda_web_canvas_width: function() { return VordaPage.canvas ? VordaPage.canvas.width : 0; },
  vorda_web_canvas_height__deps: ['$VordaPage'],
  vorda_web_canvas_height: function() { return VordaPage.canvas ? VordaPage.canvas.height : 0; },

  // The page's language: ?lang= when given, else the browser's first choice.
  vorda_web_language: function() {
    var lang = new URLSearchParams(location.search).get('lang') || navigator.language || 'en';
    var bytes = lengthBytesUTF8(lang) + 1;
    var ptr = _malloc(bytes);
    stringToUTF8(lang, ptr, bytes);
    return ptr;
  },

  vorda_web_emit__deps: ['$VordaPage'],
  vorda_web_emit: function(line) { VordaPage.emit(UTF8ToString(line)); },

  // Every queued script line has run: settle the oldest run() still waiting.
  vorda_web_script_idle: function() {
    var api = window.vorda;
    if (api && api.pendingRuns && api.pendingRuns.length) api.pendingRuns.shift()();
  },

  vorda_web_first_frame__deps: ['$VordaPage'],
  vorda_web_first_frame: function() {
    VordaPage.firstFrameMs = performance.now();
    VordaPage.emit(JSON.stringify({web: 'first-frame', ms: Math.round(VordaPage.firstFrameMs)}));
  },

  vorda_web_main_loop_ended: function() {
    var el = document.getElementById('vorda-ended');
    if (el) el.hidden = false;
    document.getElementById('canvas').hidden = true;
    if (typeof VordaTabs !== 'undefined') VordaTabs.ended();
  },

  // The game cannot run in this page (no WebGL, or its start failed): the page says why.
  vorda_web_show_failure: function(text) {
    var message = UTF8ToString(text);
    console.error('vorda: ' + message);
    var el = document.getElementById('vorda-ended');
    if (el) {
      el.textContent = 'vorda cannot run here: ' + message + '.';
      el.hidden = false;
    }
    document.getElementById('canvas').hidden = true;
  },

  vorda_web_store_screenshot__deps: ['$VordaPage'],
  vorda_web_store_screenshot: function(name, pixels, w, h) {
    var canvas = document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    var ctx = canvas.getContext('2d');
    var image = ctx.createImageData(w, h);
    image.data.set(HEAPU8.subarray(pixels, pixels + w * h * 4));
    ctx.putImageData(image, 0, 0);
    VordaPage.screenshots[UTF8ToString(name)] = canvas.toDataURL('image/png');
  },

  vorda_web_text_width__deps: ['$VordaPage'],
  vorda_web_text_width: function(font, size, text) {
    var ctx = VordaPage.text();
    ctx.font = VordaPage.fontFor(UTF8ToString(font), size);
    return ctx.measureText(UTF8ToString(text)).width;
  },

  vorda_web_line_height__deps: ['$VordaPage'],
  vorda_web_line_height: function(font, size) {
    return VordaPage.metrics(UTF8ToString(font), size).height;
  },

  // One line of text drawn white on transparent; returns malloc'd RGBA pixels, not premultiplied
  // (the caller frees them), or 0 for an empty line.
  vorda_web_render_line__deps: ['$VordaPage'],
  vorda_web_render_line: function(font, size, text, outWidth, outHeight) {
    var fontName = UTF8ToString(font), line = UTF8ToString(text);
    var metrics = VordaPage.metrics(fontName, size);
    var ctx = VordaPage.text();
    ctx.font = VordaPage.fontFor(fontName, size);
    var w = Math.ceil(ctx.measureText(line).width), h = metrics.height;
    if (w <= 0 || h <= 0) return 0;
    var canvas = ctx.canvas;
    if (canvas.width < w || canvas.height < h) {
      canvas.width = Math.max(canvas.width, w);
      canvas.height = Math.max(canvas.height, h);
    }
    ctx.clearRect(0, 0, canvas.width, canvas.height);
    ctx.font = VordaPage.fontFor(fontName, size);
    ctx.fillStyle = '#fff';
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    ctx.fillText(line, 0, metrics.ascent);
    var data = ctx.getImageData(0, 0, w, h).data;
    // The glyphs are white: only the coverage counts, whatever the rounding of the colour.
    for (var i = 0; i < data.length; i += 4) {
      data[i] = 255;
      data[i + 1] = 255;
      data[i + 2] = 255;
    }
    var ptr = _malloc(data.length);
    HEAPU8.set(data, ptr);
    HEAP32[outWidth >> 2] = w;
    HEAP32[outHeight >> 2] = h;
    return ptr;
  },

  vorda_web_audio_preload__deps: ['$VordaPage'],
  vorda_web_audio_preload: function(path) { VordaPage.readSound(UTF8ToString(path)); },

  vorda_web_audio_play__deps: ['$VordaPage'],
  vorda_web_audio_play: function(path, loop, pitch, pan, gain) {
    var name = UTF8ToString(path);
    if (!VordaPage.readSound(name)) return -1;
    var source = VordaPage.source(name, loop, pitch, pan, gain);
    if (!source) return -1;
    var id = VordaPage.nextVoice++;
    VordaPage.effectsStarted++;
    VordaPage.voices[id] = source;
    source.onended = function() { delete VordaPage.voices[id]; };
    return id;
  },

  vorda_web_audio_stop__deps: ['$VordaPage'],
  vorda_web_audio_stop: function(id) {
    var source = VordaPage.voices[id];
    if (!source) return;
    delete VordaPage.voices[id];
    try { source.stop(); } catch (ignored) {}
  },

  vorda_web_audio_music__deps: ['$VordaPage'],
  vorda_web_audio_music: function(path, loop) {
    var name = UTF8ToString(path);
    if (VordaPage.music) {
      try { VordaPage.music.stop(); } catch (ignored) {}
      VordaPage.music = null;
    }
    if (VordaPage.readSound(name)) VordaPage.music = VordaPage.source(name, loop, 1, 0, 1);
  },

  // The music pauses with the whole audio context: the page is going away from the player.
  vorda_web_audio_pause__deps: ['$VordaPage'],
  vorda_web_audio_pause: function() { if (VordaPage.audio) VordaPage.audio.suspend(); },
  vorda_web_audio_resume__deps: ['$VordaPage'],
  vorda_web_audio_resume: function() {
    if (VordaPage.audio && !document.hidden) VordaPage.audio.resume();
  },

  vorda_web_show_exit_dialog: function(text, okText, cancelText) {
    var dialog = document.getElementById('vorda-exit');
    if (!dialog || dialog.open) return;
    dialog.querySelector('p').textContent = UTF8ToString(text);
    // The buttons speak the game's language, not the page's English.
    dialog.querySelector('button[value=ok]').textContent = UTF8ToString(okText);
    dialog.querySelector('button[value=cancel]').textContent = UTF8ToString(cancelText);
    dialog.onclose = function() {
      if (dialog.returnValue === 'ok') _vorda_web_exit_confirmed();
    };
    dialog.returnValue = '';
    dialog.showModal();
  },

  // The link has been checked by the host: mailto: for feedback, http(s): for the pages.
  vorda_web_open_link: function(link) {
    var url = UTF8ToString(link);
    if (url.indexOf('mailto:') === 0) {
      var a = document.createElement('a');
      a.href = url;
      a.click();
    } else {
      window.open(url, '_blank', 'noopener');
    }
  },

  vorda_web_share__deps: ['$VordaPage'],
  vorda_web_share: function(text) {
    var value = UTF8ToString(text);
    if (navigator.share) navigator.share({text: value}).catch(function() {});
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(value).then(function() {
        VordaPage.toast('Copied to the clipboard.');
      }, function() {
        VordaPage.toast('The clipboard is not available.');
      });
    } else {
      VordaPage.toast('The clipboard is not available.');
    }
  },

  vorda_web_vibrate: function(ms) {
    if (navigator.vibrate) navigator.vibrate(ms);
  }
});
