// How long the web display takes to show the result of a click: from the mouse button coming
// up (after a short hold, as a person clicks) on Save Settings (with a path that does not exist) to the page holding the "Invalid path"
// box, measured in the page, median of many clicks.
//
// The peer is an empty round trip from the same page to the same server (GET api/ping), taken
// between the clicks in two ways: started by a click on the bare desktop, which goes through
// the browser's input handling as the measured click does (Chromium defers a page's other
// work until it has drawn the frame after an input, and that shows in any round trip a click
// starts), and started with no input at all. The ratio of the click's median to the first is
// the figure to watch (target: at most 1.25); the ratio to the second is printed beside it.
// The page sends the click over its WebSocket (the way every input goes while it is open), the
// peer as a request of its own: the browser's setting up of a request is part of the peer.
//
//   node bench/web_click_latency.mjs [CLICKS]      (after a build; WIN=path/to/win to choose)
import { control, messageBox, openDesktop, startBrowser, startSession, windowNamed } from '../web/tests/support.mjs';

const clicks = Number(process.argv[2] ?? 200);
const WARM_UP = 10;
// A person holds the mouse button down for a moment; the page draws the button pressed then.
const HOLD_MS = 60;
// A spot of bare desktop, inside the 640 by 480 screen and outside every window.
const DESKTOP_SPOT = { x: 600, y: 440 };

async function click(page, x, y) {
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.waitForTimeout(HOLD_MS);
  await page.mouse.up();
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

const session = await startSession();
const browser = await startBrowser();
try {
  const page = await openDesktop(browser.context, session);
  const main = windowNamed(page, 'MAINWNDW');
  await control(main, 209).locator('input').fill('Q:\\NOWHERE');
  const button = await control(main, 211).boundingBox();
  const screen = await page.locator('#screen').boundingBox();
  const measured = { shown: [], painted: [], clickPing: [], idlePing: [] };
  for (let i = 0; i < WARM_UP + clicks; i++) {
    // The click: the time of the button's pointerup, and of the moment the box is in the
    // page (and of the frame after it, which puts it on the screen).
    await page.evaluate(() => {
      const screenElement = document.getElementById('screen');
      const target = document.querySelector('.window[data-name="MAINWNDW"] .control[data-id="211"]');
      window.benchClick = new Promise((resolve) => {
        let clicked = 0;
        target.addEventListener('pointerup', () => (clicked = performance.now()), { once: true, capture: true });
        const observer = new MutationObserver(() => {
          if (!screenElement.querySelector(':scope > .window.message-box')) return;
          const inPage = performance.now();
          observer.disconnect();
          requestAnimationFrame(() => resolve({ shown: inPage - clicked, painted: performance.now() - clicked }));
        });
        observer.observe(screenElement, { childList: true });
      });
    });
    await click(page, button.x + button.width / 2, button.y + button.height / 2);
    const clicked = await page.evaluate(() => window.benchClick);
    await page.keyboard.press('Enter');
    await messageBox(page, 'Invalid path').waitFor({ state: 'detached' });

    // The empty round trip that a click on the bare desktop starts.
    await page.evaluate(() => {
      window.benchPing = new Promise((resolve) => {
        document.getElementById('screen').addEventListener(
          'pointerup',
          async () => {
            const start = performance.now();
            await (await fetch('api/ping', { cache: 'no-store' })).json();
            resolve(performance.now() - start);
          },
          { once: true },
        );
      });
    });
    await click(page, screen.x + DESKTOP_SPOT.x, screen.y + DESKTOP_SPOT.y);
    const clickPing = await page.evaluate(() => window.benchPing);

    // The empty round trip with no input.
    const idlePing = await page.evaluate(async () => {
      const start = performance.now();
      await (await fetch('api/ping', { cache: 'no-store' })).json();
      return performance.now() - start;
    });
    if (i < WARM_UP) continue;
    measured.shown.push(clicked.shown);
    measured.painted.push(clicked.painted);
    measured.clickPing.push(clickPing);
    measured.idlePing.push(idlePing);
  }
  const row = (name, values) =>
    `${name.padEnd(48)} median ${median(values).toFixed(2).padStart(6)} ms   p90 ${percentile(values, 90).toFixed(2).padStart(6)} ms`;
  console.log(`web display: ${clicks} clicks on Save Settings, each opening the "Invalid path" box`);
  console.log(row('click to the box in the page', measured.shown));
  console.log(row('click to the frame that shows the box', measured.painted));
  console.log(row('empty round trip started by a click (peer)', measured.clickPing));
  console.log(row('empty round trip started without input', measured.idlePing));
  const ratio = (peer) => (median(measured.shown) / median(peer)).toFixed(2);
  console.log(`ratio click-to-shown / empty round trip started by a click: ${ratio(measured.clickPing)} (target: at most 1.25)`);
  console.log(`ratio click-to-shown / empty round trip without input:      ${ratio(measured.idlePing)}`);
} finally {
  await browser.close();
  await session.stop();
}
