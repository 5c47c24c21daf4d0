Placeholder for the DOS mouse driver for DOS programs (MOUSE.COM).
