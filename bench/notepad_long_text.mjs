// Notepad with a report of a million lines (about 30 MB) on the web display: how long it takes
// to open, to show the lines at a new scroll position, and to take a keystroke.
//
//   Opening: from starting win to the page showing the report's first lines, against the same
//   for a report of ten lines (the peer: a session's start, the page's load and Notepad's).
//   Scrolling: from setting the scroll position to the field showing the line there, median of
//   jumps to places all over the text, against an empty round trip from the page (api/ping).
//   Typing: from a key pressed in the middle of the text to win's answer having come, median,
//   against the same empty round trip.
//
// Targets: opening at most 3 times its peer, a jump at most 10 round trips, a keystroke at
// most 20 (the control keeps the whole 30 MB text, which each keystroke rebuilds).
//
//   node bench/notepad_long_text.mjs [LINES] [JUMPS]      (after a build; WIN=path/to/win to choose)
import { closeSync, mkdirSync, openSync, writeSync } from 'node:fs';
import path from 'node:path';
import { startBrowser, startSession } from '../web/tests/support.mjs';

const LINES = Number(process.argv[2] ?? 1000000);
const JUMPS = Number(process.argv[3] ?? 40);
const KEYS = 20;
const LINE_HEIGHT = 13;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function writeReport(machine, lines) {
  mkdirSync(path.join(machine, 'drive_c', 'DOCS'), { recursive: true });
  const fd = openSync(path.join(machine, 'drive_c', 'DOCS', 'REPORT.TXT'), 'w');
  let chunk = '';
  for (let i = 1; i <= lines; i++) {
    chunk += `Line ${String(i).padStart(7, '0')} of the report\r\n`;
    if (chunk.length > 1 << 20) {
      writeSync(fd, chunk, null, 'latin1');
      chunk = '';
    }
  }
  writeSync(fd, chunk, null, 'latin1');
  closeSync(fd);
}

// Starts Notepad on a report of `lines` lines; resolves with the page once it shows the first
// line, and the milliseconds that took from starting win.
async function open(browser, lines) {
  let started = 0;
  const session = await startSession('C:\\WINDOWS\\NOTEPAD.EXE C:\\DOCS\\REPORT.TXT', {
    options: ['--no-shell'],
    prepare(machine) {
      writeReport(machine, lines);
      started = performance.now();
    },
  });
  const page = await browser.context.newPage();
  await page.goto(session.url);
  await page.waitForFunction(() => document.querySelector('textarea')?.value.startsWith('Line 0000001'), null, {
    timeout: 120000,
  });
  return { session, page, ms: performance.now() - started };
}

async function pingMs(page) {
  return page.evaluate(async () => {
    const start = performance.now();
    await fetch('api/ping', { cache: 'no-store' });
    return performance.now() - start;
  });
}

const browser = await startBrowser();
try {
  const small = await open(browser, 10);
  await small.page.close();
  await small.session.stop();
  const large = await open(browser, LINES);
  const { page, session } = large;

  const jumps = [];
  const pings = [];
  for (let i = 0; i < JUMPS; i++) {
    const line = 1 + Math.floor(((i * 7919) % JUMPS) / JUMPS * (LINES - 100));
    jumps.push(
      await page.evaluate(
        ([line, height]) =>
          new Promise((resolve) => {
            const scroller = document.querySelector('.long-text');
            const field = document.querySelector('.long-text textarea');
            const want = `Line ${String(line).padStart(7, '0')} of the report`;
            const start = performance.now();
            scroller.scrollTop = (line - 1) * height;
            const look = () => {
              if (field.value.split('\n')[Math.round(field.scrollTop / height)] === want) resolve(performance.now() - start);
              else requestAnimationFrame(look);
            };
            look();
          }),
        [line, LINE_HEIGHT],
      ),
    );
    pings.push(await pingMs(page));
  }

  // Keystrokes at the end of the view's first line, in the middle of the text.
  await page.evaluate((height) => {
    const field = document.querySelector('.long-text textarea');
    const top = Math.round(field.scrollTop / height);
    const at = field.value.split('\n').slice(0, top + 1).join('\n').length;
    field.focus();
    field.setSelectionRange(at, at);
  }, LINE_HEIGHT);
  const keys = [];
  for (let i = 0; i < KEYS; i++) {
    const answered = page.waitForResponse((response) => response.url().includes('api/input'));
    const before = performance.now();
    await page.keyboard.type('x');
    await (await answered).finished();
    keys.push(performance.now() - before);
    pings.push(await pingMs(page));
  }

  const ping = median(pings);
  console.log(`report of ${LINES} lines`);
  console.log(`open: ${large.ms.toFixed(0)} ms, peer (10 lines) ${small.ms.toFixed(0)} ms, ratio ${(large.ms / small.ms).toFixed(2)}`);
  console.log(`jump: median ${median(jumps).toFixed(1)} ms, ping ${ping.toFixed(1)} ms, ratio ${(median(jumps) / ping).toFixed(1)}`);
  console.log(`keystroke: median ${median(keys).toFixed(1)} ms, ratio ${(median(keys) / ping).toFixed(1)}`);
  await page.close();
  await session.stop();
} finally {
  await browser.close();
}
