// Owner-drawn list boxes, drawn the way Program Manager draws a group: each entry its icon (the
// program's own, held in the entry's item data, or the plain program icon) over its title, in
// rows. A click selects an entry and a double-click opens it, as in any list box.
import { ListBox } from './listbox.js';
import { element } from './text.js';

const SVG = 'http://www.w3.org/2000/svg';
// api/icon names an entry of an owner-drawn list as (entry + 1) * 65536 + the list's handle.
const ENTRY_UNIT = 65536;

function shape(tag, attributes) {
  const made = document.createElementNS(SVG, tag);
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, value);
  return made;
}

// Windows' icon for a program that has none of its own: a window with a blue caption.
export function plainProgramIcon() {
  const svg = shape('svg', { width: 32, height: 32, viewBox: '0 0 32 32', class: 'program-icon plain' });
  svg.setAttribute('role', 'img');
  svg.setAttribute('aria-label', 'program');
  svg.append(
    shape('rect', { x: 2.5, y: 4.5, width: 27, height: 22, fill: '#ffffff', stroke: '#000000' }),
    shape('rect', { x: 3, y: 5, width: 26, height: 5, fill: '#000080' }),
    shape('rect', { x: 3, y: 10, width: 26, height: 1, fill: '#000000' }),
  );
  return svg;
}

export class IconList extends ListBox {
  create() {
    const box = super.create();
    box.classList.add('icon-list');
    return box;
  }

  render(data) {
    const entries = data.entries ?? [];
    const icons = data.icons ?? [];
    const key = JSON.stringify([entries, icons]);
    if (key !== this.entriesKey) {
      this.entriesKey = key;
      this.el.replaceChildren(
        ...entries.map((text, index) => {
          const item = this.newEntry(index);
          let picture;
          if (icons[index]) {
            picture = element('img', 'program-icon');
            picture.alt = '';
            picture.draggable = false;
            picture.src = `api/icon?window=${(index + 1) * ENTRY_UNIT + data.handle}&icon=${icons[index]}`;
          } else {
            picture = plainProgramIcon();
          }
          const title = element('span', 'title');
          title.textContent = text;
          item.append(picture, title);
          return item;
        }),
      );
      this.shownSelection = undefined;
    }
    this.markSelection(data.selection ?? -1);
    this.el.classList.toggle('has-focus', this.focused);
  }
}
