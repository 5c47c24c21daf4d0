# Adds C:\TESTS to the built image's attribute list as a hidden directory, once.
# Run with -DLIST=<image>/attributes.lst.
set(entry "C:\\TESTS 0x12")
set(lines "")
if(EXISTS "${LIST}")
  file(STRINGS "${LIST}" lines)
endif()
list(FIND lines "${entry}" found)
if(found EQUAL -1)
  file(APPEND "${LIST}" "${entry}\n")
endif()
