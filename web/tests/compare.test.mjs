// The Compare journey as a person makes it on the page: a Backup, a change to WIN.INI on the
// machine, then Compare with its description dialog (the name field turns what is typed into
// upper case) and its Compare files dialog, whose status lines and the hourglass show while
// the comparison runs, up to the completion message; the report is then in the backup
// directory.
//
// A comparison of real files is over before the page would show it at work, so the session
// opens the backup set's listing of the Windows directory slowly (a second each time, through
// the test seam of WIN_FAIL).
import assert from 'node:assert/strict';
import { readFileSync, statSync, utimesSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { control, messageBox, openDesktop, startBrowser, startSession, waitForText, windowNamed } from './support.mjs';

let session;
let browser;
let page;
let winIni;

before(async () => {
  session = await startSession('C:\\VARNOCK\\VARNOCK.EXE', {
    prepare(machine) {
      winIni = path.join(machine, 'drive_c', 'WINDOWS', 'WIN.INI');
      const settings = Array.from({ length: 10 }, (_, i) => `Setting${i}=${i}\r\n`).join('');
      writeFileSync(winIni, readFileSync(winIni, 'latin1') + '[Many]\r\n' + settings, 'latin1');
    },
    environment: { WIN_FAIL: 'slow-open-read:C:\\VARNOCK\\WINDIR.VRB' },
  });
  browser = await startBrowser();
  page = await openDesktop(browser.context, session);
});

after(async () => {
  await browser?.close();
  await session?.stop();
});

// Records every text the second status line shows, with whether the hourglass showed then.
function recordStatus() {
  return page.evaluate(() => {
    const screen = document.getElementById('screen');
    const status = () => screen.querySelector('.window[data-name="COMPAREFILESDLG"] .control[data-id="601"]')?.textContent;
    const shown = [];
    window.shownStatus = shown;
    const look = () => {
      const text = status();
      if (text && shown[shown.length - 1]?.text !== text) shown.push({ text, busy: screen.classList.contains('busy') });
    };
    new MutationObserver(look).observe(screen, { subtree: true, childList: true, characterData: true, attributes: true });
  });
}

test('Backup, a change to WIN.INI, then Compare up to its completion message', async () => {
  const main = windowNamed(page, 'MAINWNDW');
  await control(main, 203).click();
  await control(windowNamed(page, 'BACKUPFILESDLG'), 1).click();
  await messageBox(page, 'Backup complete').locator('.button', { hasText: 'OK' }).click();

  // An installer changes a setting; the file's time moves on.
  const text = readFileSync(winIni, 'latin1').replace('Setting7=7\r\n', 'Setting7=seven\r\n');
  writeFileSync(winIni, text, 'latin1');
  const later = new Date(statSync(winIni).mtimeMs + 60000);
  utimesSync(winIni, later, later);

  await control(main, 208).click();
  const description = windowNamed(page, 'DESCIPTION');
  await description.waitFor();
  assert.equal(await description.locator('.title').textContent(), 'Compare file description');
  await control(description, 301).locator('input').fill('Sound card driver');
  await control(description, 302).locator('input').fill('sound');
  await waitForText(control(description, 302).locator('input'), 'SOUND');
  await control(description, 1).click();

  const compare = windowNamed(page, 'COMPAREFILESDLG');
  await compare.waitFor();
  assert.equal(await compare.locator('.title').textContent(), 'Compare files');
  assert.equal(
    await control(compare, 104).textContent(),
    'Click OK to compare the backup files with your current configuration files.',
  );
  await recordStatus();
  await control(compare, 1).click();

  const done = messageBox(page, 'Compare status');
  await done.waitFor({ timeout: 30000 });
  assert.match(await done.locator('.static:not(.icon)').textContent(), /^Compare complete for all files\./);
  await compare.waitFor({ state: 'detached' });
  const shown = await page.evaluate(() => window.shownStatus);
  assert.ok(
    shown.some((seen) => seen.text === 'Comparing windows directory' && seen.busy),
    `the page showed ${JSON.stringify(shown)}`,
  );
  await done.locator('.button', { hasText: 'OK' }).click();
  await done.waitFor({ state: 'detached' });
  await page.locator('#screen:not(.busy)').waitFor();

  const report = readFileSync(path.join(session.machine, 'drive_c', 'VARNOCK', 'SOUND.VRC'), 'latin1');
  assert.match(report, /installation of:\r\nSound card driver\r\n/);
  assert.match(report, /- - -\r\n\[Many\]\r\nSetting7=seven\r\n- - -\r\n/);
  assert.match(report, /- - -\r\n\[Many\]\r\nSetting7=7\r\n \r\n/);
  // The listing was read whole, however slowly.
  assert.match(report, /Files\/directories ADDED to Windows directory\.\r\n- - -\r\nNo differences found\.\r\n/);
});
