// A wasm program under Node sees an environment of emcc's own making; give
// it Node's, so STAMPEDE_ASSETS, HOME and TMPDIR mean what they mean on the
// desktop.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
