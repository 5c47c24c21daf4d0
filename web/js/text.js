// Texts as Windows draws them: "&" marks the mnemonic letter (underlined), "&&" is an "&".

export function mnemonicText(text, usePrefix = true) {
  const fragment = document.createDocumentFragment();
  if (!usePrefix) {
    fragment.append(text);
    return fragment;
  }
  let plain = '';
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c !== '&' || i + 1 >= text.length) {
      plain += c;
      continue;
    }
    const next = text[++i];
    if (next === '&') {
      plain += '&';
      continue;
    }
    fragment.append(plain);
    plain = '';
    const underlined = document.createElement('u');
    underlined.textContent = next;
    fragment.append(underlined);
  }
  fragment.append(plain);
  return fragment;
}

// What the helpers below last gave an element, kept on the element itself: reading an
// element's attributes or inline style back costs the browser more than comparing a value.
const SHOWN_TEXT = Symbol('shown text');
const WRITTEN_STYLE = Symbol('written style');

// Replaces an element's text only when it changed, so that the page does not redraw (or lose
// a selection in) what stayed the same.
export function setMnemonicText(element, text, usePrefix = true) {
  const key = `${usePrefix ? 1 : 0}${text}`;
  if (element[SHOWN_TEXT] === key) return;
  element[SHOWN_TEXT] = key;
  element.replaceChildren(mnemonicText(text, usePrefix));
}

// Positions an element at a rectangle [left, top, width, height] in pixels.
export function place(element, [left, top, width, height]) {
  setStyle(element, 'left', `${left}px`);
  setStyle(element, 'top', `${top}px`);
  setStyle(element, 'width', `${Math.max(0, width)}px`);
  setStyle(element, 'height', `${Math.max(0, height)}px`);
}

// Sets an inline style property only when it changes: writing even the same value makes the
// browser recompute the styles below the element. An element's properties set here are set
// nowhere else, so what was written last is what its style holds.
export function setStyle(element, property, value) {
  const written = (element[WRITTEN_STYLE] ??= new Map());
  if (written.get(property) === value) return;
  written.set(property, value);
  element.style.setProperty(property, value);
}

export function element(tag, className) {
  const made = document.createElement(tag);
  if (className) made.className = className;
  return made;
}

// Text widths as the page draws them, measured once per font and text without laying the page
// out (a canvas measures them); forgotten when the page's own font has loaded.
const widths = new Map();
let measuring = null;

export function forgetTextWidths() {
  widths.clear();
}

export function textWidth(text, weight = 'normal', size = 11) {
  const key = `${weight}:${size}:${text}`;
  let width = widths.get(key);
  if (width === undefined) {
    measuring ??= document.createElement('canvas').getContext('2d');
    measuring.font = `${weight} ${size}px ${getComputedStyle(document.documentElement).getPropertyValue('--font')}`;
    width = measuring.measureText(text).width;
    widths.set(key, width);
  }
  return width;
}

// Gives an element that a box of `available` pixels centres (a button's label, a caption's
// text, whose text is `text` without its mnemonic's "&") a whole width of the same evenness as the box, so that the text starts at a whole pixel
// and is drawn crisp rather than smeared over two.
export function centreWhole(element, text, available, weight = 'normal', size = 11) {
  const width = Math.ceil(textWidth(text, weight, size));
  const value = width >= available || available <= 0 ? '' : `${width + ((available - width) % 2)}px`;
  setStyle(element, 'width', value);
}
