// The page's side of the game: loads the player's data from IndexedDB before the game starts and
// saves it after every write, starts sound on the first tap, hands own photos to the game, and
// offers window.jigswap to the page's scripts and tests:
//   await jigswap.ready                   the game drew its first frame (rejects when it cannot start)
//   await jigswap.driver("frames 30")     the desktop --driver's one-line JSON answer, as a string; once
//                                         called, the game runs only the frames commands ask for
//   jigswap.play()                        the game runs its own frames again until the next driver command
//   await jigswap.readFile("/tmp/a.png")  a file of the game's (a driver screenshot), as bytes
//   jigswap.firstFrameMs, jigswap.errors, jigswap.openElsewhere, jigswap.soundState
// The page address's query is the command line: ?scene=2&seed=7 is --scene 2 --seed 7; ?lang=de picks
// the language as the browser's own would.
"use strict";

(function () {
  const kPersist = "/persist";
  const kPhotos = kPersist + "/photos";
  const kMaxPhotoBytes = 40 * 1024 * 1024;
  const kLockName = "jigswap-data";

  let resolveReady, rejectReady;
  const ready = new Promise((resolve, reject) => {
    resolveReady = resolve;
    rejectReady = reject;
  });
  ready.catch(() => {});  // a page that never asks is not an unhandled rejection

  const answers = new Map();
  let nextCommand = 1;
  let running = false;

  const jigswap = {
    ready,
    errors: [],
    firstFrameMs: null,
    openElsewhere: false,

    // The same one-line JSON the desktop's --driver prints for `line`.
    async driver(line) {
      await ready;
      const id = nextCommand++;
      const answer = new Promise((resolve) => answers.set(id, resolve));
      const text = String(line);
      const size = Module.lengthBytesUTF8(text) + 1;
      const at = Module._malloc(size);
      Module.stringToUTF8(text, at, size);
      Module._jigswap_driver(id, at);
      Module._free(at);
      return answer;
    },

    // Back to the player's loop (a person at the page, a frame-time measurement).
    async play() {
      await ready;
      Module._jigswap_play();
    },

    // A file of the game's (a driver screenshot, say) from its virtual file system.
    async readFile(path) {
      await ready;
      return Module.FS.readFile(String(path));
    },

    showMessage(text) {
      const box = document.getElementById("message");
      if (!box) return;
      box.textContent = text;
      box.hidden = false;
    },

    flushStorage() { storage.flush(); },

    // "off" until the first tap or key, then the AudioContext's state ("running").
    get soundState() { return sound.context ? sound.context.state : "off"; },

    setSoundRate(rate) { sound.rate = rate; },

    _started(drawn) {
      running = true;
      jigswap.firstFrameMs = performance.now();
      document.body.dataset.jigswap = "ready";
      const loading = document.getElementById("loading");
      if (loading) loading.hidden = true;
      resolveReady(drawn);
    },
    _failed(error) {
      jigswap.errors.push(error);
      document.body.dataset.jigswap = "error";
      const loading = document.getElementById("loading");
      if (loading) loading.hidden = true;
      jigswap.showMessage("The game could not start: " + error);
      rejectReady(new Error(error));
    },
    _answer(id, json) {
      const resolve = answers.get(id);
      answers.delete(id);
      if (resolve) resolve(json);
    },
  };
  window.jigswap = jigswap;

  // --- The data folder in IndexedDB ---------------------------------------------------------------
  // Every write under /persist marks the folder; it is saved once the task that wrote it is over
  // (the frame, or a worker's write), so a closed tab loses at most the write in flight.
  const storage = {
    dirty: false,
    syncing: false,
    scheduled: false,
    mark() {
      if (jigswap.openElsewhere) return;  // the other tab's data must not be overwritten
      storage.dirty = true;
      if (!storage.scheduled) {
        storage.scheduled = true;
        setTimeout(() => { storage.scheduled = false; storage.flush(); }, 0);
      }
    },
    flush() {
      if (!storage.dirty || storage.syncing || jigswap.openElsewhere) return;
      storage.dirty = false;
      storage.syncing = true;
      Module.FS.syncfs(false, (error) => {
        storage.syncing = false;
        if (error) console.warn("jigswap: saving to IndexedDB failed:", error);
        if (storage.dirty) storage.flush();  // written while saving
      });
    },
    watch(FS) {
      const inPersist = (path) => typeof path === "string" && (path === kPersist || path.startsWith(kPersist + "/"));
      const wrap = (name, pathOf) => {
        const original = FS[name];
        FS[name] = function () {
          const result = original.apply(this, arguments);
          if (inPersist(pathOf.apply(null, arguments))) storage.mark();
          return result;
        };
      };
      const streamPath = (stream) => stream && stream.path;
      const firstPath = (path) => path;
      wrap("write", streamPath);
      wrap("ftruncate", (fd) => { const s = FS.getStream(fd); return s && s.path; });
      wrap("truncate", firstPath);
      wrap("rename", (from, to) => (inPersist(from) ? from : to));
      wrap("unlink", firstPath);
      wrap("rmdir", firstPath);
      wrap("mkdir", firstPath);
    },
  };

  function holdTheDataLock() {
    // The first tab of the page keeps the lock as long as it lives; a second one runs read-only.
    if (!navigator.locks) return Promise.resolve();
    return new Promise((resolve) => {
      navigator.locks.request(kLockName, { ifAvailable: true }, (lock) => {
        if (!lock) {
          jigswap.openElsewhere = true;
          jigswap.showMessage("The game is open elsewhere (another tab): this tab saves no progress.");
          resolve();
          return undefined;
        }
        resolve();
        return new Promise(() => {});  // held until the tab closes
      });
    });
  }

  function loadTheDataFolder() {
    const FS = Module.FS;
    FS.mkdir(kPersist);
    FS.mount(Module.IDBFS, {}, kPersist);
    Module.addRunDependency("jigswap-data");
    Promise.all([
      holdTheDataLock(),
      new Promise((resolve) => FS.syncfs(true, (error) => {
        if (error) console.warn("jigswap: the saved game could not be read from IndexedDB:", error);
        resolve();
      })),
    ]).then(() => {
      for (const dir of ["data", "config", "cache", "photos"]) {
        try { FS.mkdir(kPersist + "/" + dir); } catch (e) { /* there already */ }
      }
      storage.watch(FS);
      Module.removeRunDependency("jigswap-data");
    });
  }

  // --- Sound, started by the player's first tap or key ---------------------------------------------
  const sound = {
    rate: 44100,
    context: null,
    start() {
      if (sound.context || !running) return;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        sound.context = new Context({ sampleRate: sound.rate });
      } catch (e) {
        sound.context = new Context();
      }
      const frames = 2048;
      const node = sound.context.createScriptProcessor(frames, 0, 2);
      const at = Module._malloc(frames * 2 * 4);
      // The heap is shared memory: this view stays valid when the heap grows.
      const mix = new Float32Array(Module.HEAPF32.buffer, at, frames * 2);
      node.onaudioprocess = (event) => {
        const out = event.outputBuffer;
        const n = out.length;
        Module._jigswap_audio_mix(at, n);
        const left = out.getChannelData(0), right = out.getChannelData(1);
        for (let i = 0; i < n; ++i) {
          left[i] = mix[2 * i];
          right[i] = mix[2 * i + 1];
        }
      };
      node.connect(sound.context.destination);
      sound.context.resume();
    },
  };
  for (const type of ["pointerdown", "keydown", "touchend"]) {
    window.addEventListener(type, () => sound.start(), { capture: true, passive: true });
  }

  // --- Own photos: the file picker and a file dropped on the page ---------------------------------
  function safeName(name) {
    const dot = name.lastIndexOf(".");
    const stem = (dot > 0 ? name.slice(0, dot) : name).replace(/[^A-Za-z0-9_-]+/g, "_").slice(0, 60) || "photo";
    const extension = (dot > 0 ? name.slice(dot + 1) : "").toLowerCase().replace(/[^a-z0-9]/g, "").slice(0, 5) || "jpg";
    return stem + "." + extension;
  }

  async function handPhotoToTheGame(file) {
    if (!file || !running) return;
    if (file.size > kMaxPhotoBytes) {
      jigswap.showMessage("That photo is larger than 40 MB.");
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const path = kPhotos + "/" + safeName(file.name || "photo.jpg");
    Module.FS.writeFile(path, bytes);
    Module.ccall("jigswap_file_chosen", null, ["string"], [path]);
  }

  function wireThePage() {
    const input = document.getElementById("photo-input");
    if (input) {
      input.addEventListener("change", () => {
        const file = input.files && input.files[0];
        input.value = "";
        handPhotoToTheGame(file).catch((e) => jigswap.showMessage("The photo could not be read: " + e.message));
      });
    }
    window.addEventListener("dragover", (e) => e.preventDefault());
    window.addEventListener("drop", (e) => {
      e.preventDefault();
      const file = e.dataTransfer && e.dataTransfer.files && e.dataTransfer.files[0];
      handPhotoToTheGame(file).catch((err) => jigswap.showMessage("The photo could not be read: " + err.message));
    });
    const canvas = document.getElementById("canvas");
    if (canvas) canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  }

  document.body.dataset.jigswap = "loading";
  wireThePage();

  window.Module = {
    canvas: document.getElementById("canvas"),
    preRun: [loadTheDataFolder],
    print: (text) => console.log(text),
    // The game's console: warnings and information; its errors as errors.
    printErr: (text) => (text.startsWith("[error]") ? console.error(text) : console.warn(text)),
    onAbort: (what) => jigswap._failed("the game stopped: " + what),
  };
})();
