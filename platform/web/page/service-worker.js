// The page's service worker: it keeps every file of the page in a cache of
// its own release, so that a later visit starts without a network. The
// cache's name and the list of files are written in by
// write_service_worker.py on the finished page folder; a release whose
// files differ has another name, and once it is active the caches of every
// other release of the program are deleted, so two releases' files never
// mix. The soundtrack is not shipped with the page and is never asked for
// at install: it is kept once it has been fetched whole and is a WAV.
'use strict';

var kProgram = '@PROGRAM@';
var kCache = '@CACHE@';
var kFiles = @FILES@;
var kSoundFolder = 'holwen/';

// The page's folder: the worker's own, which is its scope.
var folder = new URL('./', self.location.href);

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(kCache).then(function(cache) {
    // Past any HTTP cache, so that a release is cached as it is served.
    return cache.addAll(kFiles.map(function(name) {
      return new Request(new URL(name, folder).href, { cache: 'reload' });
    }));
  }));
});

function ownOtherCache(name) {
  return name !== kCache && name.indexOf(kProgram + '-') === 0;
}

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(ownOtherCache).map(function(name) {
      return caches.delete(name);
    }));
  }));
});

// The name of a request inside the page's folder ("index.html" for the
// folder itself), or null for one outside it.
function nameInFolder(url) {
  if (url.origin !== folder.origin || url.pathname.indexOf(folder.pathname) !== 0) {
    return null;
  }
  return url.pathname.slice(folder.pathname.length) || 'index.html';
}

function fromCacheElseNetwork(request, name) {
  return caches.open(kCache).then(function(cache) {
    return cache.match(new URL(name, folder).href).then(function(kept) {
      return kept || fetch(request);
    });
  });
}

function isWave(bytes) {
  var text = String.fromCharCode.apply(null, bytes.subarray(0, 12));
  return bytes.length > 44 && text.slice(0, 4) === 'RIFF' && text.slice(8, 12) === 'WAVE';
}

// A sound is kept once it came whole (a 200 answer) and is a WAV; a
// missing or broken one is asked for again next time. The page gets the
// answer as it arrives; the copy is kept meanwhile (keeping).
function keptSound(request, name, keeping) {
  var address = new URL(name, folder).href;
  return caches.open(kCache).then(function(cache) {
    return cache.match(address).then(function(kept) {
      if (kept) {
        return kept;
      }
      return fetch(request).then(function(response) {
        if (response.status === 200) {
          keeping(keepSound(cache, address, response.clone()));
        }
        return response;
      });
    });
  });
}

function keepSound(cache, address, response) {
  return response.arrayBuffer().then(function(body) {
    if (!isWave(new Uint8Array(body))) {
      return;
    }
    return cache.put(address, new Response(body, {
      status: 200,
      headers: { 'Content-Type': response.headers.get('Content-Type') || 'audio/wav' },
    }));
  }).catch(function(reason) {
    console.error(kProgram + ': the soundtrack could not be kept: ' + reason);
  });
}

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET') {
    return;
  }
  var name = nameInFolder(new URL(request.url));
  if (name === null) {
    return;
  }
  if (kFiles.indexOf(name) >= 0) {
    event.respondWith(fromCacheElseNetwork(request, name));
  } else if (name.indexOf(kSoundFolder) === 0) {
    event.respondWith(keptSound(request, name, function(keeping) {
      event.waitUntil(keeping);
    }));
  }
});
