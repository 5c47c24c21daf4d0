// The page while a program works without waiting for messages: PAINT.EXE's Work sets the
// hourglass, then for eight steps of 0.3 s sets a status text, then gives the arrow back and
// says "Work done". The page shows the steps and the hourglass as they come (its long poll
// answers while the program holds the session), and then the final screen; a click made
// meanwhile is carried out once the work is over.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { control, openDesktop, startBrowser, startPaintSession, windowNamed } from './support.mjs';

let session;
let browser;
let page;
let window;

before(async () => {
  session = await startPaintSession();
  browser = await startBrowser();
  page = await openDesktop(browser.context, session, 'PaintTest');
  window = windowNamed(page, 'PaintTest');
});

after(async () => {
  await browser?.close();
  await session?.stop();
});

const button = (label) => window.locator('.button', { hasText: label });

// Records every status text the page shows, with whether it showed the hourglass then.
function recordStatus() {
  return page.evaluate(() => {
    const screen = document.getElementById('screen');
    const status = () => screen.querySelector('.window[data-name="PaintTest"] .control[data-id="105"]')?.textContent;
    const shown = [];
    window.shownStatus = shown;
    const look = () => {
      const seen = { text: status(), busy: screen.classList.contains('busy') };
      const last = shown[shown.length - 1];
      if (!last || last.text !== seen.text || last.busy !== seen.busy) shown.push(seen);
    };
    look();
    new MutationObserver(look).observe(screen, { subtree: true, childList: true, characterData: true, attributes: true });
  });
}

test('the steps of a long piece of work show as it goes, under the hourglass, then its end', async () => {
  await recordStatus();
  await button('Work').click();
  const status = control(window, 105);
  await status.filter({ hasText: /^step [1-7]$/ }).waitFor();
  assert.equal(await page.locator('#screen').evaluate((screen) => screen.classList.contains('busy')), true);
  // The page's other requests go on meanwhile, and so does the person's input, which waits.
  assert.equal(await page.evaluate(async () => (await fetch('api/ping', { cache: 'no-store' })).ok), true);
  await button('Chime').click();

  await status.filter({ hasText: 'Work done' }).waitFor();
  await page.locator('#screen:not(.busy)').waitFor();
  const shown = await page.evaluate(() => window.shownStatus);
  const steps = shown.filter((seen) => seen.text.startsWith('step'));
  const busySteps = steps.filter((seen) => seen.busy);
  assert.ok(new Set(busySteps.map((seen) => seen.text)).size >= 2, `steps shown: ${JSON.stringify(shown)}`);
  // The program gives the arrow back before it sets its final text: the page may show that.
  assert.ok(
    steps.every((seen) => seen.busy || seen.text === 'step 8'),
    `the hourglass with every step: ${JSON.stringify(shown)}`,
  );
  const numbers = steps.map((seen) => Number(seen.text.slice(5)));
  assert.deepEqual(numbers, [...numbers].sort((a, b) => a - b));
  assert.deepEqual(shown[0], { text: 'Idle', busy: false });
  assert.deepEqual(shown[shown.length - 1], { text: 'Work done', busy: false });

  await page.waitForFunction(() => document.getElementById('screen').dataset.lastSound === 'asterisk');
});
