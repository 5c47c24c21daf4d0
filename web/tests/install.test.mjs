// Installing Varnock on the page, on a machine that never had it: the installer's window with
// its painted lines, the wait window, the two messages, the Varnock group that Program Manager
// makes over DDE with the program's own icon, and Varnock started from that icon; then the
// rest of the story: a Backup, the driver CD's setup run from Program Manager, and Compare,
// whose report in Notepad shows what the setup changed.
import assert from 'node:assert/strict';
import { readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { control, messageBox, openDesktop, startBrowser, startSession, windowNamed } from './support.mjs';

let session;
let browser;
let page;

before(async () => {
  session = await startSession('A:\\INSTALL.EXE', {
    prepare(machine) {
      rmSync(path.join(machine, 'drive_c', 'VARNOCK'), { recursive: true, force: true });
      rmSync(path.join(machine, 'drive_c', 'WINDOWS', 'VARNOCK.GRP'), { force: true });
    },
  });
  browser = await startBrowser();
  page = await openDesktop(browser.context, session, 'install');
});

after(async () => {
  await browser?.close();
  await session?.stop();
});

const installer = () => windowNamed(page, 'install');
const group = () => windowNamed(page, 'PMGroup');

async function pressOK(caption) {
  const box = messageBox(page, caption);
  await box.waitFor();
  await box.locator('.button', { hasText: 'OK' }).click();
  await box.waitFor({ state: 'detached' });
}

test('the installer shows what it will do, with Exit and Install', async () => {
  const texts = await installer().locator('.painted').allTextContents();
  assert.deepEqual(texts, [
    'Click on Install to:',
    '-Create C:\\VARNOCK directory.',
    '-Copy files to that directory.',
    '-Create icons in program manager.',
  ]);
  assert.deepEqual(await installer().locator('.button').allTextContents(), ['Exit', 'Install']);
  assert.equal(await installer().locator('.title').textContent(), 'Varnock Installation');
  assert.equal(await group().count(), 0);
});

test('Install shows the wait window, then the messages, and Program Manager gets the group', async () => {
  await installer().locator('.button', { hasText: 'Install' }).click();
  await messageBox(page, 'Create Item').waitFor();
  const wait = windowNamed(page, 'WaitWindow');
  assert.equal(await wait.locator('.painted').textContent(), 'Copying files...Please Wait.');
  await pressOK('Create Item');
  await messageBox(page, 'Install Complete').waitFor();
  assert.equal(await group().locator('.title').first().textContent(), 'Varnock');
  await pressOK('Install Complete');
  await installer().waitFor({ state: 'detached' });
  await wait.waitFor({ state: 'detached' });

  const icons = group().locator('.icon-list .item');
  assert.deepEqual(await icons.locator('.title').allTextContents(), ['Varnock', 'Readme']);
  // Varnock's own icon, served by the session; the readme has the plain program icon while
  // its program (Notepad) brings none.
  const picture = icons.nth(0).locator('img.program-icon');
  await picture.evaluate((image) => image.decode());
  assert.equal(await picture.evaluate((image) => image.naturalWidth), 32);
});

test('a double-click on the Varnock icon starts Varnock', async () => {
  // Notepad, on a machine that has it, shows the readme maximized over everything: it goes
  // first, by a double-click on its system menu box.
  const names = await page.locator('.window').evaluateAll((windows) => windows.map((w) => w.dataset.name));
  for (const name of names.filter((n) => n !== 'PMGroup' && n !== 'Progman')) {
    await windowNamed(page, name).locator('.sysmenu-box').dblclick();
    await windowNamed(page, name).waitFor({ state: 'detached' });
  }
  await group().locator('.icon-list .item', { hasText: 'Varnock' }).dblclick();
  await windowNamed(page, 'MAINWNDW').waitFor();
});

test('Backup, the sound card setup, then Compare shows what the setup changed', async () => {
  const main = windowNamed(page, 'MAINWNDW');
  await control(main, 203).click();
  await control(windowNamed(page, 'BACKUPFILESDLG'), 1).click();
  await pressOK('Backup complete');

  const programManager = windowNamed(page, 'Progman');
  await programManager.locator('.titlebar').click();
  await programManager.locator('.menubar .menu-title', { hasText: 'File' }).click();
  await page.locator('.menu .item', { hasText: 'Run...' }).click();
  const run = windowNamed(page, 'RUNDLG');
  await control(run, 300).locator('input').fill('D:\\SOUNDCD\\SETUP.EXE');
  await control(run, 1).click();
  // Two boxes of the same caption, one after the other: what it will do, then that it is done.
  const setupBox = (text) => messageBox(page, 'Tonewave 16 Setup').filter({ hasText: text });
  await setupBox('Setup installs').locator('.button', { hasText: 'OK' }).click();
  await setupBox('is installed').locator('.button', { hasText: 'OK' }).click();
  await messageBox(page, 'Tonewave 16 Setup').waitFor({ state: 'detached' });

  await main.locator('.titlebar').click();
  await control(main, 208).click();
  const description = windowNamed(page, 'DESCIPTION');
  await control(description, 301).locator('input').fill('Tonewave 16 driver');
  await control(description, 1).click();
  await control(windowNamed(page, 'COMPAREFILESDLG'), 1).click();
  await pressOK('Compare status');

  const notepad = windowNamed(page, 'Notepad');
  await notepad.waitFor();
  const report = readFileSync(path.join(session.machine, 'drive_c', 'VARNOCK', 'COMPARE.VRC'), 'latin1');
  assert.match(report, /installation of:\r\nTonewave 16 driver\r\n/);
  assert.match(report, /File comparison of SYSTEM\.INI and SYSTEM\.VRB\r\nLines below were either CHANGED or ADDED since the last back up\.\r\n- - -\r\n\[drivers\]\r\n/);
  assert.match(report, /Files\/directories ADDED to Windows directory\.\r\n- - -\r\nTONEWAVE  \(DIR\)/);
  await page.waitForFunction(
    (text) => document.querySelector('.window[data-name="Notepad"] textarea')?.value === text,
    report.replace(/\r\n/g, '\n'),
  );
});
