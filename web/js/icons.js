// The four icons of message boxes, drawn here rather than taken from anywhere: the stop sign,
// the exclamation mark, the information "i" and the question mark, 32 by 32 pixels.
const SVG = 'http://www.w3.org/2000/svg';

const MB_ICONHAND = 0x10;
const MB_ICONQUESTION = 0x20;
const MB_ICONEXCLAMATION = 0x30;
const MB_ICONASTERISK = 0x40;

function shape(tag, attributes) {
  const made = document.createElementNS(SVG, tag);
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, value);
  return made;
}

function glyph(text, attributes) {
  const made = shape('text', {
    x: 16,
    'text-anchor': 'middle',
    'font-family': '"Liberation Serif", "Times New Roman", serif',
    'font-weight': 'bold',
    ...attributes,
  });
  made.textContent = text;
  return made;
}

const DRAWINGS = {
  [MB_ICONHAND]: {
    name: 'stop',
    parts: () => [
      shape('polygon', {
        points: '10,1 22,1 31,10 31,22 22,31 10,31 1,22 1,10',
        fill: '#ff0000',
        stroke: '#000000',
        'stroke-width': 1,
      }),
      shape('polygon', { points: '11,4 21,4 28,11 28,21 21,28 11,28 4,21 4,11', fill: 'none', stroke: '#ffffff', 'stroke-width': 1 }),
      glyph('STOP', { y: 20, fill: '#ffffff', 'font-size': 9, 'font-family': '"Liberation Sans", Arial, sans-serif' }),
    ],
  },
  [MB_ICONEXCLAMATION]: {
    name: 'exclamation',
    parts: () => [
      shape('circle', { cx: 16, cy: 16, r: 14.5, fill: '#ffff00', stroke: '#000000', 'stroke-width': 1 }),
      shape('rect', { x: 14, y: 6, width: 4, height: 14, fill: '#000000' }),
      shape('rect', { x: 14, y: 22, width: 4, height: 4, fill: '#000000' }),
    ],
  },
  [MB_ICONASTERISK]: {
    name: 'information',
    parts: () => [
      shape('circle', { cx: 16, cy: 16, r: 14.5, fill: '#ffffff', stroke: '#000000', 'stroke-width': 1 }),
      glyph('i', { y: 26, fill: '#0000ff', 'font-size': 24 }),
    ],
  },
  [MB_ICONQUESTION]: {
    name: 'question',
    parts: () => [
      shape('circle', { cx: 16, cy: 16, r: 14.5, fill: '#ffffff', stroke: '#000000', 'stroke-width': 1 }),
      glyph('?', { y: 26, fill: '#008000', 'font-size': 24 }),
    ],
  },
};

// Each icon is drawn once; a message box gets a copy, made beforehand while the page had nothing
// to do (makeSpareIcons): copying a drawing costs more than any other part of a message box,
// which a person waits for.
const drawn = new Map();
const spares = new Map();

// An <svg> for the MB_ICON style bits of a message box.
export function systemIcon(style) {
  const drawing = DRAWINGS[style & 0xf0] ?? DRAWINGS[MB_ICONASTERISK];
  let svg = drawn.get(drawing);
  if (!svg) {
    svg = shape('svg', { width: 32, height: 32, viewBox: '0 0 32 32', class: `system-icon ${drawing.name}` });
    svg.setAttribute('role', 'img');
    svg.setAttribute('aria-label', drawing.name);
    svg.append(...drawing.parts());
    drawn.set(drawing, svg);
  }
  const copy = spares.get(drawing) ?? svg.cloneNode(true);
  spares.delete(drawing);
  return copy;
}

// Whether an icon shown before has no copy ready for the next message box.
export function spareIconsWanted() {
  return spares.size < drawn.size;
}

export function makeSpareIcons() {
  for (const [drawing, svg] of drawn) if (!spares.has(drawing)) spares.set(drawing, svg.cloneNode(true));
}
