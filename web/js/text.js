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
