// Counts the WebGL calls of one frame of either bench page: every method of
// the WebGL 2 context's prototype is wrapped while draw() runs, so that each
// call from the viewer's module (a crossing from WebAssembly into JavaScript)
// or from three.js is counted by name, with the bytes that buffer uploads sent.
function countGlCalls(draw) {
  const proto = WebGL2RenderingContext.prototype;
  const saved = {};
  const byName = {};
  let uploadBytes = 0;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const described = Object.getOwnPropertyDescriptor(proto, name);
    if (typeof described.value !== "function" || name === "constructor") continue;
    saved[name] = described.value;
    proto[name] = function (...args) {
      byName[name] = (byName[name] || 0) + 1;
      if (name === "bufferData" || name === "bufferSubData") {
        // bufferData(target, sizeOrData, usage[, srcOffset, length]); bufferSubData(target, offset, data[, srcOffset, length])
        const data = name === "bufferData" ? args[1] : args[2];
        if (args.length >= 5 && typeof args[4] === "number" && args[4] > 0) uploadBytes += args[4];
        else if (typeof data === "number") uploadBytes += data;
        else if (data && data.byteLength !== undefined) uploadBytes += data.byteLength;
      }
      return saved[name].apply(this, args);
    };
  }
  try {
    draw();
  } finally {
    for (const name of Object.keys(saved)) proto[name] = saved[name];
  }
  const calls = Object.values(byName).reduce((a, b) => a + b, 0);
  const top = Object.entries(byName).sort((a, b) => b[1] - a[1]).slice(0, 12);
  return { glCalls: calls, uploadBytes, topCalls: Object.fromEntries(top) };
}
