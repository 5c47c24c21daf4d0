Placeholder for the Windows start-up program.
