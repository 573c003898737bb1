// The page in a real browser, opened from disk as a director would open it:
// the walk-through numbered as the command line numbers it, a bad roster line
// shown with the command line's message, a large search stopped with its best
// numbering kept. Screenshots of every step go to the build folder.
//
// node --test web/browser_test.js, with PAGE (the built page), BIN (the folder of
// the native programs) and SCREENS (where the screenshots go) in the environment.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..');
const pagePath = path.resolve(process.env.PAGE || path.join(root, 'build-web/pairseat.html'));
const bin = path.resolve(process.env.BIN || path.join(root, 'build/bin'));
const screens = path.resolve(process.env.SCREENS || path.join(root, 'build-web/screens'));

let browser;
let page;

before(async () => {
  fs.mkdirSync(screens, { recursive: true });
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu'],
  });
});

after(async () => {
  await browser.close();
});

async function openPage(viewport = { width: 1100, height: 1400 }) {
  page = await browser.newPage();
  await page.setViewport(viewport);
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  await page.goto('file://' + pagePath);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
  return problems;
}

// Sets a box as a paste does: the value, then an input event.
async function paste(id, text) {
  await page.evaluate((box, value) => {
    const element = document.getElementById(box);
    element.value = value;
    element.dispatchEvent(new Event('input'));
  }, id, text);
}

const text = (id) => page.$eval('#' + id, (e) => e.textContent);

async function waitDone() {
  await page.waitForFunction(() => /\bdone$/.test(document.getElementById('status').textContent),
                             { timeout: 120000 });
  return text('status');
}

function run(program, args, input) {
  return execFileSync(path.join(bin, program), args, { input, encoding: 'utf8',
                                                       maxBuffer: 1 << 26,
                                                       stdio: ['pipe', 'pipe', 'pipe'] });
}

// The message of a failing command line: its one "Error: ..." line, which ends
// with the roster line's own line feed when it names one.
function failure(program, args, input) {
  try {
    run(program, args, input);
  } catch (e) {
    assert.equal(e.status, 255);
    return e.stderr.replace(/\n$/, '');
  }
  assert.fail(program + ' did not fail');
}

const shot = (name, fullPage = true) =>
  page.screenshot({ path: path.join(screens, name + '.png'), fullPage });

// A director's screen, where the status line is below the fold until the page
// brings it into view.
const screen = { width: 1280, height: 900 };

// Whether the element is wholly (or, for a long one, at its top) on the screen.
const inView = (id) => page.$eval('#' + id, (e) => {
  const box = e.getBoundingClientRect();
  // A scroll to an element's top may leave it a fraction of a pixel above the screen.
  return box.top > -1 && box.top < innerHeight &&
         (box.bottom <= innerHeight + 1 || box.height > innerHeight / 2);
});

// The result as pairopt writes it, from the lines that the page shows led by
// their pair numbers.
async function shownResult() {
  const lines = (await text('result')).split('\n').filter((l) => l !== '');
  return lines.map((line, i) => {
    const led = /^ *(\d+) {2}(.*)$/.exec(line);
    assert.ok(led && Number(led[1]) === i + 1, 'line ' + (i + 1) + ' led by its number: ' + line);
    return led[2] + '\n';
  }).join('');
}

// What the next download button hands over: the text of the file.
async function download(button) {
  await page.evaluate(() => {
    const make = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      window.downloaded = blob.text();
      URL.createObjectURL = make;
      return make(blob);
    };
  });
  await page.click('#' + button);
  return page.evaluate(() => window.downloaded);
}

const roster24 = fs.readFileSync(path.join(root, 'examples/roster24-two-groups.txt'), 'utf8');
const crlf = (lines) => lines.replace(/\n/g, '\r\n');

test('the walk-through numbers the pairs as pairopt does, pasted as a spreadsheet gives it',
     async (t) => {
  const problems = await openPage();
  await page.select('#movement-kind', 'two-groups');
  await page.$eval('#movement-size', (e) => { e.value = '12'; });
  await page.click('#movement-make');
  const schedule = run('tworota', ['12']);
  assert.equal(await page.$eval('#schedule', (e) => e.value), schedule);
  const expected = run('pairopt', [], schedule + roster24);

  const tabbed = 'Name 1\tName 2\tId\tCountry\n' + roster24.replace(/,/g, '\t') + '\n';
  const pastes = [
    { name: 'crlf', roster: crlf(roster24), note: /^24 pairs read\.$/ },
    { name: 'tabbed', roster: crlf(tabbed),
      note: /tab-separated columns; the first line was taken as a header row and skipped/ },
  ];
  for (const { name, roster, note } of pastes) {
    await t.test(name, async () => {
      await paste('roster', roster);
      assert.match(await text('roster-note'), note);
      await page.click('#run');
      const status = await waitDone();
      assert.match(status, /^Optimal score \d+\/\d+, proven in [\d.]+ seconds; done$/);
      assert.equal(await shownResult(), expected);
      assert.equal(await download('download-text'), expected);
      await shot('walk-through-' + name);
    });
  }
  // The explanation adds up to the score on the status line.
  const [round, sum] = /Optimal score (\d+)\/(\d+)/.exec(await text('status')).slice(1);
  assert.match(await text('explain-note'), new RegExp('^Score ' + round + '/' + sum + ':'));
  assert.deepEqual(problems, []);
});

test('the movements are the generators\' schedules, their errors the generators\' messages',
     async () => {
  const problems = await openPage();
  const base = run('tworota', ['4']);
  const cases = [
    { kind: 'round-robin', size: '14', program: 'fullrota', args: ['14'] },
    { kind: 'round-robin', size: '7', program: 'fullrota', args: ['7'], fails: true },
    { kind: 'two-groups', size: '101', program: 'tworota', args: ['101'], fails: true },
    { kind: 'base-round', box: base, program: 'baserota', args: [], input: base },
    { kind: 'base-round', box: '3 2 2 1 1 5 2 3', program: 'baserota', args: [],
      input: '3 2 2 1 1 5 2 3', fails: true },
  ];
  for (const c of cases) {
    await page.select('#movement-kind', c.kind);
    await page.$eval('#movement-size', (e, size) => { e.value = size; }, c.size || '');
    await paste('schedule', c.box || '');
    await page.click('#movement-make');
    let expected;
    try {
      expected = { schedule: run(c.program, c.args, c.input || ''), error: '' };
    } catch (e) {
      expected = { schedule: c.box || '', error: e.stderr.trimEnd() };
    }
    assert.equal(await page.$eval('#schedule', (e) => e.value), expected.schedule);
    assert.equal(await text('schedule-error'), expected.error);
    assert.equal(expected.error !== '', c.fails === true);
  }
  // A movement whose schedule the browser cannot hold is refused in words, before
  // any of it is made, and the schedule in the box stays.
  const kept = await page.$eval('#schedule', (e) => e.value);
  await page.select('#movement-kind', 'round-robin');
  await page.$eval('#movement-size', (e) => { e.value = '20000'; });
  await page.click('#movement-make');
  assert.equal(await text('schedule-error'), 'Error: a round robin of 20000 pairs has 199990000 ' +
               'meetings, more than a page holds (at most 50000000): fullrota 20000 makes its schedule');
  assert.equal(await page.$eval('#schedule', (e) => e.value), kept);
  assert.deepEqual(problems, []);
});

test('a bad roster line is shown with the command line\'s message, the box kept', async () => {
  await openPage();
  await page.click('#movement-make');
  const schedule = run('tworota', ['12']);
  const lines = roster24.split('\n');
  const cases = [
    { line: 3, broken: 'Emma Stone,Peter Lowe,England' },
    { line: 14, broken: ',Ruth Gale,402,Ireland' },
  ];
  for (const { line, broken } of cases) {
    const bad = [...lines.slice(0, line - 1), broken, ...lines.slice(line)].join('\n');
    await paste('roster', crlf(bad));
    const message = failure('pairopt', [], schedule + bad);
    assert.equal(await text('roster-error'), 'Line ' + line + ': ' + message);
    // A text box hands its lines back with line feeds alone.
    assert.equal(await page.$eval('#roster', (e) => e.value), bad);
  }
  await shot('bad-line');
  await page.click('#run');
  assert.equal(await text('status'), '');
});

test('Stop ends a 200-pair search and keeps its best numbering, complete and valid', async () => {
  await openPage(screen);
  const field = fs.readFileSync(path.join(root, 'bench/field200.txt'), 'utf8').split('\n');
  const schedule = field.slice(0, 105).join('\n') + '\n';
  const roster = field.slice(105).filter((l) => l !== '');
  await paste('schedule', schedule);
  await paste('roster', roster.join('\n') + '\n');
  await page.select('#seconds', '300');
  await page.click('#run');
  assert.equal(await inView('status'), true, 'the status line brought into view');
  await page.waitForFunction(() => /best score/.test(document.getElementById('status').textContent),
                             { timeout: 60000 });
  // The live line moves on while the search runs: the page is not blocked.
  const live = await text('status');
  await new Promise((resolve) => setTimeout(resolve, 3000));
  assert.notEqual(await text('status'), live);
  await shot('searching');
  // The inputs stay as the search took them: the boxes take no typing, and a
  // schedule put into its box all the same changes neither the result nor its
  // sheets, which are then marked out of date.
  const value = (id) => page.$eval('#' + id, (e) => e.value);
  await page.type('#roster', 'typed');
  assert.equal(await value('roster'), roster.join('\n') + '\n');
  assert.equal(await page.$eval('#movement-make', (e) => e.disabled), true);
  await paste('schedule', run('fullrota', ['200']));
  await page.click('#stop');
  const status = await waitDone();
  assert.equal(await page.$eval('#roster', (e) => e.readOnly), false);
  assert.match(status, /^Stopped after [\d.]+ s: best score \d+\/\d+, lower bound \d+\/\d+; done$/);

  const numbered = (await shownResult()).split('\n').filter((l) => l !== '');
  assert.equal(numbered.length, 200);
  // Every pair once, each on a number of its own group.
  assert.deepEqual([...numbered.slice(0, 100)].sort(), [...roster.slice(0, 100)].sort());
  assert.deepEqual([...numbered.slice(100)].sort(), [...roster.slice(100)].sort());
  // The numbering kept is the one whose score the live line showed.
  const best = /best score (\d+\/\d+)/.exec(status)[1];
  assert.match(await text('explain-note'), new RegExp('^Score ' + best + ':'));
  const rounds = await page.$$eval('#sheets h2', (h) => h.filter((e) => /^Round \d+$/.test(e.textContent)).length);
  assert.equal(rounds, 0, 'the sheets are out of the page while out of date');
  assert.match(await text('stale-note'), /^Out of date: the schedule has changed/);
  await paste('schedule', schedule);
  assert.equal(await page.$eval('#stale-note', (e) => e.hidden), true);
  const roundsShown = await page.$$eval('#sheets h2', (h) => h.filter((e) => /^Round \d+$/.test(e.textContent)).length);
  assert.equal(roundsShown, Number(field[0]), 'the sheets of the schedule searched');
  assert.equal(await inView('result-step'), true, 'the result brought into view');
  await shot('stopped');
});

// The text of a PDF, page by page, as pdftotext lays it out: cards side by side
// stay side by side.
function pdfPages(file) {
  return execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' }).split('\f');
}

const cardHead = (p) => new RegExp('(^|\\s)Pair ' + p + '(\\s|$)', 'm');

// The lines of the card of pair p on its page, cut out of its column.
function cardLines(pageText, p) {
  const lines = pageText.split('\n');
  const first = lines.findIndex((line) => cardHead(p).test(line));
  const from = lines[first].search(cardHead(p));
  const next = lines[first].slice(from + 1).search(/\sPair \d/);
  const to = next < 0 ? undefined : from + 1 + next;
  const card = [];
  for (const line of lines.slice(first)) {
    const cut = line.slice(from, to).trim();
    card.push(cut);
    if (cut.startsWith('Pair card ' + p + ' of'))
      return card;
  }
  assert.fail('pair card ' + p + ' has no foot on its page');
}

// Where pair p plays in each round of the schedule text: [round, table, opponent].
function roundsOf(schedule, p) {
  const numbers = schedule.trim().split(/\s+/).map(Number);
  const [rounds, tables, groups] = numbers;
  let at = 3 + groups;
  const rows = [];
  for (let r = 1; r <= rounds; ++r)
    for (let t = 1; t <= tables; ++t, at += 2)
      if (numbers[at] === p || numbers[at + 1] === p)
        rows.push([r, t, numbers[at] === p ? numbers[at + 1] : numbers[at]]);
  return rows;
}

test('the sheets print from the page, every pair card whole with its names and rounds',
     async () => {
  const problems = await openPage();
  await page.click('#movement-make');
  const schedule = run('tworota', ['12']);
  await paste('roster', roster24);
  const heading = () => page.$eval('header h1', (e) => getComputedStyle(e).fontSize);
  const before = await heading();
  await page.click('#run');
  await waitDone();
  await shot('page');
  // The sheets' style keeps to the sheets: the page's heading and its table of the
  // score (as wide as its cells, not the whole width) are as they were.
  assert.equal(await heading(), before);
  assert.ok(await page.$eval('#explain', (e) => e.offsetWidth < 0.9 * e.parentElement.clientWidth));
  assert.equal(await page.$eval('#print-sheets', (e) => e.hidden), false);
  const pdf = path.join(screens, 'sheets.pdf');
  await page.pdf({ path: pdf, format: 'A4' });

  const pages = pdfPages(pdf);
  const numbered = (await shownResult()).split('\n').filter((l) => l !== '');
  const names = numbered.map((line) => line.split(',').slice(0, 2).join(' & '));
  // The page's own steps are not printed; each part starts on a page of its own.
  assert.doesNotMatch(pages.join('\f'), /Number the pairs|The roster/);
  assert.match(pages[0], /^Players by name\n/);
  for (let p = 1; p <= numbered.length; ++p) {
    const on = pages.filter((t) => cardHead(p).test(t));
    assert.equal(on.length, 1, 'pair card ' + p + ' head on one page');
    assert.match(on[0], new RegExp('Pair card ' + p + ' of 24\\b'), 'pair card ' + p + ' whole');
  }
  // Two cards read through, one of each column: the names, the country, and every
  // round's table and opponent.
  for (const p of [7, 8]) {
    const card = cardLines(pages.find((t) => cardHead(p).test(t)), p).filter((l) => l !== '');
    const country = numbered[p - 1].split(',')[3];
    assert.equal(card[1], names[p - 1] + ' (' + country + ')');
    assert.match(card[2], /^Round\s+Table\s+Against\s+Names$/);
    const rows = roundsOf(schedule, p).map(([round, table, opponent]) =>
      [round, table, opponent, names[opponent - 1]].join(' '));
    assert.deepEqual(card.slice(3, -1).map((l) => l.replace(/\s+/g, ' ')), rows);
  }
  assert.deepEqual(problems, []);
});

test('a large field: its schedule kept but folded away, no sheets, and the page says why',
     async () => {
  await openPage();
  await page.select('#movement-kind', 'round-robin');
  await page.$eval('#movement-size', (e) => { e.value = '600'; });
  await page.click('#movement-make');
  const hidden = (id) => page.$eval('#' + id, (e) => e.hidden);
  assert.equal(await hidden('schedule'), true);
  assert.equal(await hidden('schedule-show'), false);
  assert.match(await text('schedule-folded'), /^The schedule, 1\.4 million characters, is kept/);
  assert.equal(await page.$eval('#schedule', (e) => e.value), run('fullrota', ['600']));

  let roster = '';
  for (let k = 0; k < 600; ++k)
    roster += 'A' + k + ',B' + k + ',' + (1000 + k) + ',C' + (k % 30) + '\n';
  await paste('roster', roster);
  // A box this long is read once typing pauses.
  await page.waitForFunction(() => document.getElementById('roster-note').textContent !== '' &&
                                    !/comes next/.test(document.getElementById('roster-note').textContent));
  assert.equal(await text('roster-note'), '600 pairs read.');
  await page.click('#run');
  await page.waitForFunction(() => /best score/.test(document.getElementById('status').textContent),
                             { timeout: 120000 });
  await page.click('#stop');
  await waitDone();
  assert.equal(await hidden('print-sheets'), true);
  assert.equal(await text('sheets-note'), 'No printable sheets: the sheets of 179700 meetings ' +
               'are more than a page holds (at most 20000): pairsheet --html makes them.');
  await page.click('#schedule-show');
  assert.equal(await hidden('schedule'), false);
  assert.equal(await hidden('schedule-show'), true);
  await shot('large-field');
});

// A roster of n pairs for a round robin: names, an id and one of six countries.
function rosterOf(n) {
  let roster = '';
  for (let k = 1; k <= n; ++k)
    roster += 'Player ' + k + 'a,Player ' + k + 'b,' + (100 + k) + ',Land ' + (k % 6) + '\n';
  return roster;
}

test('a roster of more lines or fewer than the schedule\'s pairs is refused with both counts',
     async () => {
  const problems = await openPage(screen);
  await page.select('#movement-kind', 'round-robin');
  await page.$eval('#movement-size', (e) => { e.value = '20'; });
  await page.click('#movement-make');
  const cases = [
    { lines: 16, line: 17 },
    { lines: 21, line: 21 },  // its first line holds a digit in its id: no header row
    { lines: 120, line: 21 },
  ];
  for (const { lines, line } of cases) {
    await paste('roster', rosterOf(lines));
    const message = 'Line ' + line + ': Error: the roster has ' + lines + ' lines but the ' +
                    'schedule has 20 pairs: one line per pair';
    assert.equal(await text('roster-error'), message);
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.click('#run');
    assert.equal(await text('status'), '', 'no search on ' + lines + ' lines');
    assert.equal(await inView('roster-error'), true, 'the reason brought into view');
    const marked = await page.$eval('#roster', (e) => e.value.slice(e.selectionStart, e.selectionEnd));
    assert.equal(marked, rosterOf(lines).split('\n')[line - 1] || '', 'line ' + line + ' marked');
  }
  await shot('long-roster', false);
  assert.deepEqual(problems, []);
});

test('a result marked out of date as soon as a box changes after its run', async () => {
  const problems = await openPage(screen);
  await page.click('#movement-make');
  await paste('roster', roster24);
  await page.click('#run');
  await waitDone();
  assert.equal(await inView('result-step'), true, 'the result brought into view');
  const sheets = await page.$eval('#sheets', (e) => e.innerHTML);
  assert.match(sheets, /Round lists/);
  const state = () => page.evaluate(() => ({
    note: document.getElementById('stale-note').hidden ? '' :
      document.getElementById('stale-note').textContent,
    disabled: ['download-text', 'download-csv', 'print-sheets']
      .filter((id) => document.getElementById(id).disabled).join(),
    sheets: document.getElementById('sheets').textContent,
  }));
  const withdrawn = 'download-text,download-csv,print-sheets';
  const changes = [
    { name: 'a typo fixed in the roster', change: () => paste('roster', roster24.replace('Emma', 'Emme')),
      note: 'Out of date: the roster has changed since this result was made.' },
    { name: 'the roster as it was', change: () => paste('roster', roster24), note: '' },
    { name: 'another movement chosen', change: () => page.select('#movement-kind', 'round-robin'),
      note: 'Out of date: the movement has changed' },
    { name: 'and made', change: () => page.click('#movement-make'),
      note: 'Out of date: the schedule and the movement have changed' },
  ];
  for (const c of changes) {
    await c.change();
    const now = await state();
    assert.equal(now.note.slice(0, c.note.length), c.note, c.name);
    assert.equal(now.disabled, c.note ? withdrawn : '', c.name);
    if (c.note) {
      assert.match(now.sheets, /^These sheets are out of date/, c.name);
    } else {
      assert.equal(await page.$eval('#sheets', (e) => e.innerHTML), sheets, c.name);
    }
    if (c.name === 'a typo fixed in the roster') {
      await page.$eval('#result-step', (e) => e.scrollIntoView());
      await shot('stale', false);
      // What the browser's print gives now: no sheet of the old roster.
      const pdf = path.join(screens, 'stale.pdf');
      await page.pdf({ path: pdf, format: 'A4' });
      const printed = pdfPages(pdf).join('');
      assert.match(printed, /These sheets are out of date: the roster changed/);
      assert.doesNotMatch(printed, /Round lists|Emma/);
    }
  }
  assert.deepEqual(problems, []);
});

// Cells in double quotes, as a spreadsheet writes a CSV file, with names that a
// spreadsheet would take for formulas and a quote within a name.
function quotedCsv(roster) {
  return roster.split('\n').filter((l) => l !== '')
    .map((line) => line.split(',').map((cell) => '"' + cell.replace(/"/g, '""') + '"').join(','))
    .join('\r\n') + '\r\n';
}

test('a CSV file with quoted cells is read by the rules of CSV, pasted or loaded alike',
     async () => {
  const problems = await openPage();
  await page.click('#movement-make');
  const schedule = run('tworota', ['12']);
  const lines = roster24.split('\n');
  const odd = ['=1+2', '+Kerr', '-Lowe', '@home', 'Ann "Bud" Lee'];
  odd.forEach((name, k) => { lines[k] = name + lines[k].slice(lines[k].indexOf(',')); });
  const plain = lines.join('\n');
  const expected = run('pairopt', [], schedule + plain);
  const file = path.join(screens, 'quoted.csv');

  // Puts the text in the roster box as a paste or as a file loaded.
  async function give(how, roster) {
    if (how === 'pasted')
      return paste('roster', roster);
    fs.writeFileSync(file, roster);
    await page.$eval('#roster', (e) => { e.value = ''; });
    await (await page.$('#roster-file')).uploadFile(file);
    await page.waitForFunction(() => document.getElementById('roster').value !== '');
  }

  const comma = quotedCsv(plain).replace('"Alan Kerr"', '"Kerr, Alan"');
  const refusals = {};
  for (const how of ['pasted', 'loaded']) {
    await give(how, quotedCsv(plain));
    assert.equal(await text('roster-note'), '24 pairs read.', how);
    await page.click('#run');
    await waitDone();
    assert.equal(await shownResult(), expected, how);
    // A comma within quotes is one cell's, which a roster line cannot carry.
    await give(how, comma);
    refusals[how] = await text('roster-error');
  }
  assert.equal(refusals.pasted, 'Line 5: Error: a cell holds a comma, which a roster line cannot carry');
  assert.equal(refusals.loaded, refusals.pasted);

  // The download as CSV: no cell that a spreadsheet would take for a formula.
  await paste('roster', quotedCsv(plain));
  await page.click('#run');
  await waitDone();
  const csv = await download('download-csv');
  const rows = csv.split('\r\n').filter((l) => l !== '');
  assert.equal(rows.length, 25);
  for (const name of odd.slice(0, 4))
    assert.ok(rows.some((row) => row.includes(",'" + name + ',')), name + ' with its apostrophe');
  assert.ok(rows.some((row) => row.includes(',"Ann ""Bud"" Lee",')));
  assert.ok(rows.every((row) => !/(^|,)[=+\-@]/.test(row)), 'no cell begins as a formula');
  assert.deepEqual(problems, []);
});

// pairopt's standard output and its verdict, the last line of its reports.
function numberedBy(args, input, cwd = screens) {
  const result = spawnSync(path.join(bin, 'pairopt'), ['--jobs', '1', ...args],
                           { input, cwd, encoding: 'utf8', maxBuffer: 1 << 26 });
  assert.equal(result.status, 0, result.stderr);
  return { numbered: result.stdout, verdict: result.stderr.trimEnd().split('\n').pop() };
}

// The verdict's words after its time: the score and the kept pairs moved.
const verdictWords = (line) => line.replace(/ in [\d.]+ seconds/, '').replace(/; done$/, '');

// Chooses the earlier numbering to keep, as a director loads its file.
async function keepFile(name, contents) {
  const file = path.join(screens, name);
  fs.writeFileSync(file, contents);
  await (await page.$('#keep-file')).uploadFile(file);
  await page.waitForFunction((n) => document.getElementById('keep-name').textContent === n, {},
                             name);
}

async function setMoves(moves) {
  await page.$eval('#moves', (e, m) => {
    e.value = m;
    e.dispatchEvent(new Event('input'));
  }, String(moves));
}

test('pins, a numbering kept with its moves and a bye are numbered as pairopt --jobs 1 does',
     async (t) => {
  const problems = await openPage();
  await page.click('#movement-make');
  const schedule = run('tworota', ['12']);
  const lines = roster24.split('\n').filter((l) => l !== '');

  await t.test('pins from a column named "Number"', async () => {
    const pins = { 0: 5, 3: 1, 14: 20 };
    const cell = (k) => (pins[k] === undefined ? '' : String(pins[k]));
    const box = ['Name 1\tName 2\tId\tCountry\tNumber',
                 ...lines.map((l, k) => l.replace(/,/g, '\t') + '\t' + cell(k))].join('\n');
    await paste('roster', box);
    assert.match(await text('roster-note'), /; tags from the columns number\.$/);
    // What the engine reads: each cell of the column as the tag number=K.
    const tagged = lines.map((l, k) => l + ',' + (pins[k] ? 'number=' + pins[k] : '')).join('\n');
    const expected = numberedBy([], schedule + tagged + '\n');
    await page.click('#run');
    assert.equal(verdictWords(await waitDone()), verdictWords(expected.verdict));
    const shown = await shownResult();
    assert.equal(shown, expected.numbered);
    const at = shown.split('\n');
    for (const [k, number] of Object.entries(pins))
      assert.equal(at[number - 1], lines[k] + ',number=' + number);
    await shot('pins');
  });

  // An English pair withdraws and an Irish one enters: Ireland's pairs then meet
  // later only if some kept pairs move.
  const today = [...lines.slice(0, 2), 'Nora Quinn,Owen Price,150,Ireland', ...lines.slice(3)];
  const earlier = numberedBy([], schedule + roster24).numbered;
  await t.test('a late entry and a withdrawal, the numbering kept with 0 and 2 moves',
               async () => {
    await keepFile('earlier.txt', earlier);
    const verdicts = [];
    await paste('roster', today.join('\n') + '\n');
    for (const moves of [0, 2]) {
      await setMoves(moves);
      const expected = numberedBy(['--keep', 'earlier.txt', '--moves', String(moves)],
                                  schedule + today.join('\n') + '\n');
      assert.match(expected.verdict, /; \d+ of 23 kept pairs moved$/);
      await page.click('#run');
      assert.equal(verdictWords(await waitDone()), verdictWords(expected.verdict), moves + ' moves');
      assert.equal(await shownResult(), expected.numbered, moves + ' moves');
      verdicts.push(verdictWords(expected.verdict));
    }
    assert.notEqual(verdicts[0], verdicts[1], 'two moves improve the score');
    await shot('kept');
    await page.click('#keep-forget');
    assert.equal(await page.$eval('#moves', (e) => e.disabled), true);
  });

  await t.test('the page\'s own CSV download kept as its text is, its rows in any order',
               async () => {
    await paste('roster', roster24);
    await page.click('#run');
    await waitDone();
    assert.equal(await shownResult(), earlier);
    const [heading, ...rows] = (await download('download-csv')).split('\r\n').filter((l) => l);
    // Sorted as text, row 10 comes before row 2.
    await keepFile('earlier.csv', [heading, ...rows.sort()].join('\r\n') + '\r\n');
    await paste('roster', today.join('\n') + '\n');
    await setMoves(2);
    const expected = numberedBy(['--keep', 'earlier.txt', '--moves', '2'],
                                schedule + today.join('\n') + '\n');
    await page.click('#run');
    assert.equal(verdictWords(await waitDone()), verdictWords(expected.verdict));
    assert.equal(await shownResult(), expected.numbered);
    await page.click('#keep-forget');
  });

  await t.test('a kept file that does not read is refused with pairopt\'s message', async () => {
    await paste('roster', roster24);
    const bad = lines[0] + '\n' + lines[1].split(',').slice(0, 2).join(',') + '\n';
    await keepFile('bad.txt', bad);
    const message = failure('pairopt', ['--keep', path.join(screens, 'bad.txt')], schedule + roster24);
    assert.equal(await text('keep-error'), message.replace(path.join(screens, 'bad.txt'), 'bad.txt'));
    await page.click('#run');
    assert.equal(await page.$eval('#stop', (e) => e.disabled), true, 'no search');
    await page.click('#keep-forget');
    assert.equal(await text('keep-error'), '');
  });
  assert.deepEqual(problems, []);
});

test('a bye in an odd round robin: numbered as pairopt does, its opponent sitting out on the sheets',
     async () => {
  const problems = await openPage();
  await page.select('#movement-kind', 'round-robin');
  await page.$eval('#movement-size', (e) => { e.value = '14'; });
  await page.click('#movement-make');
  const schedule = run('fullrota', ['14']);
  // The bye takes pair number 14, and so its place in the movement.
  const roster = rosterOf(13) + 'Bye,sits out,0,Land 1,bye=yes,number=14\n';
  await paste('roster', roster);
  const expected = numberedBy([], schedule + roster);
  await page.click('#run');
  assert.equal(verdictWords(await waitDone()), verdictWords(expected.verdict));
  assert.equal(await shownResult(), expected.numbered);
  // The sheets are pairsheet's, from the same numbered roster.
  const sheets = await page.evaluate((s, n) => page.engine.sheets(s, n).text, schedule,
                                     expected.numbered);
  assert.equal(sheets, run('pairsheet', ['--html'], schedule + expected.numbered));
  assert.match(await text('sheets'), /sits out/);
  assert.doesNotMatch(await text('sheets'), /Pair card 14 of/);
  // The explanation counts the bye in no country: it adds up to pairopt's score.
  const [round, sum] = /score (\d+)\/(\d+)/.exec(expected.verdict).slice(1);
  assert.match(await text('explain-note'), new RegExp('^Score ' + round + '/' + sum + ':'));
  await shot('bye');
  assert.deepEqual(problems, []);
});

// A roster of 12 pairs from a spreadsheet: three countries, and a column of
// clubs that crosses them.
const clubRoster = ['Name 1\tName 2\tId\tCountry\tClub',
                    ...Array.from({ length: 12 }, (_, i) =>
                      ['Player ' + (i + 1) + 'a', 'Player ' + (i + 1) + 'b', String(100 + i + 1),
                       'Land ' + (i % 3), 'Club ' + (i % 4)].join('\t'))].join('\n') + '\n';

// The levels as the page lists them: each name, ticked or not.
const levelsShown = () => page.$$eval('#levels-list li', (items) => items.map((item) =>
  (item.querySelector('input').checked ? '+' : '-') + item.dataset.level).join(' '));

// What pairsheet --countries --separate says of a numbering: each value's latest
// round, by "level value" (the first level's values under their own name), and
// the score.
function sheetLevels(levels, input) {
  const blocks = run('pairsheet', ['--countries', '--separate', levels], input).trim().split('\n\n');
  const score = blocks.pop().replace(/^Score /, '');
  const latest = {};
  for (const block of blocks) {
    const lines = block.split('\n');
    latest[lines[0].replace(/: pairs .*$/, '')] = /^Latest round (\d+)/.exec(lines.pop())[1];
  }
  return { score, latest };
}

// The page's tables of the levels, in the same terms.
const levelsExplained = () => page.$$eval('#explain-levels table', (tables) => {
  const latest = {};
  tables.forEach((table, l) => {
    for (const row of table.tBodies[0].rows) {
      const value = row.cells[0].textContent;
      latest[l === 0 ? value : table.dataset.level + ' ' + value] = row.cells[2].textContent;
    }
  });
  return latest;
});

test('levels chosen from the roster\'s columns, each level\'s score shown as pairsheet shows it',
     async (t) => {
  const problems = await openPage();
  await page.select('#movement-kind', 'round-robin');
  await page.$eval('#movement-size', (e) => { e.value = '12'; });
  await page.click('#movement-make');
  const schedule = run('fullrota', ['12']);
  assert.equal(await page.$eval('#levels', (e) => e.hidden), true, 'no choice without tags');

  await paste('roster', clubRoster);
  assert.match(await text('roster-note'),
               /; tags from the columns club\.\nWarning: unknown tag "club"/);
  assert.equal(await page.$eval('#levels', (e) => e.hidden), false);
  assert.equal(await levelsShown(), '+country -club');
  // The one level chosen cannot be left out.
  assert.equal(await page.$eval('#levels-list input', (e) => e.disabled), true);

  // What the engine reads: each cell of the column as the tag club=...
  const tagged = clubRoster.split('\n').slice(1).filter((l) => l !== '')
    .map((l) => l.split('\t').slice(0, 4).join(',') + ',club=' + l.split('\t')[4]).join('\n') +
    '\n';

  await t.test('country alone by default: the result and its table as without levels',
               async () => {
    const expected = numberedBy([], schedule + tagged);
    await page.click('#run');
    assert.equal(verdictWords(await waitDone()), verdictWords(expected.verdict));
    assert.equal(await shownResult(), expected.numbered);
    assert.equal(await text('explain-head'), 'The score, country by country');
    assert.equal(await page.$eval('#explain-levels', (e) => e.hidden), true);
    assert.equal(await page.$$eval('#explain tbody tr', (rows) => rows.length), 3);
  });

  await t.test('club ticked and moved first, then back: the order is the list\'s', async () => {
    await page.click('#levels-list li[data-level="club"] input');
    assert.equal(await levelsShown(), '+country +club');
    assert.match(await text('stale-note'), /^Out of date: the levels kept apart has changed/);
    await page.click('#levels-list li[data-level="club"] button[title="Move club up"]');
    assert.equal(await levelsShown(), '+club +country');
    // At the top, the focus goes from the arrow, now disabled, to the level's box.
    assert.equal(await page.evaluate(() => document.activeElement.closest('li').dataset.level +
                                           ' ' + document.activeElement.type), 'club checkbox');
    await page.click('#levels-list li[data-level="club"] button[title="Move club down"]');
    assert.equal(await levelsShown(), '+country +club');
    await shot('levels-chosen', false);
  });

  await t.test('country, then club: numbered as pairopt --separate country,club does',
               async () => {
    // The club is a level now, not a tag unknown to pairopt.
    assert.doesNotMatch(await text('roster-note'), /Warning/);
    const args = ['--jobs', '1', '--separate', 'country,club'];
    const expected = spawnSync(path.join(bin, 'pairopt'), args,
                               { input: schedule + tagged, encoding: 'utf8' });
    assert.equal(expected.status, 0, expected.stderr);
    const untimed = (lines) => lines.filter((l) => /^(Score|Lower bound) /.test(l))
      .map((l) => l.replace(/ after [\d.]+ seconds$/, ''));
    await page.click('#run');
    const verdict = expected.stderr.trimEnd().split('\n').pop();
    assert.match(verdict, /^Optimal score \d+\/\d+, club \d+\/\d+, proven/);
    assert.equal(verdictWords(await waitDone()), verdictWords(verdict));
    assert.equal(await shownResult(), expected.stdout);
    assert.deepEqual(untimed(await page.evaluate(() => page.report)),
                     untimed(expected.stderr.split('\n')));
  });

  await t.test('country, then club: every value\'s latest round and the score', async () => {
    const numbered = await shownResult();
    const sheet = sheetLevels('country,club', schedule + numbered);
    assert.equal(await text('explain-head'), 'The score, country by country, then club by club');
    assert.deepEqual(await levelsExplained(), sheet.latest);
    assert.equal(Object.keys(sheet.latest).length, 7);
    assert.equal((await text('explain-note')).split(':')[0], 'Score ' + sheet.score);
    await page.$eval('#result-step', (e) => e.scrollIntoView());
    await shot('levels-result', false);
  });

  // A roster without the column offers country alone again, which the search
  // then takes.
  await paste('roster', clubRoster.split('\n').map((l) => l.split('\t').slice(0, 4).join('\t'))
    .join('\n'));
  assert.equal(await page.$eval('#levels', (e) => e.hidden), true);
  assert.equal(await levelsShown(), '+country');
  assert.match(await text('stale-note'), /^Out of date: the roster and the levels kept apart have/);
  assert.deepEqual(problems, []);
});

test('Stop keeps the best numbering of a search with three levels, of the score shown',
     async () => {
  const problems = await openPage(screen);
  await page.click('#movement-make');
  const lines = roster24.split('\n').filter((l) => l !== '')
    .map((l, i) => l + ',club=C' + ((i + 1) % 5) + ',family=F' + ((i + 1) % 7));
  await paste('roster', lines.join('\n') + '\n');
  assert.equal(await levelsShown(), '+country -club -family');
  for (const level of ['club', 'family'])
    await page.click('#levels-list li[data-level="' + level + '"] input');
  await page.click('#run');
  await page.waitForFunction(
    () => /best score .*, family /.test(document.getElementById('status').textContent),
    { timeout: 60000 });
  assert.equal(await page.$eval('#levels', (e) => e.disabled), true, 'the levels locked');
  await page.click('#stop');
  const status = await waitDone();
  const stopped = /^Stopped after [\d.]+ s: best score (.+), lower bound (.+); done$/.exec(status);
  assert.ok(stopped, status);
  const best = stopped[1];
  assert.match(best, /^\d+\/\d+, club \d+\/\d+, family \d+\/\d+$/);
  const numbered = (await shownResult()).split('\n').filter((l) => l !== '');
  assert.deepEqual([...numbered.slice(0, 12)].sort(), [...lines.slice(0, 12)].sort());
  assert.deepEqual([...numbered.slice(12)].sort(), [...lines.slice(12)].sort());
  assert.equal((await text('explain-note')).split(':')[0], 'Score ' + best);
  assert.equal(await page.$eval('#levels', (e) => e.disabled), false);
  assert.deepEqual(problems, []);
});
