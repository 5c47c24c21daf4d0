// The keyboard in the page, with KEYS.EXE (a test program of the default machine): typing goes
// to the focused field and comes back as the control keeps it (ES_UPPERCASE, a limit of 8),
// Tab and Shift+Tab follow the tab order past the disabled button, Enter presses the focused
// or the default button, Space the focused one, Escape cancels the dialog.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { control, openDesktop, startBrowser, startSession, waitForText, windowNamed } from './support.mjs';

let session;
let browser;
let page;
let keys;

before(async () => {
  session = await startSession('C:\\TESTS\\KEYS.EXE', { options: ['--no-shell'] });
  browser = await startBrowser();
  page = await openDesktop(browser.context, session, 'KEYS');
  keys = windowNamed(page, 'KEYS');
});

after(async () => {
  await browser?.close();
  await session?.stop();
});

const report = () => control(keys, 200);
const focusedButton = () => keys.locator('.button.focused .label');

test('typing reaches the program, which keeps the text its own way', async () => {
  const field = control(keys, 100).locator('input');
  await page.waitForFunction(() => document.activeElement?.matches('[data-id="100"] input'));
  await page.keyboard.type('hello world');
  await waitForText(report(), 'edit HELLO WO');
  await waitForText(field, 'HELLO WO');
  // The program works in code page 1252: "é" and "€" make the trip and back (upper-cased),
  // a character that the code page lacks arrives as "?".
  await page.keyboard.press('Control+A');
  await page.keyboard.type('café €☃');
  await waitForText(report(), 'edit CAFÉ €?');
  await waitForText(field, 'CAFÉ €?');
});

test('mnemonics are underlined and the disabled button is drawn grayed', async () => {
  assert.equal(await control(keys, 101).locator('u').textContent(), 'F');
  assert.match(await control(keys, 104).getAttribute('class'), /\bdisabled\b/);
  assert.match(await control(keys, 102).getAttribute('class'), /\bdefault\b/);
});

test('Tab, Shift+Tab, Enter and Space go to the program in the tab order', async () => {
  await page.keyboard.press('Enter');
  await waitForText(report(), 'command 102');
  await page.keyboard.press('Tab');
  await waitForText(focusedButton(), 'First');
  await page.keyboard.press('Enter');
  await waitForText(report(), 'command 101');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await waitForText(focusedButton(), 'Last');
  await page.keyboard.press(' ');
  await waitForText(report(), 'command 105');
  await page.keyboard.press('Shift+Tab');
  await waitForText(focusedButton(), 'Second');
});

test('a click into the field gives it the program\'s focus: Enter then presses the default button', async () => {
  await waitForText(focusedButton(), 'Second');
  await control(keys, 100).locator('input').click();
  await page.waitForFunction(() => !document.querySelector('.button.focused'));
  await page.keyboard.press('Enter');
  await waitForText(report(), 'command 102');
});

test('Escape cancels the dialog, and the next one takes its place', async () => {
  await page.keyboard.press('Escape');
  await keys.waitFor({ state: 'detached' });
  await windowNamed(page, 'NODEF').waitFor();
});
