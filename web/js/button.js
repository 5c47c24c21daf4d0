// Buttons. A push button shows itself pressed while the mouse is held down on it and is
// clicked when the mouse is let go over it, as on Windows; the page then hands the click over.
import { View } from './view.js';
import { centreWhole, element, setMnemonicText, setStyle } from './text.js';

const BS_TYPEMASK = 0x0f;
const BS_DEFPUSHBUTTON = 0x01;
const BS_CHECKBOX = 0x02;
const BS_AUTOCHECKBOX = 0x03;
const BS_RADIOBUTTON = 0x04;
const BS_3STATE = 0x05;
const BS_AUTO3STATE = 0x06;
const BS_GROUPBOX = 0x07;
const BS_AUTORADIOBUTTON = 0x09;
// The height of a label's line of text.
const LABEL_LINE = 13;

export class PushButton extends View {
  create() {
    const button = element('div', 'control button');
    button.setAttribute('role', 'button');
    this.label = element('span', 'label');
    button.append(this.label);
    button.addEventListener('pointerdown', (event) => this.press(event));
    button.addEventListener('pointerup', (event) => this.release(event));
    button.addEventListener('pointermove', (event) => {
      if (this.pointer === event.pointerId) this.el.classList.toggle('pressed', this.contains(event));
    });
    button.addEventListener('lostpointercapture', () => {
      if (this.pointer === undefined) return;
      this.pointer = undefined;
      this.el.classList.remove('pressed');
    });
    return button;
  }

  press(event) {
    if (event.button !== 0 || !this.data.enabled || !this.topLevel.takesInput) return;
    event.preventDefault();
    this.pointer = event.pointerId;
    this.el.setPointerCapture(event.pointerId);
    this.el.classList.add('pressed');
  }

  contains(event) {
    const box = this.el.getBoundingClientRect();
    return event.clientX >= box.left && event.clientX < box.right && event.clientY >= box.top && event.clientY < box.bottom;
  }

  release(event) {
    if (this.pointer !== event.pointerId) return;
    const inside = this.contains(event);
    this.pointer = undefined;
    if (!inside) return;
    // The button comes up when the program's answer is drawn, in the same frame: the page
    // spends no frame of its own between the click and the answer.
    this.desktop.send({ action: 'click', window: this.handle }).finally(() => this.el.classList.remove('pressed'));
  }

  render(data) {
    setMnemonicText(this.label, data.text);
    const plain = data.text.replace(/&(.)/g, '$1');
    this.el.setAttribute('aria-label', plain);
    const isDefault = (data.style & BS_TYPEMASK) === BS_DEFPUSHBUTTON;
    this.el.classList.toggle('default', isDefault);
    // The label at whole pixels: its width of the face's evenness across, and its line a whole
    // number of pixels from the top.
    const edge = isDefault ? 2 : 1;
    const [, , width, height] = data.rect;
    centreWhole(this.label, plain, width - 2 * edge - 2);
    setStyle(this.label, 'margin-top', `${Math.max(0, Math.floor((height - 2 * edge - LABEL_LINE) / 2))}px`);
    this.el.classList.toggle('focused', this.focused);
  }
}

export class GroupBox extends View {
  create() {
    const box = element('div', 'control groupbox');
    this.caption = element('span', 'caption');
    box.append(this.caption);
    return box;
  }

  render(data) {
    setMnemonicText(this.caption, data.text);
    this.caption.hidden = data.text === '';
  }
}

// Check boxes and radio buttons: drawn with their box; the platform keeps no check state that
// the page could show, so they show unchecked.
export class CheckButton extends View {
  create() {
    const button = element('div', 'control checkbutton');
    this.box = element('span', 'box');
    this.label = element('span', 'label');
    button.append(this.box, this.label);
    button.addEventListener('click', () => {
      if (this.data.enabled && this.topLevel.takesInput) this.desktop.send({ action: 'click', window: this.handle });
    });
    return button;
  }

  render(data) {
    const type = data.style & BS_TYPEMASK;
    this.el.classList.toggle('radio', type === BS_RADIOBUTTON || type === BS_AUTORADIOBUTTON);
    setMnemonicText(this.label, data.text);
    this.el.classList.toggle('focused', this.focused);
  }
}

export function buttonViewFor(style) {
  switch (style & BS_TYPEMASK) {
    case BS_GROUPBOX:
      return GroupBox;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON:
      return CheckButton;
    default:
      return PushButton;
  }
}
