Placeholder for the DOS text editor (EDIT.COM).
