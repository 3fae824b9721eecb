// What went wrong on a page of the site, as the page itself sees it, kept
// in window.siteWatch for the site's tests in every browser engine:
//
//   siteWatch.errors      console.error calls, each its arguments as text
//   siteWatch.exceptions  uncaught exceptions and unhandled rejections
//   siteWatch.failed      elements whose file did not load (img, link, script...)
//   siteWatch.violations  Content Security Policy violations: the directive
//                         broken and what broke it
//
// The tests' site server (tests/site/site_server.py) puts this script first
// in the head of every HTML page it serves, before the page's own policy
// meta element: a policy given in a meta element rules only what comes
// after it, so this script runs under any policy, and the policy is served
// as shipped.
(function() {
  'use strict';

  var watch = { errors: [], exceptions: [], failed: [], violations: [] };
  window.siteWatch = watch;

  function text(value) {
    if (value instanceof Error) {
      return String(value.stack || value);
    }
    try {
      return typeof value === 'string' ? value : JSON.stringify(value);
    } catch (error) {
      return String(value);
    }
  }

  var consoleError = console.error;
  console.error = function() {
    watch.errors.push(Array.prototype.map.call(arguments, text).join(' '));
    return consoleError.apply(console, arguments);
  };

  // Seen in the capture phase: an element's failed load does not bubble.
  window.addEventListener('error', function(event) {
    var element = event.target;
    if (element && element !== window && element.tagName) {
      watch.failed.push(element.tagName.toLowerCase() + ' ' +
                        (element.currentSrc || element.src || element.href || ''));
      return;
    }
    watch.exceptions.push(event.error ? text(event.error) :
                          event.message + ' at ' + event.filename + ':' + event.lineno);
  }, true);

  window.addEventListener('unhandledrejection', function(event) {
    watch.exceptions.push('unhandled rejection: ' + text(event.reason));
  });

  document.addEventListener('securitypolicyviolation', function(event) {
    watch.violations.push((event.effectiveDirective || event.violatedDirective) + ' ' +
                          (event.blockedURI || '') + ' ' + (event.sourceFile || '') + ':' +
                          (event.lineNumber || 0));
  });
})();
