# Sourced by the not-a-file scenarios' setup: puts a FIFO, or a character device with the
# numbers of /dev/zero (only root can make one; elsewhere the scenario is skipped), where a
# program expects a file. No program may hang on it or read it without end.
make_special() {
  rm -f "$1"
  case $KIND in
    fifo) mkfifo "$1" ;;
    device)
      if [ "$(id -u)" != 0 ]; then echo "skipped: making a device needs root"; exit 77; fi
      mknod "$1" c 1 5 ;;
  esac
}
