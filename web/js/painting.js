// What a program painted with TextOut and DrawText, drawn over the window's background and
// under its controls.
import { element, mnemonicText, place } from './text.js';

const DT_CENTER = 0x1;
const DT_RIGHT = 0x2;
const DT_VCENTER = 0x4;
const DT_BOTTOM = 0x8;
const DT_WORDBREAK = 0x10;
const DT_SINGLELINE = 0x20;
const DT_NOPREFIX = 0x800;

function drawnText(item) {
  const span = element('div', 'painted');
  if (item.rect) {
    const format = item.format;
    place(span, item.rect);
    span.classList.add('drawtext');
    span.style.textAlign = format & DT_CENTER ? 'center' : format & DT_RIGHT ? 'right' : 'left';
    if (format & DT_SINGLELINE) {
      span.style.whiteSpace = 'pre';
      span.style.alignItems = format & DT_VCENTER ? 'center' : format & DT_BOTTOM ? 'flex-end' : 'flex-start';
    } else {
      span.style.whiteSpace = format & DT_WORDBREAK ? 'pre-wrap' : 'pre';
    }
    const inner = element('span');
    inner.append(mnemonicText(item.text, !(format & DT_NOPREFIX)));
    span.append(inner);
  } else {
    span.style.left = `${item.x}px`;
    span.style.top = `${item.y}px`;
    span.textContent = item.text;
  }
  return span;
}

export function updatePainting(view, painting) {
  const key = painting ? JSON.stringify(painting) : '';
  if (view.paintingKey === key) return;
  view.paintingKey = key;
  if (!painting) {
    view.paintingLayer?.remove();
    view.paintingLayer = null;
    return;
  }
  if (!view.paintingLayer) {
    view.paintingLayer = element('div', 'painting');
    view.childContainer.prepend(view.paintingLayer);
  }
  view.paintingLayer.replaceChildren(...painting.map(drawnText));
}
