// The module's link codec and picture drawing as the page's parts use them (page.codec, made by
// links.js once the module is there). The codec is the module's alone (links/web/
// link_exports.h): bytes cross through its one input buffer and its one result, and a fault
// comes back as the plain sentence to show. The pictures are drawn by tilepng's own drawing,
// in the module (tilepng/picture_export.cpp).
'use strict';

(function () {
  const page = window.Module.page;
  const drawingPath = '/.drawing-picture';  // outside the saved files' folder: never stored

  page.makeCodec = function (Module) {
    const text = new TextEncoder();
    // One call of the codec on `bytes`, its short text arguments put in the module's memory as
    // C strings: {bytes} of its result, or {failure: its sentence}. (Not through ccall: while
    // the program waits in its turn to the browser, ccall takes every call for an asynchronous
    // one and gives a promise.)
    function call(name, textArguments, bytes) {
      const room = Module._quillwork_link_input(bytes.length);
      if (!room) return { failure: 'The link is too long to be read.' };
      Module.HEAPU8.set(bytes, room);
      const pointers = textArguments.map(function (value) {
        const encoded = text.encode(value + '\0');
        const pointer = Module._malloc(encoded.length);
        Module.HEAPU8.set(encoded, pointer);
        return pointer;
      });
      let fault;
      try {
        fault = Module['_' + name].apply(null, pointers);
      } finally {
        pointers.forEach(function (pointer) { Module._free(pointer); });
      }
      const at = Module._quillwork_link_result(), size = Module._quillwork_link_result_size();
      const result = Module.HEAPU8.slice(at, at + size);
      return fault === 0 ? { bytes: result } : { failure: new TextDecoder().decode(result), fault: fault };
    }
    const words = new TextDecoder();
    // The drawing's path as a C string in the module, made once.
    let pathInModule = 0;
    function allocatedPath() {
      if (!pathInModule) {
        const encoded = text.encode(drawingPath + '\0');
        pathInModule = Module._malloc(encoded.length);
        Module.HEAPU8.set(encoded, pathInModule);
      }
      return pathInModule;
    }
    const programs = document.body.dataset.programs.split(' ');  // the site's, as its build wrote them

    return {
      pictureFragment: function (bytes) {
        const made = call('quillwork_link_make_picture', [''], bytes);
        return made.failure ? made : { fragment: words.decode(made.bytes) };
      },
      runFragment: function (program, keyScript) {
        const made = call('quillwork_link_make_run', [program, ''], text.encode(keyScript));
        return made.failure ? made : { fragment: words.decode(made.bytes) };
      },
      // What a fragment holds: {picture: bytes}, {program, keyScript}, or {failure: sentence}.
      readFragment: function (fragment) {
        const link = text.encode(fragment);
        const picture = call('quillwork_link_read_picture', [], link);
        if (!picture.failure) return { picture: picture.bytes };
        if (picture.fault !== 6) return { failure: picture.failure };  // 6: a run link, read below
        const run = call('quillwork_link_read_run', [], link);
        if (run.failure) return { failure: run.failure };
        const program = Module.UTF8ToString(Module._quillwork_link_result_program());
        if (programs.indexOf(program) < 0) return { failure: 'The link is for a program this site does not have: ' + program + '.' };
        return { program: program, keyScript: words.decode(run.bytes) };
      },
      // The picture file `bytes` drawn as tilepng draws it: {rgba, width, height}, or null when
      // it is no picture that can be read whole.
      drawPicture: function (bytes) {
        const FS = Module.FS;
        FS.writeFile(drawingPath, bytes);
        let drawn = 0;
        try {
          drawn = Module._quillwork_draw_picture(allocatedPath());
        } finally {
          FS.unlink(drawingPath);
        }
        if (!drawn) return null;
        const at = Module._quillwork_picture_pixels();
        return { rgba: Module.HEAPU8.slice(at, at + 640 * 200 * 4), width: 640, height: 200 };
      },
    };

  };
})();
