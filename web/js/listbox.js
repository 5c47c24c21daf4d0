// List boxes, alone or as a combo box's list. A click selects an entry, a double-click opens
// it: the mouse's first press is a click, its second a double-click, as Windows counts them.
import { ControlBars, lineScrolling } from './scroll_bar.js';
import { View } from './view.js';
import { element } from './text.js';

const WS_VSCROLL = 0x00200000;
const WS_BORDER = 0x00800000;
const ENTRY_HEIGHT = 13;

export class ListBox extends View {
  create() {
    const box = element('div', 'control listbox');
    box.setAttribute('role', 'listbox');
    box.addEventListener('mousedown', (event) => this.pick(event));
    this.bars = new ControlBars(this, lineScrolling(ENTRY_HEIGHT));
    return box;
  }

  remove() {
    this.bars.remove();
    super.remove();
  }

  stateKey() {
    return this.comboHasFocus ? '1' : '0';
  }

  get comboHasFocus() {
    return this.parent?.className === 'COMBOBOX' && this.parent.hasFocusInside;
  }

  pick(event) {
    const item = event.target.closest('.item');
    if (event.button !== 0 || !item || !this.data.enabled || !this.topLevel.takesInput) return;
    event.preventDefault();
    const index = Number(item.dataset.index);
    this.desktop.send({ action: 'select', window: this.handle, index, double: event.detail >= 2 });
  }

  render(data) {
    this.el.classList.toggle('bordered', (data.style & WS_BORDER) !== 0);
    this.el.classList.toggle('scrolls', (data.style & WS_VSCROLL) !== 0);
    const entries = data.entries ?? [];
    const key = JSON.stringify(entries);
    if (key !== this.entriesKey) {
      this.entriesKey = key;
      this.el.replaceChildren(
        ...entries.map((text, index) => {
          const item = this.newEntry(index);
          item.textContent = text;
          return item;
        }),
      );
    }
    const selection = data.selection ?? -1;
    // The list's focus is its combo box's when it belongs to one.
    const focused = this.focused || this.comboHasFocus;
    this.markSelection(selection);
    this.el.classList.toggle('has-focus', focused);
    // The list scrolls itself (a selection brought into view, its bar, LB_SETTOPINDEX): the
    // snapshot says which entry is at the top.
    this.bars.update(data, (data.style & WS_BORDER) !== 0, this.el);
  }

  // An entry's element, empty: an option that knows its index.
  newEntry(index) {
    const item = element('div', 'item');
    item.setAttribute('role', 'option');
    item.dataset.index = index;
    return item;
  }

  // Marks the selected entry, and it as the one with the focus while the list has it.
  markSelection(selection) {
    for (const item of this.el.children) {
      const selected = Number(item.dataset.index) === selection;
      item.classList.toggle('selected', selected);
      item.setAttribute('aria-selected', String(selected));
      item.classList.toggle('focused', selected && this.focused);
    }
  }

}

// The simple combo box: its edit field and its list are windows of their own, drawn as the
// combo box's children.
export class ComboBox extends View {
  create() {
    return element('div', 'control combobox');
  }

  get hasFocusInside() {
    return [...this.children.values()].some((child) => child.focused) || this.focused;
  }
}
