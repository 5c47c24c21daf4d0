// The custom controls of BWCC.DLL: BorShade (panels, group boxes and dividing lines with
// chiseled edges) and BorStatic (text on the gray panels, optionally framed).
import { View } from './view.js';
import { element, setMnemonicText } from './text.js';

const SHADE_KIND_MASK = 0x0f;
const SHADE_KINDS = { 1: 'recessed', 2: 'hline', 3: 'vline', 6: 'raised' };
const SHADE_CENTERED = 0x0100;
const SHADE_SETOFF = 0x8000;
const STATIC_CENTERED = 0x1;
const WS_BORDER = 0x00800000;
// A shade no taller than a line of text and its margins is a label plate: its caption is
// centred in it from top to bottom. A taller one is a group box with its caption at the top.
const LABEL_HEIGHT = 20;

export class BorShade extends View {
  create() {
    const shade = element('div', 'control borshade');
    this.caption = element('span', 'caption');
    shade.append(this.caption);
    return shade;
  }

  render(data) {
    const kind = SHADE_KINDS[data.style & SHADE_KIND_MASK] ?? 'recessed';
    for (const name of Object.values(SHADE_KINDS)) this.el.classList.toggle(name, name === kind);
    this.el.classList.toggle('setoff', (data.style & SHADE_SETOFF) !== 0);
    this.el.classList.toggle('centered', (data.style & SHADE_CENTERED) !== 0);
    this.el.classList.toggle('label', data.rect[3] <= LABEL_HEIGHT);
    const lines = kind === 'hline' || kind === 'vline';
    setMnemonicText(this.caption, lines ? '' : data.text);
    this.caption.hidden = lines || data.text === '';
  }
}

export class BorStatic extends View {
  create() {
    const box = element('div', 'control borstatic');
    this.text = element('span', 'text');
    box.append(this.text);
    return box;
  }

  render(data) {
    this.el.classList.toggle('center', (data.style & STATIC_CENTERED) !== 0);
    this.el.classList.toggle('framed', (data.style & WS_BORDER) !== 0);
    setMnemonicText(this.text, data.text);
  }
}
