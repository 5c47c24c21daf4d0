Placeholder for the DOS command interpreter (COMMAND.COM).
