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

// Replaces an element's text only when it changed, so that the page does not redraw (or lose
// a selection in) what stayed the same.
export function setMnemonicText(element, text, usePrefix = true) {
  const key = `${usePrefix ? 1 : 0}${text}`;
  if (element.dataset.shown === key) return;
  element.dataset.shown = key;
  element.replaceChildren(mnemonicText(text, usePrefix));
}

// Positions an element at a rectangle [left, top, width, height] in pixels.
export function place(element, [left, top, width, height]) {
  const style = element.style;
  const values = [`${left}px`, `${top}px`, `${Math.max(0, width)}px`, `${Math.max(0, height)}px`];
  if (style.left !== values[0]) style.left = values[0];
  if (style.top !== values[1]) style.top = values[1];
  if (style.width !== values[2]) style.width = values[2];
  if (style.height !== values[3]) style.height = values[3];
}

// Sets an inline style property only when it changes: writing even the same value makes the
// browser recompute the styles below the element.
export function setStyle(element, property, value) {
  if (element.style.getPropertyValue(property) !== value) element.style.setProperty(property, value);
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
