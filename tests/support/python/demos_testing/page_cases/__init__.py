"""The cases of the browser tests, one module a script: written once against
the page and the browser's tab (demos_testing.pages), run in headless
Chromium by tests/web's scripts and in Firefox by tests/firefox's."""
