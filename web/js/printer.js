// The session's printer on the page: when a program prints a document, the page fetches its
// text and opens the browser's print dialog for it, with the document's name as the page's
// title. Only the document prints: the desktop stays off the paper.
import { element } from './text.js';

export class Printer {
  constructor(desktop) {
    this.desktop = desktop;
    this.last = undefined;
    this.area = element('div', 'print-area');
    this.area.setAttribute('aria-hidden', 'true');
    document.body.append(this.area);
  }

  // The snapshot's [{sequence, name}]: what was printed before the page first looked is not
  // printed again.
  follow(printed) {
    const newest = printed.length ? printed[printed.length - 1].sequence : 0;
    if (this.last === undefined) {
      this.last = newest;
      return;
    }
    for (const job of printed) if (job.sequence > this.last) this.print(job);
    this.last = Math.max(this.last, newest);
  }

  async print({ sequence, name }) {
    const text = await this.desktop.connection?.printed(sequence);
    if (text === null || text === undefined) return;
    // Pages end in form feeds.
    const pages = text.split('\f').map((page) => {
      const sheet = element('pre', 'printed-page');
      sheet.textContent = page;
      return sheet;
    });
    this.area.replaceChildren(...pages);
    this.area.dataset.sequence = String(sequence);
    const title = window.document.title;
    window.document.title = name;
    window.print();
    window.document.title = title;
  }
}
