// The keys that the dialog manager handles: Tab and Shift+Tab move the focus, Enter presses
// the focused or default button, Escape cancels, Space presses a focused button, Alt+F4
// closes, a letter (with Alt, or where no field takes it) presses the control that underlines
// it. The keys of menus: Alt alone and F10 open the menu bar's first menu, Alt and a letter the
// menu that underlines it, Alt+Space the system menu (Alt+minus that of an owned window, as
// a document window's); in an open menu the arrows, Enter, Escape and letters. The arrows move
// the outline of the system menu's Move and Size. Typing itself stays in the browser's field
// and reaches the program as text.
const ES_WANTRETURN = 0x1000;

function isTextField(target) {
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement;
}

function isLetter(key) {
  return key.length === 1 && /[\p{L}\p{N}]/u.test(key);
}

export function listenToKeys(desktop) {
  // Alt pressed and let go without another key opens the menu bar, as on Windows.
  let altAlone = false;
  document.addEventListener(
    'keyup',
    (event) => {
      if (event.key !== 'Alt' || !altAlone) return;
      altAlone = false;
      event.preventDefault();
      if (desktop.menu.open) desktop.closeMenu();
      else desktop.openMenuBar(null);
    },
    { capture: true },
  );
  document.addEventListener(
    'keydown',
    (event) => {
      if (event.isComposing) return;
      altAlone = event.key === 'Alt' && !event.repeat;
      if (desktop.tracking) {
        if (['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Enter', 'Escape'].includes(event.key)) {
          event.preventDefault();
          desktop.trackKey(event.key);
        }
        return;
      }
      if (desktop.menu.open) {
        if (desktop.menu.key(event)) event.preventDefault();
        return;
      }
      const window = desktop.active;
      if (!window) return;
      if (event.key === 'F10' && !event.altKey && !event.ctrlKey) {
        event.preventDefault();
        desktop.openMenuBar(null);
        return;
      }
      if (event.altKey && !event.ctrlKey && (event.key === ' ' || event.code === 'Space')) {
        event.preventDefault();
        desktop.openSystemMenu(false);
        return;
      }
      if (event.altKey && !event.ctrlKey && (event.key === '-' || event.code === 'Minus')) {
        event.preventDefault();
        desktop.openSystemMenu(true);
        return;
      }
      if (event.altKey && !event.ctrlKey && isLetter(event.key)) {
        event.preventDefault();
        // A menu of the window's menu bar that underlines the letter; else the dialog's control.
        if (!desktop.openMenuBar(event.key)) desktop.send({ action: 'char', window, char: event.key.toLowerCase(), alt: true });
        return;
      }
      let key = null;
      if (event.key === 'Tab' && !event.ctrlKey && !event.altKey) key = event.shiftKey ? 'shift+tab' : 'tab';
      else if (event.key === 'Escape') key = 'escape';
      else if (event.key === 'Enter' && !event.altKey) {
        const view = desktop.views.get(Number(event.target?.dataset?.handle));
        if (event.target instanceof HTMLTextAreaElement && view && view.data.style & ES_WANTRETURN) return;
        key = 'enter';
      } else if (event.key === ' ' && !isTextField(event.target)) key = 'space';
      else if (event.key === 'F4' && event.altKey) {
        event.preventDefault();
        desktop.send({ action: 'close', window });
        return;
      } else if (isLetter(event.key) && !event.ctrlKey && !event.metaKey && !isTextField(event.target)) {
        // A letter where no field takes it: the control that underlines it, as in a message box.
        event.preventDefault();
        desktop.send({ action: 'char', window, char: event.key.toLowerCase() });
        return;
      }
      if (!key) return;
      event.preventDefault();
      desktop.send({ action: 'key', window, key });
    },
    { capture: true },
  );
}
