// Runs in the page before the program: the saves folder on the browser's storage and sound
// unlocked by the first touch (the game holds it while the tab is hidden: web_page.cpp).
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

// Module.saurhuntSound() lists the state of each sound context ("running", "suspended").
Module.saurhuntSound = function () {
  var states = [];
  if (typeof AL !== "undefined" && AL.contexts)
    for (var id in AL.contexts) if (AL.contexts[id] && AL.contexts[id].audioCtx) states.push(AL.contexts[id].audioCtx.state);
  return states;
};

// Browsers start sound suspended until the page is touched.
(function () {
  function unlock() {
    if (typeof AL === "undefined" || !AL.contexts || document.hidden) return;
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      if (c && c.audioCtx && c.audioCtx.state === "suspended") c.audioCtx.resume();
    }
  }
  ["touchend", "pointerup", "keydown"].forEach(function (type) {
    document.addEventListener(type, unlock, true);
  });
})();
