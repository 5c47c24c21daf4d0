// What the page draws of a plain overlapped window (PAINT.EXE, the browser tests' own program):
// the texts it paints with TextOut and DrawText, its icon, the hourglass while it says it is
// busy, its chime, and its end through the system menu's Close, which ends the session too.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openDesktop, startBrowser, startPaintSession, windowNamed } from './support.mjs';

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

test('TextOut and DrawText texts are drawn where the program painted them', async () => {
  const client = await window.locator('.client').boundingBox();
  const textOut = window.locator('.painted', { hasText: 'Painted with TextOut' });
  const at = await textOut.boundingBox();
  assert.deepEqual([at.x - client.x, at.y - client.y], [10, 8]);
  // DT_CENTER | DT_VCENTER | DT_SINGLELINE in the band (0, 30)-(280, 50).
  const centred = await window.locator('.painted', { hasText: 'Centred by DrawText' }).locator('span').evaluate((span) => {
    const range = document.createRange();
    range.selectNodeContents(span);
    const box = range.getBoundingClientRect();
    return { middleX: box.x + box.width / 2, middleY: box.y + box.height / 2 };
  });
  assert.ok(Math.abs(centred.middleX - client.x - 140) <= 1, `centred across: ${centred.middleX - client.x}`);
  assert.ok(Math.abs(centred.middleY - client.y - 40) <= 1, `centred down: ${centred.middleY - client.y}`);
});

test("a static control shows the icon of the program's resources that it names", async () => {
  const icon = window.locator('.program-icon');
  await icon.waitFor();
  await page.waitForFunction(() => document.querySelector('.program-icon')?.complete);
  assert.deepEqual(await icon.evaluate((image) => [image.naturalWidth, image.naturalHeight]), [32, 32]);
});

test('an overlapped window has the sizing frame and its minimize and maximize boxes', async () => {
  assert.match(await window.getAttribute('class'), /\bthick-frame\b/);
  assert.equal(await window.locator('.size-box.minimize').isVisible(), true);
  assert.equal(await window.locator('.size-box.maximize').isVisible(), true);
  assert.equal(await window.locator('.title').textContent(), 'Painting');
});

test('the hourglass shows while the program has set it', async () => {
  const cursor = () => window.locator('.client').evaluate((client) => getComputedStyle(client).cursor);
  assert.equal(await cursor(), 'default');
  await button('Busy').click();
  await page.locator('#screen.busy').waitFor();
  assert.match(await cursor(), /\bwait\b/);
  await button('Ready').click();
  await page.locator('#screen:not(.busy)').waitFor();
  assert.equal(await cursor(), 'default');
});

test('MessageBeep with the asterisk plays the asterisk sound', async () => {
  await button('Chime').click();
  await page.waitForFunction(() => document.getElementById('screen').dataset.lastSound === 'asterisk');
  assert.equal(await page.locator('#screen').getAttribute('data-sound-count'), '1');
});

test("the system menu's Close ends the program, and with it the session", async () => {
  await window.locator('.sysmenu-box').click();
  const menu = page.locator('.menu');
  // What an overlapped window that is neither minimized nor maximized offers.
  assert.deepEqual(await menu.locator('.item:not(.grayed) .text').allTextContents(), ['Move', 'Size', 'Minimize', 'Maximize', 'Close']);
  await menu.locator('.item', { hasText: 'Close' }).click();
  await window.waitFor({ state: 'detached' });
  await page.locator('.banner', { hasText: 'The session has ended' }).waitFor();
  assert.deepEqual(await session.exited, { code: 0, signal: null });
});
