// Browsing the backup-directory chooser with the mouse: a click selects a directory, a
// double-click opens it, and the indicator below tells whether a backup set lies there.
import assert from 'node:assert/strict';
import { mkdirSync, utimesSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { control, openDesktop, startBrowser, startSession, waitForText, windowNamed } from './support.mjs';

// The listing that marks a backup set, written on 7 March 1994 at 9:05 (the session runs in UTC).
const BACKUP_TIME = new Date(Date.UTC(1994, 2, 7, 9, 5, 0));
const BACKUP_FOUND = '   3/7/1994 - 9:05';
const NO_BACKUP = 'No backup found';

let session;
let browser;
let page;
let main;

before(async () => {
  session = await startSession(undefined, {
    prepare(machine) {
      const folder = path.join(machine, 'drive_c', 'BACKUP');
      mkdirSync(folder, { recursive: true });
      const listing = path.join(folder, 'WINDIR.VRB');
      writeFileSync(listing, 'C:\\WINDOWS\r\n');
      utimesSync(listing, BACKUP_TIME, BACKUP_TIME);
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

const entry = (text) => control(main, 209).locator('.listbox .item').getByText(text, { exact: true });
const indicator = () => control(main, 117);
const field = () => control(main, 209).locator('input');

async function entriesShown() {
  return control(main, 209).locator('.listbox .item').allTextContents();
}

test('a double-click opens a directory: the list shows its subdirectories', async () => {
  await entry('C:\\').dblclick();
  await entry('C:\\BACKUP').waitFor();
  const entries = await entriesShown();
  for (const expected of ['C:\\BACKUP', 'C:\\VARNOCK', 'C:\\WINDOWS', 'C:\\'])
    assert.ok(entries.includes(expected), `${expected} among ${entries}`);
  assert.equal(await indicator().textContent(), NO_BACKUP);
});

test('a click selects a directory: its path goes to the field and the indicator looks there', async () => {
  await entry('C:\\BACKUP').click();
  await waitForText(indicator(), BACKUP_FOUND);
  assert.equal(await field().inputValue(), 'C:\\BACKUP');
  assert.match(await entry('C:\\BACKUP').getAttribute('class'), /\bselected\b/);

  await entry('C:\\WINDOWS').click();
  await waitForText(indicator(), NO_BACKUP);
  assert.equal(await field().inputValue(), 'C:\\WINDOWS');
  assert.doesNotMatch(await entry('C:\\BACKUP').getAttribute('class'), /\bselected\b/);
});

test('opening the backup folder shows its way up and keeps its backup date', async () => {
  await entry('C:\\BACKUP').dblclick();
  await entry('C:\\BACKUP\\..').waitFor();
  await waitForText(indicator(), BACKUP_FOUND);
  // And back up again, by the ".." entry.
  await entry('C:\\BACKUP\\..').dblclick();
  await entry('C:\\WINDOWS').waitFor();
  await waitForText(indicator(), NO_BACKUP);
});
