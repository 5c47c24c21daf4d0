// The menu that drops from a window's system menu box or from a title of its menu bar: one on
// the desktop at a time, closed by a click elsewhere, by Escape, or when its window goes.
import { element, mnemonicText } from './text.js';

export class DropDownMenu {
  constructor(desktop) {
    this.desktop = desktop;
    this.owner = null;
    this.anchor = null;
    this.el = element('div', 'menu');
    this.el.setAttribute('role', 'menu');
    this.el.hidden = true;
    this.el.addEventListener('mousedown', (event) => event.stopPropagation());
    document.addEventListener('mousedown', () => this.close());
  }

  get open() {
    return this.owner !== null;
  }

  // Whether the menu is open from a window's menu bar.
  isOpenFor(view) {
    return this.owner === view;
  }

  // Opens the entries under the anchor (the system menu box, a menu bar title) for the window's
  // view; a second press on the same anchor closes them. An entry is null for a separator, else
  // {label, shortcut, enabled, checked, choose}; the label may mark its mnemonic with "&".
  toggle(view, anchor, entries) {
    if (this.anchor === anchor) {
      this.close();
      return;
    }
    this.close();
    this.owner = view;
    this.anchor = anchor;
    const items = entries.map((entry) => {
      if (!entry) return element('div', 'separator');
      const item = element('div', entry.enabled ? 'item' : 'item grayed');
      item.setAttribute('role', 'menuitem');
      item.classList.toggle('checked', Boolean(entry.checked));
      const text = element('span', 'text');
      text.append(mnemonicText(entry.label));
      const keys = element('span', 'shortcut');
      keys.textContent = entry.shortcut ?? '';
      item.append(text, keys);
      if (entry.enabled) {
        item.addEventListener('click', () => {
          this.close();
          entry.choose();
        });
      }
      return item;
    });
    this.el.replaceChildren(...items);
    const box = anchor.getBoundingClientRect();
    const screen = this.desktop.screen.getBoundingClientRect();
    this.el.style.left = `${box.left - screen.left}px`;
    this.el.style.top = `${box.bottom - screen.top}px`;
    this.el.hidden = false;
    anchor.classList.add('open');
  }

  close() {
    this.anchor?.classList.remove('open');
    this.owner = null;
    this.anchor = null;
    this.el.hidden = true;
  }

  // The menu goes when its window does.
  forget(view) {
    if (this.owner === view) this.close();
  }
}
