Placeholder for the DOS command line editor (DOSKEY.COM).
