# Lays out the program folder: the empty data folders, and the delivered
# database unless the folder already holds one.
foreach(d "saved sets" "set designs" "schedules" "sheetmusic" "config")
  file(MAKE_DIRECTORY "${DEST}/${d}")
endforeach()
if(NOT EXISTS "${DEST}/db1.mdb")
  file(COPY_FILE "${SRC}" "${DEST}/db1.mdb")
endif()
