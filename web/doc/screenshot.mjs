// Takes the README's picture of Varnock's main window, as the web display shows it on a
// fresh machine:   node web/doc/screenshot.mjs   (after a build; WIN=path/to/win to choose)
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openDesktop, startBrowser, startSession, windowNamed } from '../tests/support.mjs';

const output = path.join(path.dirname(fileURLToPath(import.meta.url)), 'main-window.png');
const MARGIN = 12;

const session = await startSession();
const browser = await startBrowser();
try {
  const page = await openDesktop(browser.context, session);
  const box = await windowNamed(page, 'MAINWNDW').boundingBox();
  await page.screenshot({
    path: output,
    clip: { x: box.x - MARGIN, y: box.y - MARGIN, width: box.width + 2 * MARGIN, height: box.height + 2 * MARGIN },
  });
  console.log(`wrote ${output}`);
} finally {
  await browser.close();
  await session.stop();
}
