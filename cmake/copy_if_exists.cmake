# Copies SRC to DST when SRC exists (used for the chosen language file).
if(EXISTS "${SRC}")
  configure_file("${SRC}" "${DST}" COPYONLY)
endif()
