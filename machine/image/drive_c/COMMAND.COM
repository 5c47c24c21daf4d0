Placeholder for the DOS command interpreter of this machine.
