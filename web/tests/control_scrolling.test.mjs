// Controls that scroll themselves, on the page: WINMSGS.EXE's First holds a multiline edit (303,
// 30 lines of which 4 show), a list box (304, 20 entries of which 4 show) and one whose 3
// entries fit (305). Their scroll bars are the platform's: the arrow, the page area, the thumb
// and the wheel scroll the control, which its program hears (EN_VSCROLL in First's report, 301)
// and which its Views button (101) reports as the program's GetScrollPos and
// EM_GETFIRSTVISIBLELINE see them; the caret moved past the edge scrolls the text, and the
// program knows that too. Keyboard Size: the first arrow picks the border, the next ones move it.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { control, startBrowser, startSession, waitForText } from './support.mjs';

const LINE = 13;

let browser;
let session;
let page;
let first;

before(async () => {
  browser = await startBrowser();
  session = await startSession('C:\\TESTS\\WINMSGS.EXE', { options: ['--no-shell'] });
  page = await browser.context.newPage();
  await page.goto(session.url);
  first = page.locator('.window[data-name="Msgs"]', { has: page.locator('.titlebar .title', { hasText: /^First$/ }) });
  await control(first, 303).locator('textarea').waitFor();
  await first.locator('.titlebar .title').click();
});

after(async () => {
  await browser?.close();
  await session?.stop();
});

const bar = (id) => first.locator(`.scroll-bar.vertical[data-control="${id}"]`);
const scrollTop = (locator) => locator.evaluate((el) => el.scrollTop);

async function becomes(read, expected, timeout = 10000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const seen = await read();
    if (seen === expected) return;
    if (Date.now() > deadline) throw new Error(`${seen}, not ${expected}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// What the program's Views button reports: the views as the platform keeps them.
async function views(expected) {
  await control(first, 101).click();
  await waitForText(control(first, 301), expected);
}

describe('an edit control and list boxes scrolled by the platform', () => {
  test('the edit scrolls by its arrow, page area, thumb and the wheel, and tells its parent', async () => {
    const field = control(first, 303).locator('textarea');
    await bar(303).locator('.arrow.forward').click();
    await becomes(() => scrollTop(field), LINE);
    await waitForText(control(first, 301), 'EN_VSCROLL');
    // A page is the view less a line: 3 of the 4 lines that show.
    const trough = await bar(303).locator('.trough').boundingBox();
    await page.mouse.click(trough.x + trough.width / 2, trough.y + trough.height - 2);
    await becomes(() => scrollTop(field), 4 * LINE);
    await views('edit line 4 (4 of 0-26) column 0 of 0-25; list top 0 (0 of 0-16); small 0-0');
    const thumb = await bar(303).locator('.thumb').boundingBox();
    await page.mouse.move(thumb.x + 7, thumb.y + 5);
    await page.mouse.down();
    await page.mouse.move(thumb.x + 7, trough.y + trough.height + 30, { steps: 4 });
    await page.mouse.up();
    await views('edit line 26 (26 of 0-26) column 0 of 0-25; list top 0 (0 of 0-16); small 0-0');
    // A notch of the wheel is three lines up.
    await field.hover();
    await page.mouse.wheel(0, -100);
    await views('edit line 23 (23 of 0-26) column 0 of 0-25; list top 0 (0 of 0-16); small 0-0');
    await becomes(() => scrollTop(field), 23 * LINE);
  });

  test('the caret taken past the edge scrolls the text, and the program knows where it starts', async () => {
    const field = control(first, 303).locator('textarea');
    await field.click();
    await page.keyboard.press('Control+Home');
    await views('edit line 0 (0 of 0-26) column 0 of 0-25; list top 0 (0 of 0-16); small 0-0');
    // Typing goes on as before (the field takes the keyboard back as a Tab would).
    await field.evaluate((el) => el.focus());
    await page.keyboard.press('Control+End');
    await page.keyboard.type('!');
    await becomes(() => field.evaluate((el) => el.value.endsWith('line 30!')), true);
    await views('edit line 26 (26 of 0-26) column 0 of 0-25; list top 0 (0 of 0-16); small 0-0');
  });

  test('a list box scrolls by entries; one whose entries fit has no bar', async () => {
    const list = control(first, 304);
    assert.equal(await bar(305).count(), 0);
    assert.equal(await bar(304).count(), 1);
    await bar(304).locator('.arrow.forward').click();
    await becomes(() => scrollTop(list), LINE);
    await list.hover();
    await page.mouse.wheel(0, 100);
    await becomes(() => scrollTop(list), 4 * LINE);
    await views('edit line 26 (26 of 0-26) column 0 of 0-25; list top 4 (4 of 0-16); small 0-0');
    // LB_SETTOPINDEX from the program: the page shows the list from there (its last entry at
    // the bottom: the list is a little taller than its 4 entries).
    await control(first, 104).click();
    const end = await list.evaluate((el) => el.scrollHeight - el.clientHeight);
    assert.ok(end > 15 * LINE && end <= 16 * LINE, `the list scrolls ${end} pixels`);
    await becomes(() => scrollTop(list), end);
    // A click on an entry that shows leaves the view where it is.
    await list.locator('.item', { hasText: /^entry 18$/ }).click();
    await becomes(() => list.locator('.item.selected').textContent(), 'entry 18');
    assert.equal(await scrollTop(list), end);
    await views('edit line 26 (26 of 0-26) column 0 of 0-25; list top 16 (16 of 0-16); small 0-0');
  });
});

describe('keyboard Size', () => {
  async function outer() {
    const b = await first.boundingBox();
    return [b.x, b.y, b.width, b.height].map(Math.round);
  }

  async function sizeWithKeys(keys, finish) {
    await first.locator('.titlebar .title').click();
    await page.keyboard.press('Alt+Space');
    await page.locator('.menu:not([hidden])').waitFor();
    await page.keyboard.press('s');
    await page.locator('.track-outline:not([hidden])').waitFor();
    for (const key of keys) await page.keyboard.press(key);
    await page.keyboard.press(finish);
    await page.locator('.track-outline').waitFor({ state: 'hidden' });
  }

  test('the first arrow picks the border, the next move it; Enter keeps, Escape restores', async () => {
    const [x, y, w, h] = await outer();
    // Right picks the right border, then moves it twice; Down adds the bottom one and moves it.
    await sizeWithKeys(['ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowDown', 'ArrowDown'], 'Enter');
    await becomes(async () => JSON.stringify(await outer()), JSON.stringify([x, y, w + 16, h + 8]));
    // Left picks the left border: it moves out, the right one stays.
    await sizeWithKeys(['ArrowLeft', 'ArrowLeft', 'ArrowUp', 'ArrowUp'], 'Enter');
    await becomes(async () => JSON.stringify(await outer()), JSON.stringify([x - 8, y - 8, w + 24, h + 16]));
    await sizeWithKeys(['ArrowLeft', 'ArrowRight', 'ArrowRight'], 'Escape');
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.deepEqual(await outer(), [x - 8, y - 8, w + 24, h + 16]);
  });
});
