// Runs in the page before the program: the saves folder on the browser's storage, sound
// unlocked by the first touch, and the tab's visibility passed to the game.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  Module.saurhuntSaves = { asked: 0, stored: 0, busy: false, again: false, loaded: false };
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  addRunDependency("saurhunt-saves");
  FS.syncfs(true, function (error) {
    if (error) console.error("saurhunt: the saved progress could not be read from the browser's storage: " + error);
    Module.saurhuntSaves.loaded = true;
    removeRunDependency("saurhunt-saves");
  });
  // Ask the browser not to evict the saves under storage pressure (it may still ask the user,
  // or refuse for a page not added to the home screen).
  if (navigator.storage && navigator.storage.persist)
    navigator.storage.persist().then(function (granted) { Module.saurhuntPersisted = granted; });
});

// Browsers start sound suspended until the page is touched.
(function () {
  function unlock() {
    if (typeof AL === "undefined" || !AL.contexts) return;
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      if (c && c.audioCtx && c.audioCtx.state === "suspended") c.audioCtx.resume();
    }
  }
  ["touchend", "pointerup", "keydown"].forEach(function (type) {
    document.addEventListener(type, unlock, true);
  });
  document.addEventListener("visibilitychange", function () {
    if (Module.calledRun && Module._saurhunt_web_visibility)
      Module._saurhunt_web_visibility(document.visibilityState === "visible" ? 1 : 0);
  });
})();
