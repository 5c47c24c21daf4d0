// Static controls: text, icons, rectangles and frames.
import { View } from './view.js';
import { element, setMnemonicText } from './text.js';
import { systemIcon } from './icons.js';

const SS_TYPEMASK = 0x0f;
const SS_CENTER = 0x1;
const SS_RIGHT = 0x2;
const SS_ICON = 0x3;
const SS_SIMPLE = 0xb;
const SS_LEFTNOWORDWRAP = 0xc;
const SS_NOPREFIX = 0x80;
const SHAPES = { 4: 'blackrect', 5: 'grayrect', 6: 'whiterect', 7: 'blackframe', 8: 'grayframe', 9: 'whiteframe' };

export class Static extends View {
  create() {
    const box = element('div', 'control static');
    this.text = element('span', 'text');
    box.append(this.text);
    return box;
  }

  render(data) {
    const type = data.style & SS_TYPEMASK;
    const el = this.el;
    el.classList.toggle('icon', type === SS_ICON);
    for (const [code, shape] of Object.entries(SHAPES)) el.classList.toggle(shape, type === Number(code));
    if (type === SS_ICON) {
      this.showIcon(data);
      return;
    }
    el.classList.toggle('center', type === SS_CENTER);
    el.classList.toggle('right', type === SS_RIGHT);
    el.classList.toggle('nowrap', type === SS_SIMPLE || type === SS_LEFTNOWORDWRAP);
    if (SHAPES[type]) setMnemonicText(this.text, '');
    else setMnemonicText(this.text, data.text, !(data.style & SS_NOPREFIX));
  }

  showIcon(data) {
    const key = data.systemIcon ? `system:${data.systemIcon}` : data.icon ? `icon:${data.icon}` : '';
    if (key === this.iconKey) return;
    this.iconKey = key;
    if (data.systemIcon) {
      this.text.replaceChildren(systemIcon(data.systemIcon));
    } else if (data.icon) {
      const image = element('img', 'program-icon');
      image.alt = data.icon;
      image.src = `api/icon?window=${data.handle}&name=${encodeURIComponent(data.icon)}`;
      this.text.replaceChildren(image);
    } else {
      this.text.replaceChildren();
    }
  }
}
