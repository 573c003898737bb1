// The page against the command line on the 200-pair bench field, measured side by
// side in one run: the score that native pairopt reaches in 10 seconds, then the
// page in headless Chromium with 30 seconds, and when the page first reached the
// native score. Then the memory of a search at 2,500 pairs (a round robin of 50
// countries of 50 pairs), stopped after SECONDS_2500 seconds: page and worker
// together. PAGE_SECONDS=0 or SECONDS_2500=0 leaves a part out.
//
// make web build && (cd web && npm ci) && node bench/web_bench.js
'use strict';
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const root = path.resolve(__dirname, '..');
const puppeteer = require(path.join(root, 'web/node_modules/puppeteer-core'));
const bin = path.join(root, process.env.BUILD || 'build', 'bin');
const pagePath = path.join(root, process.env.WEB_BUILD || 'build-web', 'pairseat.html');
const nativeSeconds = Number(process.env.NATIVE_SECONDS || 10);
const pageSeconds = Number(process.env.PAGE_SECONDS || 30);
const seconds2500 = Number(process.env.SECONDS_2500 || 60);

const score = (line) => {
  const [round, sum] = /(\d+)\/(\d+)/.exec(line).slice(1).map(Number);
  return { round, sum, text: round + '/' + sum };
};
const notWorse = (a, b) => a.round < b.round || (a.round === b.round && a.sum <= b.sum);

function native(field) {
  const run = spawnSync(path.join(bin, 'pairopt'), [String(nativeSeconds)], { input: field,
                                                                             encoding: 'utf8' });
  const lines = run.stderr.trimEnd().split('\n');
  const best = score(lines[lines.length - 1].split(':')[1]);
  const reached = lines.find((line) => line.startsWith('Score ') && notWorse(score(line), best));
  return { final: lines[lines.length - 1], best, reached };
}

async function open(browser) {
  const page = await browser.newPage();
  await page.goto('file://' + pagePath);
  await page.waitForSelector('body[data-ready="true"]');
  return page;
}

async function fill(page, schedule, roster, seconds) {
  await page.evaluate((s, r, t) => {
    for (const [id, value] of [['schedule', s], ['roster', r]]) {
      document.getElementById(id).value = value;
      document.getElementById(id).dispatchEvent(new Event('input'));
    }
    const limit = document.getElementById('seconds');
    limit.add(new Option(t + ' s', String(t), true, true));
  }, schedule, roster, seconds);
}

const done = (page, timeout) => page.waitForFunction(
  () => /\bdone$/.test(document.getElementById('status').textContent), { timeout, polling: 200 });

async function onField200(browser) {
  const field = fs.readFileSync(path.join(root, 'bench/field200.txt'), 'utf8');
  const lines = field.split('\n');
  const schedule = lines.slice(0, 105).join('\n') + '\n';
  const roster = lines.slice(105).join('\n');
  const cli = native(field);
  console.log('native pairopt ' + nativeSeconds + ' s: ' + cli.final + ' (first reached: ' +
              cli.reached + ')');

  const page = await open(browser);
  await fill(page, schedule, roster, pageSeconds);
  await page.click('#run');
  await done(page, (pageSeconds + 60) * 1000);
  const report = await page.evaluate(() => page.report);
  const reached = report.find((line) => line.startsWith('Score ') && notWorse(score(line), cli.best));
  console.log('page ' + pageSeconds + ' s: ' + report[report.length - 1]);
  console.log('page reached the native score ' + cli.best.text + ': ' +
              (reached ? 'yes, ' + reached : 'no'));
  await page.close();
}

function field2500() {
  const schedule = execFileSync(path.join(bin, 'fullrota'), ['2500'], { encoding: 'utf8',
                                                                         maxBuffer: 1 << 30 });
  let roster = '';
  for (let k = 0; k < 2500; ++k)
    roster += 'Player ' + 2 * k + ',Player ' + (2 * k + 1) + ',' + (1000 + k) + ',Country ' +
              (k % 50) + '\n';
  return { schedule, roster };
}

const mb = (bytes) => (bytes / 2 ** 20).toFixed(0) + ' MB';

// The resident memory of Chromium's renderer processes, which hold the page and its
// worker: now and at their peak, summed over them, from /proc.
function rendererMemory(browser) {
  const sum = { now: 0, peak: 0, processes: 0 };
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    let status;
    try {
      if (!fs.readFileSync('/proc/' + pid + '/cmdline', 'utf8').includes('--type=renderer'))
        continue;
      status = fs.readFileSync('/proc/' + pid + '/status', 'utf8');
    } catch {
      continue;  // gone since the listing
    }
    const parent = Number(/^PPid:\s+(\d+)/m.exec(status)[1]);
    if (!isDescendant(parent, browser.process().pid))
      continue;
    sum.now += 1024 * Number(/^VmRSS:\s+(\d+)/m.exec(status)[1]);
    sum.peak += 1024 * Number(/^VmHWM:\s+(\d+)/m.exec(status)[1]);
    ++sum.processes;
  }
  return sum;
}

function isDescendant(pid, ancestor) {
  for (let at = pid; at > 1; ) {
    if (at === ancestor)
      return true;
    try {
      at = Number(/^PPid:\s+(\d+)/m.exec(fs.readFileSync('/proc/' + at + '/status', 'utf8'))[1]);
    } catch {
      return false;
    }
  }
  return false;
}

// Page and worker together while the search runs: the WebAssembly memory of each
// (it only grows, so its size is its peak) and the JavaScript heap of each.
async function memoryTogether(page) {
  const [worker] = page.workers();
  const workerHeap = worker ? await worker.client.send('Runtime.getHeapUsage') : { totalSize: 0 };
  const state = await page.evaluate(() => ({ worker: page.memory,
                                             engine: page.module.HEAP8.length }));
  const metrics = await page.metrics();
  return { pageWasm: state.engine, workerWasm: state.worker, pageHeap: metrics.JSHeapTotalSize,
           workerHeap: workerHeap.totalSize,
           total: state.engine + state.worker + metrics.JSHeapTotalSize + workerHeap.totalSize };
}

async function at2500(browser) {
  const { schedule, roster } = field2500();
  // The browser's first tab becomes the page, so that no other page has a renderer.
  const [page] = await browser.pages();
  await page.goto('file://' + pagePath);
  await page.waitForSelector('body[data-ready="true"]');
  const started = Date.now();
  await fill(page, schedule, roster, 3600);
  await page.click('#run');
  await new Promise((resolve) => setTimeout(resolve, seconds2500 * 1000));
  const live = await page.$eval('#status', (e) => e.textContent);
  const searching = await memoryTogether(page);
  const renderers = rendererMemory(browser);
  await page.click('#stop');
  await done(page, 120000);
  const line = await page.$eval('#status', (e) => e.textContent);
  const after = await page.evaluate(() => page.module.HEAP8.length);
  console.log('2500 pairs, live line after ' + ((Date.now() - started) / 1000).toFixed(0) +
              ' s: ' + live);
  console.log('2500 pairs, then: ' + line);
  console.log('2500 pairs, during the search: page WebAssembly ' + mb(searching.pageWasm) +
              ', worker WebAssembly ' + mb(searching.workerWasm) + ', page JavaScript heap ' +
              mb(searching.pageHeap) + ', worker JavaScript heap ' + mb(searching.workerHeap) +
              '; together ' + mb(searching.total));
  console.log('2500 pairs: page WebAssembly after the result is explained ' + mb(after));
  console.log('2500 pairs: renderer processes (' + renderers.processes + ') resident ' +
              mb(renderers.now) + ', at their peak ' + mb(renderers.peak));
}

(async () => {
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
                                           args: ['--no-sandbox', '--disable-gpu'] });
  try {
    if (pageSeconds > 0)
      await onField200(browser);
    if (seconds2500 > 0)
      await at2500(browser);
  } finally {
    await browser.close();
  }
})();
