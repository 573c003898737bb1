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
const { execFileSync } = require('node:child_process');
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

async function openPage() {
  page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 1400 });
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

const shot = (name) => page.screenshot({ path: path.join(screens, name + '.png'), fullPage: true });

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
      assert.equal(await text('result'), expected);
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
  await openPage();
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
  await openPage();
  const field = fs.readFileSync(path.join(root, 'bench/field200.txt'), 'utf8').split('\n');
  const schedule = field.slice(0, 105).join('\n') + '\n';
  const roster = field.slice(105).filter((l) => l !== '');
  await paste('schedule', schedule);
  await paste('roster', roster.join('\n') + '\n');
  await page.select('#seconds', '300');
  await page.click('#run');
  await page.waitForFunction(() => /best score/.test(document.getElementById('status').textContent),
                             { timeout: 60000 });
  // The live line moves on while the search runs: the page is not blocked.
  const live = await text('status');
  await new Promise((resolve) => setTimeout(resolve, 3000));
  assert.notEqual(await text('status'), live);
  await shot('searching');
  await page.click('#stop');
  const status = await waitDone();
  assert.match(status, /^Stopped after [\d.]+ s: best score \d+\/\d+, lower bound \d+\/\d+; done$/);

  const numbered = (await text('result')).split('\n').filter((l) => l !== '');
  assert.equal(numbered.length, 200);
  // Every pair once, each on a number of its own group.
  assert.deepEqual([...numbered.slice(0, 100)].sort(), [...roster.slice(0, 100)].sort());
  assert.deepEqual([...numbered.slice(100)].sort(), [...roster.slice(100)].sort());
  // The numbering kept is the one whose score the live line showed.
  const best = /best score (\d+\/\d+)/.exec(status)[1];
  assert.match(await text('explain-note'), new RegExp('^Score ' + best + ':'));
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
  const numbered = (await text('result')).split('\n').filter((l) => l !== '');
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
