// Notepad and the System Configuration Editor on the page: Compare's report shown in Notepad as
// the file holds it, the File menu worked with the mouse (Save, Print, Exit), a text of 200,000
// lines that scrolls and shows the lines at the scroll position and takes typing there, and the
// main program's View files and Edit files, which start them maximized.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { control, messageBox, startBrowser, startSession, windowNamed } from './support.mjs';

const LINE_HEIGHT = 13;

let browser;

before(async () => {
  browser = await startBrowser();
});

after(async () => {
  await browser?.close();
});

// A fresh page for a session; window.print only counts its calls, so that no dialog opens.
async function openPage(session, windowName) {
  const page = await browser.context.newPage();
  await page.addInitScript(() => {
    window.printCalls = [];
    window.print = () => window.printCalls.push(document.title);
  });
  await page.goto(session.url);
  await windowNamed(page, windowName).waitFor();
  return page;
}

function menuTitle(window, text) {
  return window.locator('.menubar .menu-title', { hasText: text });
}

async function choose(page, window, title, item) {
  await menuTitle(window, title).click();
  await page.locator('.menu .item', { hasText: item }).click();
}

// The file's text once it holds `wanted` (a save moves the old file aside for a moment before
// the new one takes its name).
async function savedText(file, wanted, timeout = 20000) {
  const deadline = Date.now() + timeout;
  let text = '';
  for (;;) {
    try {
      text = readFileSync(file, 'latin1');
    } catch (error) {
      if (error.code !== 'ENOENT') throw error;
    }
    if (wanted(text) || Date.now() > deadline) return text;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

describe("Compare's report in Notepad", () => {
  let session;
  let page;

  before(async () => {
    session = await startSession();
    page = await openPage(session, 'MAINWNDW');
  });

  after(async () => {
    await page?.close();
    await session?.stop();
  });

  test('Compare ends with Notepad showing the report exactly as the file holds it', async () => {
    const main = windowNamed(page, 'MAINWNDW');
    await control(main, 203).click();
    await control(windowNamed(page, 'BACKUPFILESDLG'), 1).click();
    await messageBox(page, 'Backup complete').locator('.button', { hasText: 'OK' }).click();
    await control(main, 208).click();
    await control(windowNamed(page, 'DESCIPTION'), 1).click();
    await control(windowNamed(page, 'COMPAREFILESDLG'), 1).click();
    await messageBox(page, 'Compare status').locator('.button', { hasText: 'OK' }).click();

    const notepad = windowNamed(page, 'Notepad');
    await notepad.waitFor();
    assert.equal(await notepad.locator('.title').textContent(), 'Notepad - COMPARE.VRC');
    const report = readFileSync(path.join(session.machine, 'drive_c', 'VARNOCK', 'COMPARE.VRC'), 'latin1');
    const field = notepad.locator('textarea');
    await page.waitForFunction((text) => document.querySelector('.window[data-name="Notepad"] textarea')?.value === text,
      report.replace(/\r\n/g, '\n'));
    assert.ok((await field.inputValue()).includes('No differences found'));
    // Started with SW_SHOW: a window of its own size, not the whole screen.
    assert.equal(await notepad.evaluate((el) => el.classList.contains('maximized')), false);
  });
});

describe("Notepad's File menu", () => {
  let session;
  let page;
  let notepad;
  let file;

  before(async () => {
    session = await startSession('C:\\WINDOWS\\NOTEPAD.EXE C:\\DOCS\\NOTES.TXT', {
      options: ['--no-shell'],
      prepare(machine) {
        mkdirSync(path.join(machine, 'drive_c', 'DOCS'));
        file = path.join(machine, 'drive_c', 'DOCS', 'NOTES.TXT');
        writeFileSync(file, 'first line\r\nsecond line\r\n', 'latin1');
      },
    });
    page = await openPage(session, 'Notepad');
    notepad = windowNamed(page, 'Notepad');
  });

  after(async () => {
    await page?.close();
    await session?.stop();
  });

  test('a title drops its items in the Windows 3.1 colours: white bar, the open title navy', async () => {
    const file = menuTitle(notepad, 'File');
    const colours = (locator) => locator.evaluate((el) => [getComputedStyle(el).backgroundColor, getComputedStyle(el).color]);
    assert.deepEqual(await colours(notepad.locator('.menubar')), ['rgb(255, 255, 255)', 'rgb(0, 0, 0)']);
    await file.click();
    const menu = page.locator('.menu');
    assert.deepEqual(await menu.locator('.item .text').allTextContents(), ['Save', 'Print', 'Exit']);
    assert.equal(await menu.locator('.separator').count(), 1);
    assert.deepEqual(await colours(file), ['rgb(0, 0, 128)', 'rgb(255, 255, 255)']);
    // A second press closes it.
    await file.click();
    await menu.waitFor({ state: 'hidden' });
  });

  test('typed text is saved through the menu, with CR LF line ends', async () => {
    const field = notepad.locator('textarea');
    await field.click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type('third line\nfourth');
    await choose(page, notepad, 'File', 'Save');
    const expected = 'first line\r\nsecond line\r\nthird line\r\nfourth';
    assert.equal(await savedText(file, (text) => text === expected), expected);
  });

  test('Print opens the print dialog for the text, named by the caption', async () => {
    await choose(page, notepad, 'File', 'Print');
    await page.waitForFunction(() => window.printCalls.length === 1);
    assert.deepEqual(await page.evaluate(() => window.printCalls), ['Notepad - NOTES.TXT']);
    assert.equal(await page.locator('.print-area').textContent(), 'first line\nsecond line\nthird line\nfourth\n');
    assert.equal(await page.title(), 'Varnock — Windows 3.1 desktop');
  });

  test('Exit closes Notepad, and with it the session', async () => {
    await choose(page, notepad, 'File', 'Exit');
    await notepad.waitFor({ state: 'detached' });
    assert.deepEqual(await session.exited, { code: 0, signal: null });
  });
});

describe('a long text', () => {
  const LINES = 200000;
  let session;
  let page;
  let notepad;
  let file;

  before(async () => {
    session = await startSession('C:\\WINDOWS\\NOTEPAD.EXE C:\\DOCS\\LONG.TXT', {
      options: ['--no-shell'],
      prepare(machine) {
        mkdirSync(path.join(machine, 'drive_c', 'DOCS'));
        file = path.join(machine, 'drive_c', 'DOCS', 'LONG.TXT');
        const lines = Array.from({ length: LINES }, (_, i) => `line ${i + 1} of ${LINES}`);
        writeFileSync(file, lines.join('\r\n') + '\r\n', 'latin1');
      },
    });
    page = await openPage(session, 'Notepad');
    notepad = windowNamed(page, 'Notepad');
  });

  after(async () => {
    await page?.close();
    await session?.stop();
  });

  // The text's line at the top of the field's view, once it shows the one expected.
  async function topLineBecomes(expected) {
    await page.waitForFunction(
      ([expected, height]) => {
        const field = document.querySelector('.window[data-name="Notepad"] textarea');
        const line = field?.value.split('\n')[Math.round(field.scrollTop / height)];
        return line === expected;
      },
      [expected, LINE_HEIGHT],
      { timeout: 10000 },
    );
  }

  // Scrolls the text so that `line` is the view's first, and puts the caret at its end.
  async function caretAtEndOfLine(line) {
    await notepad.locator('.long-text').evaluate((el, top) => (el.scrollTop = top), (line - 1) * LINE_HEIGHT);
    await topLineBecomes(`line ${line} of ${LINES}`);
    await notepad.locator('textarea').evaluate((field, height) => {
      const lines = field.value.split('\n');
      const top = Math.round(field.scrollTop / height);
      const at = lines.slice(0, top + 1).join('\n').length;
      field.focus();
      field.setSelectionRange(at, at);
    }, LINE_HEIGHT);
  }

  test('the page holds only the lines round the view, yet scrolls through all of them', async () => {
    const scroller = notepad.locator('.long-text');
    await topLineBecomes(`line 1 of ${LINES}`);
    const held = await notepad.locator('textarea').evaluate((field) => field.value.split('\n').length);
    assert.ok(held < 1000, `the field holds ${held} lines`);
    // The scroll range is all the lines: the view's top line follows the scroll bar.
    for (const line of [1000, 123457, 54321, 199970]) {
      await scroller.evaluate((el, top) => (el.scrollTop = top), (line - 1) * LINE_HEIGHT);
      await topLineBecomes(`line ${line} of ${LINES}`);
    }
    // At the end, the view's last lines are the text's last line and the empty one after its
    // last line end.
    await scroller.evaluate((el) => (el.scrollTop = el.scrollHeight));
    await page.waitForFunction(
      ([last, height]) => {
        const field = document.querySelector('.window[data-name="Notepad"] textarea');
        const lines = field?.value.split('\n') ?? [];
        const bottom = Math.floor((field.scrollTop + field.clientHeight) / height);
        return lines.length === bottom && lines[bottom - 2] === last && lines[bottom - 1] === '';
      },
      [`line ${LINES} of ${LINES}`, LINE_HEIGHT],
      { timeout: 10000 },
    );
  });

  test('typing in the middle of it changes that line of the text', async () => {
    await caretAtEndOfLine(100000);
    await page.keyboard.type(' (seen)');
    await page.keyboard.press('Enter');
    await page.keyboard.type('a new line');
    await choose(page, notepad, 'File', 'Save');
    const lines = (await savedText(file, (text) => text.includes('a new line'))).split('\r\n');
    assert.equal(lines.length, LINES + 2);
    assert.equal(lines[99998], `line 99999 of ${LINES}`);
    assert.equal(lines[99999], `line 100000 of ${LINES} (seen)`);
    assert.equal(lines[100000], 'a new line');
    assert.equal(lines[100001], `line 100001 of ${LINES}`);
    assert.equal(lines[LINES], `line ${LINES} of ${LINES}`);
  });

  test('lines asked for before a keystroke and answered after it do not take the keystroke back', async () => {
    await caretAtEndOfLine(50000);
    // The lines that the page asks for after each keystroke's answer come late: the next
    // keystroke and its answer are in before them, and they are of the text before it.
    await page.route('**/api/lines?*', async (route) => {
      const response = await route.fetch();
      await new Promise((resolve) => setTimeout(resolve, 150));
      await route.fulfill({ response });
    });
    try {
      await page.keyboard.type(' keeps every key', { delay: 90 });
    } finally {
      // Lines still held back are let through before the route goes.
      await page.unrouteAll({ behavior: 'wait' });
    }
    await choose(page, notepad, 'File', 'Save');
    const lines = (await savedText(file, (text) => text.includes('keeps every key'))).split('\r\n');
    assert.equal(lines[49999], `line 50000 of ${LINES} keeps every key`);
  });

  test('typing into lines of a text that has changed since is not taken', async () => {
    const handle = await notepad.locator('.control.edit').getAttribute('data-handle');
    const answer = await page.evaluate(async (handle) => {
      const lines = async () => (await fetch(`api/lines?window=${handle}&first=0&count=1`)).json();
      const before = await lines();
      const response = await fetch('api/input', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ action: 'type', window: Number(handle), text: 'stale', first: 0, count: 1, revision: before.revision - 1 }),
      });
      return { revision: before.revision, taken: response.headers.get('X-Input-Taken'), after: await lines() };
    }, handle);
    assert.ok(answer.revision > 0);
    assert.equal(answer.taken, '0');
    assert.deepEqual(answer.after.lines, [`line 1 of ${LINES}`]);
    assert.equal(answer.after.revision, answer.revision);
  });
});

describe('View files and Edit files start their programs maximized', () => {
  let session;
  let page;

  before(async () => {
    session = await startSession('C:\\VARNOCK\\VARNOCK.EXE', {
      prepare(machine) {
        writeFileSync(path.join(machine, 'drive_c', 'VARNOCK', 'SOUND.VRC'), 'a report\r\n', 'latin1');
      },
    });
    page = await openPage(session, 'MAINWNDW');
  });

  after(async () => {
    await page?.close();
    await session?.stop();
  });

  test('Notepad from View files fills the screen', async () => {
    await control(windowNamed(page, 'MAINWNDW'), 121).click();
    const list = windowNamed(page, 'LISTFILESDLG');
    await list.locator('.listbox .item', { hasText: 'SOUND.VRC' }).dblclick();
    const notepad = windowNamed(page, 'Notepad');
    await notepad.waitFor();
    const screen = await page.locator('#screen').boundingBox();
    const client = await notepad.locator('.client').boundingBox();
    const caption = await notepad.locator('.titlebar').boundingBox();
    assert.equal(await notepad.evaluate((el) => el.classList.contains('maximized')), true);
    assert.deepEqual([caption.x - screen.x, caption.y - screen.y, caption.width], [0, 0, 640]);
    assert.deepEqual([client.x - screen.x, client.x + client.width, client.y + client.height],
      [0, screen.x + 640, screen.y + 480]);
    assert.equal(await notepad.locator('textarea').inputValue(), 'a report\n');
    await choose(page, notepad, 'File', 'Exit');
    await notepad.waitFor({ state: 'detached' });
    await control(list, 2).click();
    await list.waitFor({ state: 'detached' });
  });

  test('the System Configuration Editor from Edit files shares the screen among its four files', async () => {
    await control(windowNamed(page, 'MAINWNDW'), 239).click();
    const windows = page.locator('.window[data-name="SysEdit"]');
    await page.waitForFunction(() => document.querySelectorAll('.window[data-name="SysEdit"]').length === 4);
    const screen = await page.locator('#screen').boundingBox();
    const quarters = [];
    for (const window of await windows.all()) {
      const box = await window.boundingBox();
      quarters.push([await window.locator('.title').textContent(), box.x - screen.x, box.y - screen.y, box.width, box.height]);
    }
    quarters.sort((a, b) => a[2] - b[2] || a[1] - b[1]);
    assert.deepEqual(quarters, [
      ['C:\\AUTOEXEC.BAT', 0, 0, 320, 240],
      ['C:\\CONFIG.SYS', 320, 0, 320, 240],
      ['C:\\WINDOWS\\WIN.INI', 0, 240, 320, 240],
      ['C:\\WINDOWS\\SYSTEM.INI', 320, 240, 320, 240],
    ]);
  });
});
