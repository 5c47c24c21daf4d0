Placeholder for the DOS disk formatter (FORMAT.COM).
