// The system menu that drops from a window's system menu box.
import { element } from './text.js';

export class SystemMenu {
  constructor(desktop) {
    this.desktop = desktop;
    this.owner = null;
    this.el = element('div', 'menu');
    this.el.setAttribute('role', 'menu');
    this.el.hidden = true;
    this.el.addEventListener('mousedown', (event) => event.stopPropagation());
    document.addEventListener('mousedown', () => this.close());
  }

  get open() {
    return this.owner !== null;
  }

  toggle(view) {
    if (this.owner === view) {
      this.close();
      return;
    }
    this.owner = view;
    const items = view.menuEntries().map((entry) => {
      if (!entry) return element('div', 'separator');
      const [label, shortcut, enabled] = entry;
      const item = element('div', enabled ? 'item' : 'item grayed');
      item.setAttribute('role', 'menuitem');
      const text = element('span', 'text');
      text.textContent = label;
      const keys = element('span', 'shortcut');
      keys.textContent = shortcut ?? '';
      item.append(text, keys);
      if (enabled) {
        item.addEventListener('click', () => {
          this.close();
          this.desktop.send({ action: 'close', window: view.handle });
        });
      }
      return item;
    });
    this.el.replaceChildren(...items);
    const box = view.menuBox.getBoundingClientRect();
    const screen = this.desktop.screen.getBoundingClientRect();
    this.el.style.left = `${box.left - screen.left}px`;
    this.el.style.top = `${box.bottom - screen.top}px`;
    this.el.hidden = false;
    view.menuBox.classList.add('open');
  }

  close() {
    this.owner?.menuBox.classList.remove('open');
    this.owner = null;
    this.el.hidden = true;
  }

  // The menu goes when its window does.
  forget(view) {
    if (this.owner === view) this.close();
  }
}
