// The window manager on the page, as a person uses it with the mouse and the keyboard: Notepad
// (with Program Manager beside it) moved by its caption, sized by its border (its edit control
// filling the new client area), minimized to an icon and opened again, maximized and restored;
// its text scrolled by the scroll bar's arrow, page area and thumb; a click into it while
// Program Manager is active placing the caret where clicked; its File menu opened with Alt+F;
// its question answered by a letter. Pixel probes check that the active caption is navy and an
// inactive one white, and that a button's text is drawn at whole pixels at 1x and 2x.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { messageBox, startBrowser, startSession, windowNamed } from './support.mjs';

const LINE_HEIGHT = 13;
const LINES = 100;

let browser;

before(async () => {
  browser = await startBrowser();
});

after(async () => {
  await browser?.close();
});

async function openPage(session, windowName, viewport) {
  const page = await browser.context.newPage();
  if (viewport) await page.setViewportSize(viewport);
  await page.goto(session.url);
  await windowNamed(page, windowName).waitFor();
  return page;
}

// A session of Notepad on a text of LINES lines, with Program Manager as the shell.
function startNotepad() {
  let file;
  const session = startSession('C:\\WINDOWS\\NOTEPAD.EXE C:\\DOCS\\LINES.TXT', {
    prepare(machine) {
      mkdirSync(path.join(machine, 'drive_c', 'DOCS'));
      file = path.join(machine, 'drive_c', 'DOCS', 'LINES.TXT');
      const lines = Array.from({ length: LINES }, (_, i) => `line ${i + 1}`);
      writeFileSync(file, lines.join('\r\n') + '\r\n', 'latin1');
    },
  });
  return session.then((started) => ({ ...started, file }));
}

async function box(locator) {
  const b = await locator.boundingBox();
  return [b.x, b.y, b.width, b.height].map(Math.round);
}

// Waits until the locator's box is the one expected.
async function boxBecomes(locator, expected, timeout = 10000) {
  const deadline = Date.now() + timeout;
  let seen;
  for (;;) {
    seen = await box(locator);
    if (JSON.stringify(seen) === JSON.stringify(expected)) return;
    if (Date.now() > deadline) throw new Error(`the box is ${seen}, not ${expected}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

async function drag(page, from, to) {
  await page.mouse.move(from[0], from[1]);
  await page.mouse.down();
  await page.mouse.move((from[0] + to[0]) / 2, (from[1] + to[1]) / 2, { steps: 3 });
  await page.mouse.move(to[0], to[1], { steps: 3 });
  await page.mouse.up();
}

// The colours of the pixels in a part of the page, as "#rrggbb" counts (read in a blank page
// of its own: the desktop's page allows no data addresses).
async function colours(page, clip) {
  const png = await page.screenshot({ clip });
  const reader = await browser.context.newPage();
  try {
    return await reader.evaluate(async (data) => {
    const blob = await (await fetch(`data:image/png;base64,${data}`)).blob();
    const image = await createImageBitmap(blob);
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = {};
    for (let i = 0; i < pixels.length; i += 4) {
      const hex = `#${[pixels[i], pixels[i + 1], pixels[i + 2]].map((v) => v.toString(16).padStart(2, '0')).join('')}`;
      counts[hex] = (counts[hex] ?? 0) + 1;
    }
    return counts;
    }, png.toString('base64'));
  } finally {
    await reader.close();
  }
}

describe('Notepad beside Program Manager', () => {
  let session;
  let page;
  let notepad;
  let progman;

  before(async () => {
    session = await startNotepad();
    page = await openPage(session, 'Notepad');
    notepad = windowNamed(page, 'Notepad');
    progman = windowNamed(page, 'Progman');
    await notepad.locator('textarea').waitFor();
  });

  after(async () => {
    await page?.close();
    await session?.stop();
  });

  test('a click on a caption makes its window the active one: navy caption, the other white', async () => {
    // Its right end, beyond Notepad.
    const caption = await progman.locator('.titlebar .title').boundingBox();
    await page.mouse.click(caption.x + caption.width - 20, caption.y + 5);
    await page.locator('.window[data-active][data-name="Progman"]').waitFor();
    const probe = async (window) => {
      const b = await window.locator('.titlebar .title').boundingBox();
      return Object.keys(await colours(page, { x: b.x + 2, y: b.y + 2, width: 3, height: 3 }));
    };
    assert.deepEqual(await probe(progman), ['#000080']);
    assert.deepEqual(await probe(notepad), ['#ffffff']);
  });

  test('a click into the inactive editor activates it and puts the caret where clicked', async () => {
    const field = notepad.locator('textarea');
    const at = await field.boundingBox();
    // The third line, after "lin".
    await page.mouse.click(at.x + 2 + 16, at.y + 2 * LINE_HEIGHT + 6);
    await page.locator('.window[data-active][data-name="Notepad"]').waitFor();
    await page.waitForTimeout(300);
    await page.keyboard.type('Q');
    await page.waitForFunction(() => document.querySelector('.window[data-name="Notepad"] textarea').value.includes('Q'));
    const lines = (await field.inputValue()).split('\n');
    assert.equal(lines[0], 'line 1');
    assert.ok(lines[2].startsWith('lin') && lines[2].includes('Q'), lines[2]);
  });

  test('its caption dragged moves it where the outline was let go', async () => {
    const before = await box(notepad);
    const title = await notepad.locator('.titlebar .title').boundingBox();
    const from = [title.x + 40, title.y + 8];
    await drag(page, from, [from[0] + 37, from[1] + 21]);
    await boxBecomes(notepad, [before[0] + 37, before[1] + 21, before[2], before[3]]);
  });

  test('its sizing border dragged sizes it, and Notepad lays its text out in the new client area', async () => {
    const before = await box(notepad);
    const corner = [before[0] + before[2] - 2, before[1] + before[3] - 2];
    await drag(page, corner, [corner[0] - 120, corner[1] - 70]);
    await boxBecomes(notepad, [before[0], before[1], before[2] - 120, before[3] - 70]);
    await page.waitForFunction(() => {
      const client = document.querySelector('.window[data-name="Notepad"] .client').getBoundingClientRect();
      const edit = document.querySelector('.window[data-name="Notepad"] .control.edit').getBoundingClientRect();
      return edit.width === client.width && edit.height === client.height;
    });
  });

  test('the scroll bar scrolls the text by a line, a page and the thumb', async () => {
    const field = notepad.locator('textarea');
    const bar = notepad.locator('.scroll-bar.vertical');
    const top = () => field.evaluate((el) => el.scrollTop);
    assert.equal(await top(), 0);
    await bar.locator('.arrow.forward').click();
    await page.waitForFunction(() => document.querySelector('.window[data-name="Notepad"] textarea').scrollTop === 13);
    const view = await field.evaluate((el) => el.clientHeight);
    const trough = await bar.locator('.trough').boundingBox();
    await page.mouse.click(trough.x + trough.width / 2, trough.y + trough.height - 3);
    // The bar is Notepad's edit control's: the text moves once the control has scrolled.
    const page1 = Math.floor(view / LINE_HEIGHT) * LINE_HEIGHT - LINE_HEIGHT;
    await page.waitForFunction((expected) => document.querySelector('.window[data-name="Notepad"] textarea').scrollTop === expected, LINE_HEIGHT + page1);
    const thumb = await bar.locator('.thumb').boundingBox();
    await drag(page, [thumb.x + 7, thumb.y + 7], [thumb.x + 7, trough.y + trough.height + 40]);
    const bottom = await field.evaluate((el) => el.scrollHeight - el.clientHeight);
    await page.waitForFunction((expected) => document.querySelector('.window[data-name="Notepad"] textarea').scrollTop === expected, bottom);
    assert.ok(bottom > 1000, `the text scrolls ${bottom} pixels`);
  });

  test('minimized, it is its icon with its title at the bottom; a double-click opens it again', async () => {
    const before = await box(notepad);
    await notepad.locator('.size-box.minimize').click();
    const icon = notepad.locator('.icon-view');
    await icon.waitFor();
    assert.equal(await icon.locator('.icon-title').textContent(), 'Notepad - LINES.TXT');
    const screen = await page.locator('#screen').boundingBox();
    const iconBox = await icon.boundingBox();
    assert.ok(iconBox.y > screen.y + screen.height - 70, `the icon is at ${iconBox.y - screen.y}`);
    await icon.locator('.program-icon, svg').first().dblclick();
    await notepad.locator('.frame-inner').waitFor();
    await boxBecomes(notepad, before);
  });

  test('maximized by its box it fills the screen; a double-click on the caption restores it', async () => {
    const before = await box(notepad);
    await notepad.locator('.size-box.maximize').click();
    await page.locator('.window.maximized[data-name="Notepad"]').waitFor();
    const screen = await page.locator('#screen').boundingBox();
    const client = await notepad.locator('.client').boundingBox();
    assert.deepEqual([client.x + client.width, client.y + client.height], [screen.x + 640, screen.y + 480]);
    // PageDown in the text moves the text, never the desktop.
    await notepad.locator('textarea').click();
    for (let i = 0; i < 12; i++) await page.keyboard.press('PageDown');
    assert.deepEqual(await page.locator('#screen').evaluate((el) => [el.scrollTop, el.scrollLeft]), [0, 0]);
    assert.deepEqual(await box(page.locator('#screen')), [screen.x, screen.y, screen.width, screen.height].map(Math.round));
    await notepad.locator('.titlebar .title').dblclick({ position: { x: 60, y: 6 } });
    await boxBecomes(notepad, before);
  });

  test("Alt+Space opens the system menu, whose Move moves the window with the arrow keys", async () => {
    const before = await box(notepad);
    await notepad.locator('textarea').click();
    await page.keyboard.press('Alt+Space');
    const menu = page.locator('.menu:not([hidden])');
    await menu.waitFor();
    assert.deepEqual(await menu.locator('.item:not(.grayed) .text').allTextContents(), ['Move', 'Size', 'Minimize', 'Maximize', 'Close']);
    await page.keyboard.press('m');
    await page.locator('.track-outline:not([hidden])').waitFor();
    for (const key of ['ArrowRight', 'ArrowRight', 'ArrowDown']) await page.keyboard.press(key);
    await page.keyboard.press('Enter');
    await boxBecomes(notepad, [before[0] + 16, before[1] + 8, before[2], before[3]]);
  });

  test('Alt+F opens the File menu, and a letter of the question answers it', async () => {
    await notepad.locator('textarea').click();
    await page.keyboard.press('Alt+f');
    const menu = page.locator('.menu:not([hidden])');
    await menu.waitFor();
    assert.deepEqual(await menu.locator('.item .text').allTextContents(), ['Save', 'Print', 'Exit']);
    // x is Exit's letter: the text changed, so Notepad asks; N answers No.
    await page.keyboard.press('x');
    const box = messageBox(page, 'Notepad');
    await box.waitFor();
    await page.keyboard.press('n');
    await notepad.waitFor({ state: 'detached' });
    assert.equal(readFileSync(session.file, 'latin1').includes('Q'), false);
  });
});

describe('button texts at whole pixels', () => {
  let session;

  before(async () => {
    session = await startSession('C:\\VARNOCK\\VARNOCK.EXE', { options: ['--no-shell'] });
  });

  after(async () => {
    await session?.stop();
  });

  for (const [scale, viewport] of [
    [1, { width: 800, height: 600 }],
    [2, { width: 1400, height: 1000 }],
  ]) {
    test(`at ${scale}x every pixel of a label is the face's gray or the text's black`, async () => {
      const page = await openPage(session, 'MAINWNDW', viewport);
      try {
        assert.equal(await page.locator('#screen').getAttribute('data-scale'), String(scale));
        for (const label of ['Backup', 'Compare', 'Edit files', 'EXIT', 'View files']) {
          const text = page.locator('.button .label', { hasText: label });
          const b = await text.boundingBox();
          const counts = await colours(page, { x: b.x, y: b.y, width: b.width, height: b.height });
          // A text smeared over half pixels has grays between the two; scaling may leave a shade
          // a step off either.
          const near = (colour, to) => [1, 3, 5].every((at) => Math.abs(parseInt(colour.slice(at, at + 2), 16) - to) <= 8);
          const others = Object.keys(counts).filter((colour) => !near(colour, 0xc0) && !near(colour, 0));
          assert.deepEqual(others, [], `${label}: ${JSON.stringify(counts)}`);
          assert.ok(counts['#000000'] > 10 * scale, `${label} has its text`);
        }
      } finally {
        await page.close();
      }
    });
  }
});
