// The page: the boxes checked as they change, the search started in a worker and
// followed on the status line, the result shown, explained and offered for download.
'use strict';

const $ = (id) => document.getElementById(id);

const page = {
  engine: null,     // the engine in the page, for the quick steps
  module: null,     // its WebAssembly module
  worker: null,     // the running search, if any
  workerUrl: null,  // the worker's script: the engine and worker.js, from this file
  started: 0,       // performance.now() at the start of the search
  ticker: 0,
  bound: '',        // the last "Lower bound" of the search
  best: null,       // the last better numbering posted: { line, numbering }
  report: [],       // the search's report lines so far, as pairopt writes them
  memory: 0,        // bytes of the worker's WebAssembly memory at its last post
  result: '',       // the numbered roster shown, as pairopt writes it
  run: null,        // the inputs of the running search, its own copy: { schedule, roster, movement }
  shown: null,      // the inputs of the result shown
  keptSheets: null, // the sheets of the result shown, taken out of the page while out of date
  kept: null,       // the earlier numbering chosen to keep: { name, text }
  // The levels that the roster offers, in the order chosen, each kept apart or
  // not: [{ name, chosen }]. Country alone until the roster carries tags.
  levels: [{ name: 'country', chosen: true }],
  readTimer: 0,
  scheduleShown: false,  // a long schedule shown all the same, on request
};

// The message next to its box; on a click, the offending line is marked too
// (not while typing, which would move the caret away).
function showError(box, answer, mark = false) {
  const where = answer.line > 0 ? 'Line ' + answer.line + ': ' : '';
  $(box + '-error').textContent = where + answer.message;
  if (mark && answer.line > 0)
    selectLine($(box), answer.line);
}

// Marks the line in the box without touching what was typed.
function selectLine(box, line) {
  box.focus();
  const lines = box.value.split(/\r\n|\r|\n/);
  let start = 0;
  for (let i = 0; i < line - 1 && i < lines.length; ++i)
    start += lines[i].length + 1;
  const end = start + (lines[line - 1] || '').length;
  box.setSelectionRange(start, end);
  // A selection does not scroll the box to itself: the line is put near its top.
  const height = parseFloat(getComputedStyle(box).lineHeight) || 16;
  box.scrollTop = Math.max(0, (line - 3) * height);
}

function clearMessages() {
  for (const id of ['schedule-note', 'schedule-error', 'roster-note', 'roster-error', 'keep-error'])
    $(id).textContent = '';
}

// A browser lays out every character of a text box, which for the schedule of a
// large field costs many times its text: beyond this length the box is folded
// away, its text kept, until it is asked for.
const longestShown = 1000000;

function foldSchedule() {
  const length = $('schedule').value.length;
  const fold = length > longestShown && !page.scheduleShown;
  $('schedule').hidden = fold;
  $('schedule-show').hidden = !fold;
  $('schedule-folded').textContent = fold ? 'The schedule, ' + (length / 1e6).toFixed(1) +
    ' million characters, is kept but not shown: showing it takes the browser much memory.' : '';
}

function showSchedule() {
  page.scheduleShown = true;
  foldSchedule();
}

// Reads both boxes as the search will, and says what it found; true when the
// search can start.
function checkInput(mark = false) {
  clearMessages();
  foldSchedule();
  const schedule = $('schedule').value;
  const roster = $('roster').value;
  if (schedule.trim() === '') {
    $('schedule-note').textContent = 'Make a schedule above, or paste one.';
    return false;
  }
  const answer = page.engine.check(schedule, roster, keepNow(), levelsNow());
  if (answer.ok) {
    $('roster-note').textContent = noteOf(answer.text);
    offerLevels(answer.levels.split('\n'));
  } else if (answer.box === 'roster' && roster.trim() === '') {
    $('roster-note').textContent = 'The schedule reads well; the roster comes next.';
    offerLevels(['country']);
  } else {
    showError(answer.box, answer, mark);
  }
  return answer.ok;
}

// What was read, a sentence, and pairopt's warnings after it, a line each.
function noteOf(text) {
  const [read, ...warnings] = text.split('\n');
  return [read + '.', ...warnings].join('\n');
}

// The numbering kept as the engine takes it, --keep FILE and --moves M.
function keepNow() {
  if (page.kept === null)
    return noKeep;
  return { name: page.kept.name, text: page.kept.text, moves: $('moves').value };
}

// The levels chosen, as --separate takes them; '' for country alone, the search
// and its explanation then as they are without levels.
function levelsNow() {
  const names = page.levels.filter((level) => level.chosen).map((level) => level.name);
  return names.join(',') === 'country' ? '' : names.join(',');
}

// The levels of the roster just read: those offered before keep their place and
// choice, new ones come last, not chosen. Country stays chosen when nothing else is.
function offerLevels(names) {
  const before = levelsNow();
  const shown = JSON.stringify(page.levels);
  page.levels = [...page.levels.filter((level) => names.includes(level.name)),
                 ...names.filter((name) => !page.levels.some((level) => level.name === name))
                   .map((name) => ({ name, chosen: false }))];
  if (!page.levels.some((level) => level.chosen))
    page.levels.find((level) => level.name === 'country').chosen = true;
  // Drawn again only when it changed, so that the focus stays where it was.
  if (JSON.stringify(page.levels) !== shown)
    showLevels();
  if (levelsNow() !== before)
    levelsChanged();
}

function levelButton(label, title, disabled, click) {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = label;
  button.title = title;
  button.disabled = disabled;
  button.onclick = click;
  return button;
}

// The list of levels, a box to tick and buttons to move each; the last level
// chosen cannot be left out.
function showLevels() {
  const chosen = page.levels.filter((level) => level.chosen).length;
  const items = page.levels.map((level, i) => {
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.checked = level.chosen;
    box.disabled = level.chosen && chosen === 1;
    box.onchange = () => {
      level.chosen = box.checked;
      showLevels();
      $('levels-list').children[i].querySelector('input').focus();
      levelsChanged();
    };
    const label = document.createElement('label');
    label.append(box, ' ' + level.name);
    const last = page.levels.length - 1;
    const item = document.createElement('li');
    item.dataset.level = level.name;
    item.append(label,
                levelButton('\u2191', 'Move ' + level.name + ' up', i === 0, () => moveLevel(i, -1)),
                levelButton('\u2193', 'Move ' + level.name + ' down', i === last,
                            () => moveLevel(i, 1)));
    return item;
  });
  $('levels-list').replaceChildren(...items);
  $('levels').hidden = page.levels.length < 2;
}

// The arrow pressed keeps the focus, or the level's box once it is at the end.
function moveLevel(i, step) {
  const [level] = page.levels.splice(i, 1);
  page.levels.splice(i + step, 0, level);
  showLevels();
  const item = $('levels-list').children[i + step];
  const arrow = item.querySelectorAll('button')[step < 0 ? 0 : 1];
  (arrow.disabled ? item.querySelector('input') : arrow).focus();
  levelsChanged();
}

// Other levels read the roster's tags otherwise (pairopt warns of none of
// theirs) and make another result.
function levelsChanged() {
  checkInput();
  markStale();
}

// A large schedule takes a moment to read: it is read again once typing pauses.
function checkSoon() {
  clearTimeout(page.readTimer);
  foldSchedule();
  if ($('schedule').value.length + $('roster').value.length < 1000000)
    checkInput();
  else
    page.readTimer = setTimeout(checkInput, 300);
}

function makeSchedule() {
  const kind = $('movement-kind').value;
  const size = $('movement-size').value;
  let answer;
  if (kind === 'round-robin')
    answer = page.engine.roundRobin(size);
  else if (kind === 'two-groups')
    answer = page.engine.twoGroups(size);
  else
    answer = page.engine.expandBase($('schedule').value);
  if (!answer.ok) {
    clearMessages();
    showError('schedule', answer, true);
    return;
  }
  $('schedule').value = answer.text;
  page.scheduleShown = false;
  checkInput();
  markStale();
}

function movementKindChanged() {
  $('movement-size-label').hidden = $('movement-kind').value === 'base-round';
  markStale();
}

// What a result is made from: the two boxes, the movement chosen above them, and
// the numbering kept with the moves allowed.
function inputsNow() {
  const keep = keepNow();
  return {
    schedule: $('schedule').value,
    roster: $('roster').value,
    movement: $('movement-kind').value + ' ' + $('movement-size').value,
    keep: keep.name + '\n' + keep.text,
    moves: page.kept === null ? '' : keep.moves,
    levels: levelsNow(),
  };
}

const inputNames = { roster: 'the roster', schedule: 'the schedule', movement: 'the movement',
                     keep: 'the numbering kept', moves: 'the moves allowed',
                     levels: 'the levels kept apart' };

// The result and its sheets belong to the inputs they were made from: once a box
// holds anything else, the result is marked out of date, its downloads and print
// are withdrawn and the sheets leave the page, until the boxes are as they were.
function markStale() {
  if (page.shown === null)
    return;
  const now = inputsNow();
  const changed = Object.keys(inputNames).filter((k) => now[k] !== page.shown[k]);
  const stale = changed.length > 0;
  const what = changed.map((k) => inputNames[k]).join(' and ');
  $('result-step').classList.toggle('stale', stale);
  $('stale-note').hidden = !stale;
  $('stale-note').textContent = stale ? 'Out of date: ' + what +
    (changed.length > 1 ? ' have' : ' has') + ' changed since this result was made. Number ' +
    'the pairs again for a result and sheets of the boxes as they are now.' : '';
  for (const id of ['download-text', 'download-csv', 'print-sheets'])
    $(id).disabled = stale;
  if (stale) {
    if (page.keptSheets === null)
      page.keptSheets = [...$('sheets').childNodes];
    const note = document.createElement('p');
    note.className = 'stale-print';
    note.textContent = 'These sheets are out of date: ' + what + ' changed after they were made.';
    $('sheets').replaceChildren(note);
  } else if (page.keptSheets !== null) {
    $('sheets').replaceChildren(...page.keptSheets);
    page.keptSheets = null;
  }
}

// While a search runs, its inputs stay as they were: the boxes cannot change.
function lockInputs(locked) {
  $('schedule').readOnly = locked;
  $('roster').readOnly = locked;
  for (const id of ['schedule-file', 'roster-file', 'movement-kind', 'movement-size', 'movement-make',
                    'keep-file', 'keep-forget'])
    $(id).disabled = locked;
  $('moves').disabled = locked || page.kept === null;
  $('levels').disabled = locked;
}

function loadFile(input, box) {
  const file = input.files[0];
  if (!file)
    return;
  const reader = new FileReader();
  reader.onload = () => {
    $(box).value = reader.result;
    $(box).dispatchEvent(new Event('input'));
  };
  reader.readAsText(file);
  // The same file chosen again, edited since, is then read again.
  input.value = '';
}

// The earlier numbering chosen, or none: its pairs keep their numbers.
function setKept(kept) {
  page.kept = kept;
  $('keep-name').textContent = kept === null ? 'none kept' : kept.name;
  $('keep-forget').hidden = kept === null;
  $('moves').disabled = kept === null;
  checkInput();
  markStale();
}

function loadKept() {
  const input = $('keep-file');
  const file = input.files[0];
  if (!file)
    return;
  const reader = new FileReader();
  reader.onload = () => setKept({ name: file.name, text: reader.result });
  reader.readAsText(file);
  input.value = '';
}

// "Score 5/77 after 0.42 seconds" and "Lower bound 4/60" give the live line;
// with levels, each holds every level's score: "Score 6/69, club 3/17 after ...".
function scoreOf(line) {
  const found = /^Score (.+?) after /.exec(line);
  return found ? found[1] : '';
}

function liveLine() {
  const seconds = ((performance.now() - page.started) / 1000).toFixed(1);
  const best = page.best ? 'best score ' + scoreOf(page.best.line) : 'no numbering yet';
  const bound = page.bound ? ', lower bound ' + page.bound : '';
  $('status').textContent = 'Searching: ' + best + bound + ', ' + seconds + ' s';
}

function startSearch() {
  clearTimeout(page.readTimer);
  if (page.worker !== null)
    return;
  if (!checkInput(true)) {
    // The reason is shown next to its box, which may be far above the button.
    const shown = ['roster-error', 'keep-error', 'schedule-error', 'schedule-note']
      .find((id) => $(id).textContent);
    if (shown)
      $(shown).scrollIntoView({ block: 'center' });
    return;
  }
  page.best = null;
  page.bound = '';
  page.report = [];
  page.shown = null;
  $('result-step').hidden = true;
  page.run = inputsNow();
  lockInputs(true);
  page.started = performance.now();
  page.worker = new Worker(page.workerUrl);
  page.worker.onmessage = (event) => searchMessage(event.data);
  page.worker.onerror = (event) => endSearch('Error: ' + event.message);
  page.worker.postMessage({
    schedule: page.run.schedule,
    roster: page.run.roster,
    keep: keepNow(),
    levels: page.run.levels,
    seconds: Number($('seconds').value),
  });
  $('run').disabled = true;
  $('stop').disabled = false;
  page.ticker = setInterval(liveLine, 200);
  liveLine();
  $('status').scrollIntoView({ block: 'center' });
}

function searchMessage(message) {
  if (message.line)
    page.report.push(message.line);
  page.memory = message.memory;
  if (message.kind === 'better') {
    page.best = message;
    liveLine();
  } else if (message.kind === 'line') {
    const bound = /^Lower bound (.+?)(?: after [\d.]+ seconds)?$/.exec(message.line);
    if (bound)
      page.bound = bound[1];
    page.lastLine = message.line;
  } else if (message.kind === 'end') {
    const answer = message.answer;
    if (answer.ok) {
      showResult(answer.text);
      endSearch(page.lastLine);
    } else {
      if (answer.box)
        showError(answer.box, answer);
      endSearch(answer.message);
    }
  }
}

// Ends the worker, busy or not: the last numbering it posted stays.
function stopSearch() {
  if (page.worker === null)
    return;
  const seconds = ((performance.now() - page.started) / 1000).toFixed(1);
  let line = 'Stopped after ' + seconds + ' s before any numbering was found';
  if (page.best) {
    showResult(page.best.numbering);
    line = 'Stopped after ' + seconds + ' s: best score ' + scoreOf(page.best.line) +
           (page.bound ? ', lower bound ' + page.bound : '');
  }
  endSearch(line);
}

function endSearch(line) {
  page.worker.terminate();
  page.worker = null;
  page.lastLine = '';
  clearInterval(page.ticker);
  $('status').textContent = line + '; done';
  $('stop').disabled = true;
  $('run').disabled = false;
  lockInputs(false);
  page.run = null;
  markStale();
  if ($('result-step').hidden)
    $('status').scrollIntoView({ block: 'center' });
  else
    $('result-step').scrollIntoView({ block: 'start' });
}

// Each line led by its pair number; the text kept for download is pairopt's own.
function numberedLines(text) {
  const lines = text.split('\n').filter((line) => line !== '');
  const width = String(lines.length).length;
  return lines.map((line, i) => String(i + 1).padStart(width) + '  ' + line + '\n').join('');
}

// The result of the running search, explained and printed from the inputs the
// search was given, whatever the boxes hold now.
function showResult(text) {
  page.result = text;
  page.shown = page.run;
  page.keptSheets = null;
  $('result').textContent = numberedLines(text);
  $('result-step').hidden = false;
  $('result-step').classList.remove('stale');
  $('stale-note').hidden = true;
  for (const id of ['download-text', 'download-csv', 'print-sheets'])
    $(id).disabled = false;
  if (page.run.levels === '')
    explainScore(page.run.schedule, text);
  else
    explainLevels(page.run.schedule, text, page.run.levels);
  showSheets(page.run.schedule, text);
}

// pairsheet's document, its body moved into the page: its style rules hold only
// inside the element of the body's class, and the print shows nothing else.
function showSheets(schedule, numbered) {
  const answer = page.engine.sheets(schedule, numbered);
  $('print-sheets').hidden = !answer.ok;
  $('sheets-note').textContent = answer.ok ? '' : 'No printable sheets: ' + answer.error + '.';
  if (!answer.ok) {
    $('sheets').replaceChildren();
    return;
  }
  const sheets = new DOMParser().parseFromString(answer.text, 'text/html');
  const body = document.createElement('div');
  body.className = sheets.body.className;
  body.append(...sheets.body.childNodes);
  $('sheets').replaceChildren(...sheets.head.querySelectorAll('style'), body);
}

function explainScore(schedule, numbered) {
  const answer = page.engine.explain(schedule, numbered);
  const body = $('explain').tBodies[0];
  body.replaceChildren();
  $('explain-head').textContent = 'The score, country by country';
  $('explain').hidden = false;
  $('explain-levels').hidden = true;
  if (!answer.ok) {
    $('explain-note').textContent = answer.message;
    return;
  }
  const rows = answer.text.split('\n').filter((row) => row !== '');
  let sum = 0;
  let latest = 0;
  for (const row of rows) {
    const cells = row.split('\t');
    const tr = body.insertRow();
    for (const cell of cells)
      tr.insertCell().textContent = cell;
    const round = Number(cells[2]);
    sum += round * round;
    latest = Math.max(latest, round);
  }
  $('explain-note').textContent = 'Score ' + latest + '/' + sum + ': the latest round in which ' +
    'two compatriots meet, then the sum over the countries of the square of each one\'s latest ' +
    'round. Countries of one pair never meet a compatriot and are left out, as are byes.';
}

// One table for each level, its values latest round first; the score is the
// levels' in order, as the search's report lines write it.
function explainLevels(schedule, numbered, levels) {
  const answer = page.engine.explainLevels(schedule, numbered, levels);
  const names = levels.split(',');
  $('explain-head').textContent = 'The score, ' + names.map((name) => name + ' by ' + name)
    .join(', then ');
  $('explain').hidden = true;
  $('explain-levels').hidden = false;
  $('explain-levels').replaceChildren();
  if (!answer.ok) {
    $('explain-note').textContent = answer.message;
    return;
  }
  const [score, ...rows] = answer.text.split('\n').filter((row) => row !== '');
  for (const name of names) {
    const own = rows.filter((row) => row.startsWith(name + '\t'));
    $('explain-levels').append(levelTable(name, own));
  }
  $('explain-note').textContent = 'Score ' + score + ': level by level, the latest round in ' +
    'which two pairs of one value meet, then the sum over the values of the square of each ' +
    'one\'s latest round; a level counts only where the levels before it tie. Values of one ' +
    'pair never meet and are left out, as are byes.';
}

// The level's name heads its column of values.
function levelTable(name, rows) {
  const table = document.createElement('table');
  table.className = 'explain';
  table.dataset.level = name;
  const top = table.createTHead().insertRow();
  const heads = [name.charAt(0).toUpperCase() + name.slice(1), 'Pairs', 'Latest round',
                 'Pair numbers then'];
  for (const head of heads)
    top.append(Object.assign(document.createElement('th'), { textContent: head }));
  const body = table.createTBody();
  for (const row of rows) {
    const tr = body.insertRow();
    for (const cell of row.split('\t').slice(1))
      tr.insertCell().textContent = cell;
  }
  return table;
}

// A field in double quotes when it holds a comma, a quote or a line end; one
// that a spreadsheet would take for a formula gets a leading apostrophe first.
function csvField(text) {
  const cell = /^[=+\-@\t\r]/.test(text) ? "'" + text : text;
  return /[",\r\n]/.test(cell) ? '"' + cell.replace(/"/g, '""') + '"' : cell;
}

// No field of a roster line holds a comma: the cells after the country are its
// tags, key=value, a column each under the heading "tag".
function resultCsv(text) {
  const lines = text.split('\n').filter((line) => line !== '');
  const rows = lines.map((line, i) => [String(i + 1), ...line.split(',')]);
  const width = Math.max(5, ...rows.map((row) => row.length));
  const heading = ['pair', 'name1', 'name2', 'id', 'country', ...Array(width - 5).fill('tag')];
  return [heading.join(','), ...rows.map((row) => row.map(csvField).join(','))].join('\r\n') +
         '\r\n';
}

function download(name, text, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

async function startPage() {
  const source = ['engine', 'engine-calls', 'worker-source'].map((id) => $(id).textContent);
  page.workerUrl = URL.createObjectURL(new Blob(source, { type: 'text/javascript' }));
  page.module = await createEngine();
  page.engine = pageEngine(page.module);
  $('movement-make').onclick = makeSchedule;
  $('movement-kind').onchange = movementKindChanged;
  for (const box of ['schedule', 'roster']) {
    $(box).addEventListener('input', checkSoon);
    $(box).addEventListener('input', markStale);
  }
  $('movement-size').addEventListener('input', markStale);
  $('schedule-file').onchange = () => loadFile($('schedule-file'), 'schedule');
  $('roster-file').onchange = () => loadFile($('roster-file'), 'roster');
  $('keep-file').onchange = loadKept;
  $('keep-forget').onclick = () => setKept(null);
  $('moves').addEventListener('input', checkSoon);
  $('moves').addEventListener('input', markStale);
  $('schedule-show').onclick = showSchedule;
  $('run').onclick = startSearch;
  $('stop').onclick = stopSearch;
  $('download-text').onclick = () => download('numbering.txt', page.result, 'text/plain');
  $('download-csv').onclick = () => download('numbering.csv', resultCsv(page.result), 'text/csv');
  $('print-sheets').onclick = () => window.print();
  movementKindChanged();
  checkInput();
  $('run').disabled = false;
  document.body.dataset.ready = 'true';
}

startPage();
