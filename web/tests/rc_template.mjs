// Reads a dialog template from a resource script, as far as the browser tests need it: each
// control's id and its rectangle, converted from dialog units to pixels the way the platform
// converts them (base units 6 by 13, rounded half away from zero as MulDiv rounds).
import { readFileSync } from 'node:fs';
import path from 'node:path';

const STATEMENT = /^\s*(PUSHBUTTON|DEFPUSHBUTTON|CONTROL|COMBOBOX|EDITTEXT|LISTBOX|LTEXT|CTEXT|RTEXT|GROUPBOX|ICON)\b(.*)$/;
const KNOWN_IDS = { IDOK: 1, IDCANCEL: 2, IDYES: 6, IDNO: 7 };
// Where the rectangle starts among a statement's arguments.
const RECT_AT = { CONTROL: 4, COMBOBOX: 1, EDITTEXT: 1, LISTBOX: 1 };
const ID_AT = { COMBOBOX: 0, EDITTEXT: 0, LISTBOX: 0 };
const CLASS_OF = {
  PUSHBUTTON: 'BUTTON',
  DEFPUSHBUTTON: 'BUTTON',
  GROUPBOX: 'BUTTON',
  COMBOBOX: 'COMBOBOX',
  EDITTEXT: 'EDIT',
  LISTBOX: 'LISTBOX',
  LTEXT: 'STATIC',
  CTEXT: 'STATIC',
  RTEXT: 'STATIC',
  ICON: 'STATIC',
};

function splitArguments(text) {
  const parts = [];
  let current = '';
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === '"') quoted = !quoted;
    if (c === ',' && !quoted) {
      parts.push(current.trim());
      current = '';
    } else {
      current += c;
    }
  }
  if (current.trim()) parts.push(current.trim());
  return parts;
}

function defines(headerPath) {
  const names = { ...KNOWN_IDS };
  for (const match of readFileSync(headerPath, 'utf8').matchAll(/^#define\s+(\w+)\s+(-?\d+)/gm)) names[match[1]] = Number(match[2]);
  return names;
}

const mulDiv = (number, numerator, denominator) =>
  Math.sign(number) * Math.floor((Math.abs(number * numerator) + denominator / 2) / denominator);
export const pixelsX = (units) => mulDiv(units, 6, 4);
export const pixelsY = (units) => mulDiv(units, 13, 8);

export function pixelRect(x, y, cx, cy) {
  return { x: pixelsX(x), y: pixelsY(y), width: pixelsX(cx), height: pixelsY(cy) };
}

// { name, rect (the client area on the screen, in pixels), controls: [{ kind, className, id, rect }] }
// in the template's order.
export function readDialogTemplate(scriptPath, name) {
  const names = defines(path.join(path.dirname(scriptPath), 'varnock_ids.h'));
  const value = (token) => (token in names ? names[token] : Number(token));
  const lines = readFileSync(scriptPath, 'utf8').split('\n');
  const start = lines.findIndex((line) => new RegExp(`^${name}\\s+DIALOG\\b`, 'i').test(line));
  if (start < 0) throw new Error(`no dialog ${name} in ${scriptPath}`);
  const [x, y, cx, cy] = splitArguments(lines[start].replace(/^\S+\s+DIALOG\s+/i, '')).map(Number);
  const statements = [];
  let inside = false;
  for (const line of lines.slice(start + 1)) {
    if (/^\s*BEGIN\b/.test(line)) {
      inside = true;
      continue;
    }
    if (/^\s*END\b/.test(line)) break;
    if (!inside || !line.trim() || line.trim().startsWith('//')) continue;
    const match = STATEMENT.exec(line);
    if (match) statements.push({ kind: match[1], text: match[2] });
    else statements[statements.length - 1].text += ` ${line.trim()}`;
  }
  const controls = statements.map(({ kind, text }) => {
    const args = splitArguments(text);
    const rectAt = RECT_AT[kind] ?? 2;
    const [cxUnits, cyUnits] = [value(args[rectAt + 2]), value(args[rectAt + 3])];
    return {
      kind,
      className: CLASS_OF[kind] ?? args[2].replace(/"/g, ''),
      id: value(args[ID_AT[kind] ?? 1]),
      rect: pixelRect(value(args[rectAt]), value(args[rectAt + 1]), cxUnits, cyUnits),
    };
  });
  return { name, rect: pixelRect(x, y, cx, cy), controls };
}
