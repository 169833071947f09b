// Copies between JavaScript and a WebAssembly module's memory, for the
// wrappers of both modules (the page's engine, the authoring core): texts as
// UTF-8 across the boundary, byte arrays copied in for the length of a call
// and copied out before the module reuses its buffer.
'use strict';
var MirvoWasmMemory = (function () {
  // alloc(size) and free(at): the module's own allocator.
  function over(M, alloc, free) {
    const utf8 = new TextEncoder();
    const fromUtf8 = new TextDecoder();
    // Bytes given for a call: never a null pointer, even for none (an empty
    // text is a text), and freed when the call returns or throws.
    const withBytes = (bytes, use) => {
      const at = alloc(Math.max(bytes.length, 1));
      if (at === 0) throw new Error('out of memory for ' + bytes.length + ' bytes');
      M.HEAPU8.set(bytes, at);
      try {
        return use(at, bytes.length);
      } finally {
        free(at);
      }
    };
    return {
      withBytes,
      withText: (text, use) => withBytes(utf8.encode(text), use),
      // A text the module ends with a zero byte.
      text: (at) => {
        const heap = M.HEAPU8;
        let end = at;
        while (heap[end]) end++;
        return fromUtf8.decode(heap.subarray(at, end));
      },
      // `size` bytes at `at`, as a text or as a copy of its own.
      textOf: (at, size) => fromUtf8.decode(M.HEAPU8.subarray(at, at + size)),
      bytesOf: (at, size) => M.HEAPU8.slice(at, at + size),
    };
  }
  return { over };
})();
if (typeof module !== 'undefined') module.exports = MirvoWasmMemory;
