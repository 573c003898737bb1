// assemble.js ENGINE OUTPUT: writes the page as one HTML file that needs nothing
// else: the style, the engine's loader with its module embedded, the worker's
// script and the page's script, each inlined where page.html marks its place.
'use strict';
const fs = require('fs');
const path = require('path');

const [enginePath, outputPath] = process.argv.slice(2);
const here = __dirname;
const read = (file) => fs.readFileSync(file, 'utf8');

// A script inlined in HTML must not close its own element early.
function script(id, type, text) {
  if (/<\/script/i.test(text))
    throw new Error(id + ' holds a closing script tag');
  return '<script id="' + id + '"' + (type ? ' type="' + type + '"' : '') + '>\n' + text +
         '\n</script>';
}

const parts = {
  '<!-- STYLE -->': '<style>\n' + read(path.join(here, 'page.css')) + '</style>',
  '<!-- ENGINE -->': script('engine', '', read(enginePath)) + '\n' +
                     script('engine-calls', '', read(path.join(here, 'engine_calls.js'))),
  '<!-- WORKER -->': script('worker-source', 'text/plain', read(path.join(here, 'worker.js'))),
  '<!-- PAGE -->': script('page', '', read(path.join(here, 'page.js'))),
};
let html = read(path.join(here, 'page.html'));
for (const [mark, text] of Object.entries(parts)) {
  if (!html.includes(mark))
    throw new Error('page.html has no ' + mark);
  html = html.replace(mark, () => text);
}
fs.mkdirSync(path.dirname(outputPath), { recursive: true });
fs.writeFileSync(outputPath, html);
console.log('wrote ' + outputPath + ' (' + html.length + ' bytes)');
