// Message boxes on the page: Save Settings with a path that does not exist shows the
// "Invalid path" box, which blocks the main window until OK (or Enter, or Escape) closes it;
// a settings file that cannot be written beeps and shows the stop sign.
import assert from 'node:assert/strict';
import { chmodSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { control, messageBox, openDesktop, startBrowser, startSession, windowNamed } from './support.mjs';

let session;
let browser;
let page;
let main;

before(async () => {
  session = await startSession(undefined, {
    prepare(machine) {
      // Read-only for DOS: Varnock reads its settings but cannot write them back.
      chmodSync(path.join(machine, 'drive_c', 'VARNOCK', 'VARNOCK.INI'), 0o444);
    },
  });
  browser = await startBrowser();
  page = await openDesktop(browser.context, session);
  main = windowNamed(page, 'MAINWNDW');
});

after(async () => {
  await browser?.close();
  await session?.stop();
});

const field = () => control(main, 209).locator('input');

async function typePath(text) {
  await field().click();
  await field().press('Control+A');
  await field().pressSequentially(text);
}

async function saveWithInvalidPath() {
  await typePath('Q:\\NOWHERE');
  await control(main, 211).click();
  const box = messageBox(page, 'Invalid path');
  await box.waitFor();
  return box;
}

test('Save Settings with an invalid path shows the "Invalid path" box; OK closes it', async () => {
  const box = await saveWithInvalidPath();
  assert.equal(await field().inputValue(), 'Q:\\NOWHERE');
  assert.equal(await box.locator('.static:not(.icon)').textContent(), 'Path not valid.');
  assert.equal(await box.locator('.system-icon').getAttribute('aria-label'), 'exclamation');
  assert.equal(await box.getAttribute('data-active'), '');
  assert.equal(await main.getAttribute('data-active'), null);

  // The box is task-modal: a click on the main window reaches nothing.
  await control(main, 202).click({ force: true });
  await box.locator('.button', { hasText: 'OK' }).click();
  await box.waitFor({ state: 'detached' });
  assert.equal(await main.getAttribute('data-active'), '');
  // Program Manager's windows, the shell's, stay as they were.
  const names = await page.locator('.window').evaluateAll((windows) => windows.map((w) => w.dataset.name));
  assert.deepEqual(names.filter((name) => name !== 'Progman' && name !== 'PMGroup'), ['MAINWNDW']);
});

test('another page on the session sees each box open and close as this page answers it', async () => {
  const watcher = await browser.context.newPage();
  try {
    await watcher.goto(session.url);
    await windowNamed(watcher, 'MAINWNDW').waitFor();
    for (const answer of ['Enter', 'Escape']) {
      const box = await saveWithInvalidPath();
      const seen = messageBox(watcher, 'Invalid path');
      await seen.waitFor();
      // The second box shows the icon too (a copy made while the page was idle).
      for (const shown of [box, seen]) assert.equal(await shown.locator('.system-icon').getAttribute('aria-label'), 'exclamation');
      await page.keyboard.press(answer);
      await box.waitFor({ state: 'detached' });
      await seen.waitFor({ state: 'detached' });
    }
  } finally {
    await watcher.close();
  }
});

test('Enter and Escape answer the box from the keyboard', async () => {
  for (const key of ['Enter', 'Escape']) {
    const box = await saveWithInvalidPath();
    // The focus is on the box's OK button, not in the field behind it.
    assert.match(await box.locator('.button').getAttribute('class'), /\bfocused\b/);
    await page.keyboard.press(key);
    await box.waitFor({ state: 'detached' });
  }
});

test('Tab and Shift+Tab move the focus, and typing goes to the focused field', async () => {
  // After the box, the focus is back on Save Settings.
  await page.locator('.window[data-name="MAINWNDW"] .button.focused').waitFor();
  assert.equal(await main.locator('.button.focused .label').textContent(), 'Save Settings');
  await page.keyboard.press('Shift+Tab');
  await page.waitForFunction(() => document.activeElement?.closest('[data-id="209"]') !== null);
  await page.keyboard.press('Control+A');
  await page.keyboard.type('C:\\WINDOWS');
  assert.equal(await field().inputValue(), 'C:\\WINDOWS');
  await page.keyboard.press('Tab');
  await page.locator('.window[data-name="MAINWNDW"] .button.focused').waitFor();
  assert.equal(await main.locator('.button.focused .label').textContent(), 'Save Settings');
});

test('a settings file that cannot be written beeps and shows the stop sign', async () => {
  // The path typed last exists, so Save Settings goes on to write VARNOCK.INI, and fails.
  const sounds = Number((await page.locator('#screen').getAttribute('data-sound-count')) ?? 0);
  await control(main, 211).click();
  const box = messageBox(page, 'File Error');
  await box.waitFor();
  assert.equal(await box.locator('.system-icon').getAttribute('aria-label'), 'stop');
  assert.equal(await page.locator('#screen').getAttribute('data-last-sound'), 'exclamation');
  assert.equal(Number(await page.locator('#screen').getAttribute('data-sound-count')), sounds + 1);
  await page.keyboard.press('Enter');
  await box.waitFor({ state: 'detached' });
});
