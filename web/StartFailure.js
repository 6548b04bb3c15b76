// The page's start guard, a classic script that runs before the page's module: if the start
// fails, it shows in place of the form why, and what to try, in German, naming the browser
// and the error for whoever reports it. The start fails when the module cannot run at all (a
// browser too old for its syntax, or without modules), when the core cannot be loaded or
// compiled (no WebAssembly, a policy that blocks compiling it), or when the form cannot be
// made; main.js reports the latter as an error event on the window. Written in the oldest
// JavaScript, so that it runs where the module cannot.
(function () {
    'use strict';
    var shown = false;

    function Started() {
        return window.performance && performance.getEntriesByName &&
            performance.getEntriesByName('schallwandel-first-picture').length > 0;
    }

    function Cause(error) {
        if (typeof WebAssembly !== 'object') return 'webassembly';
        var isCoreError = error instanceof WebAssembly.CompileError ||
            error instanceof WebAssembly.LinkError || error instanceof WebAssembly.RuntimeError;
        return isCoreError || /wasm|WebAssembly/i.test(String(error)) ? 'core' : 'other';
    }

    function Show(error) {
        if (shown || Started()) return;
        shown = true;
        var failure = document.getElementById('StartFailure');
        document.getElementById('Form1').hidden = true;
        failure.querySelector('[data-cause="' + Cause(error) + '"]').hidden = false;
        document.getElementById('StartFailureDetails').textContent =
            'Browser: ' + navigator.userAgent + ' – Fehler: ' + String(error);
        failure.hidden = false;
        failure.focus();
    }

    window.addEventListener('error', function (event) { Show(event.error || event.message); });
    window.addEventListener('unhandledrejection', function (event) { Show(event.reason); });
    if (!('noModule' in document.createElement('script'))) {
        document.addEventListener('DOMContentLoaded', function () {
            Show('Dieser Browser führt keine JavaScript-Module aus.');
        });
    }
})();
