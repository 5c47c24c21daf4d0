// Takes the README's picture of the window manager: Notepad moved by its caption and sized by
// its border, Program Manager's group minimized to its icon, on a fresh machine:
//   node web/doc/window_manager_screenshot.mjs   (after a build; WIN=path/to/win to choose)
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openDesktop, startBrowser, startSession, windowNamed } from '../tests/support.mjs';

const output = path.join(path.dirname(fileURLToPath(import.meta.url)), 'window-manager.png');

async function drag(page, from, to) {
  await page.mouse.move(from[0], from[1]);
  await page.mouse.down();
  await page.mouse.move(to[0], to[1], { steps: 6 });
  await page.mouse.up();
}

const session = await startSession('C:\\WINDOWS\\NOTEPAD.EXE C:\\VARNOCK\\README.TXT');
const browser = await startBrowser();
try {
  const page = await openDesktop(browser.context, session, 'Notepad');
  const notepad = windowNamed(page, 'Notepad');
  const title = await notepad.locator('.titlebar .title').boundingBox();
  await drag(page, [title.x + 60, title.y + 8], [title.x + 90, title.y + 14]);
  await page.waitForTimeout(400);
  const frame = await notepad.boundingBox();
  await drag(page, [frame.x + frame.width - 2, frame.y + frame.height - 2], [frame.x + frame.width - 150, frame.y + frame.height - 130]);
  await page.waitForTimeout(400);
  await windowNamed(page, 'PMGroup').locator('.size-box.minimize').click();
  await page.locator('.window.minimized[data-name="PMGroup"]').waitFor();
  await notepad.locator('textarea').click({ position: { x: 40, y: 30 } });
  await page.waitForTimeout(400);
  await page.locator('#screen').screenshot({ path: output });
  console.log(`wrote ${output}`);
} finally {
  await browser.close();
  await session.stop();
}
