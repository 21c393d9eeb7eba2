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
  VordaTabs.claim(function() {
    FS.syncfs(true, function(error) {
      if (error) console.warn('vorda: the browser storage cannot be read; progress will not be kept: ' + error);
      removeRunDependency('vorda-storage');
    });
  });
});

// One tab plays at a time. Each tab keeps its own copy of the stored files in memory and writes
// the whole copy back to IndexedDB after every save, so two tabs playing at once would each undo
// the other's saves. A tab therefore plays only while it holds the Web Lock "vorda-game"; another
// tab of the same page says, in the player's language, that the game is open elsewhere and offers
// to play here. That asks the playing tab to write its files back, stop and let go of the lock;
// the new tab then reads the stored files afresh and starts. (Without Web Locks, as on a page
// served over plain http from another machine, every tab plays as before.)
var VordaTabs = {
  LOCK: 'vorda-game',
  channel: null,
  letGo: null,      // ends this tab's hold of the lock
  handedOver: false, // this tab gave the game to another one: it writes nothing more
  waiting: false,
  texts: {
    en: ['The game is open in another tab.', 'Play here'],
    ko: ['게임이 다른 탭에서 열려 있습니다.', '여기서 하기'],
    ja: ['ゲームは別のタブで開いています。', 'ここでプレイ']
  },
  text: function(which) {
    var lang = (new URLSearchParams(location.search).get('lang') || navigator.language || 'en').slice(0, 2).toLowerCase();
    return (VordaTabs.texts[lang] || VordaTabs.texts.en)[which];
  },
  // Runs `start` once this tab may play.
  claim: function(start) {
    if (!navigator.locks || typeof BroadcastChannel === 'undefined') {
      start();
      return;
    }
    VordaTabs.channel = new BroadcastChannel('vorda-tabs');
    VordaTabs.channel.onmessage = function(e) {
      if (e.data === 'take-over' && VordaTabs.letGo) VordaTabs.handOver();
    };
    // A short wait first: a tab that is being reloaded lets go of the lock as its old page goes.
    var wait = typeof AbortSignal !== 'undefined' && AbortSignal.timeout ? {signal: AbortSignal.timeout(1500)} : {ifAvailable: true};
    navigator.locks.request(VordaTabs.LOCK, wait, function(lock) {
      if (!lock) throw new Error('busy');
      return VordaTabs.hold(start);
    }).catch(function() {
      if (VordaTabs.letGo) return;
      VordaTabs.showElsewhere(function() { VordaTabs.playHere(start); });
      if (sessionStorage.getItem('vorda-play-here')) {
        sessionStorage.removeItem('vorda-play-here');
        VordaTabs.playHere(start);
      }
    });
  },
  hold: function(start) {
    return new Promise(function(resolve) {
      VordaTabs.letGo = resolve;
      document.getElementById('vorda-elsewhere').hidden = true;
      document.getElementById('canvas').hidden = false;
      start();
    });
  },
  showElsewhere: function(onPlayHere) {
    var box = document.getElementById('vorda-elsewhere');
    box.querySelector('p').textContent = VordaTabs.text(0);
    var button = box.querySelector('button');
    button.textContent = VordaTabs.text(1);
    button.onclick = onPlayHere;
    document.getElementById('canvas').hidden = true;
    box.hidden = false;
  },
  // Asks the playing tab to let go, and waits for the lock.
  playHere: function(start) {
    VordaTabs.channel.postMessage('take-over');
    if (VordaTabs.waiting) return;
    VordaTabs.waiting = true;
    navigator.locks.request(VordaTabs.LOCK, function() {
      VordaTabs.waiting = false;
      return VordaTabs.hold(start);
    });
  },
  // Another tab wants to play: the game pauses (saving what it holds), the files go back to
  // IndexedDB, and only then is the lock let go. From here on this tab writes nothing; playing
  // here again reloads the page, which reads the files afresh.
  handOver: function() {
    if (VordaTabs.handedOver) return;
    VordaTabs.handedOver = true;
    try {
      _vorda_web_visibility(0);
    } catch (notStarted) {}
    VordaTabs.showElsewhere(function() {
      sessionStorage.setItem('vorda-play-here', '1');
      location.reload();
    });
    VordaTabs.whenWritten(function() {
      var letGo = VordaTabs.letGo;
      VordaTabs.letGo = null;
      letGo();
    });
  },
  // The game has ended in this tab: once its files are written back, another tab may play.
  ended: function() {
    VordaTabs.whenWritten(function() {
      var letGo = VordaTabs.letGo;
      VordaTabs.letGo = null;
      if (letGo) letGo();
    });
  },
  whenWritten: function(then) {
    if (typeof VordaPage !== 'undefined' && (VordaPage.flushBusy || VordaPage.flushAgain)) {
      setTimeout(function() { VordaTabs.whenWritten(then); }, 20);
      return;
    }
    then();
  }
};
