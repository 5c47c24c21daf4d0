// The keys that the dialog manager handles: Tab and Shift+Tab move the focus, Enter presses
// the focused or default button, Escape cancels, Space presses a focused button, Alt+F4
// closes. Typing itself stays in the browser's field and reaches the program as text.
const ES_WANTRETURN = 0x1000;

function isTextField(target) {
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement;
}

export function listenToKeys(desktop) {
  document.addEventListener(
    'keydown',
    (event) => {
      if (event.isComposing) return;
      if (desktop.menu.open) {
        if (event.key === 'Escape') {
          event.preventDefault();
          desktop.closeMenu();
        }
        return;
      }
      const window = desktop.active;
      if (!window) return;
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
      }
      if (!key) return;
      event.preventDefault();
      desktop.send({ action: 'key', window, key });
    },
    { capture: true },
  );
}
